// One task row.
#include "castle/interface/TaskSonPanel.h"

#include <string>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/DecreaseScroll.h"
#include "castle/interface/TaskAndRoleDlg.h"
#include "castle/interface/TaskPanelManager.h"
#include "core/types/DialogType.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/ReadingOrder.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "progression/TaskManager.h"
#include "tween/TransformTweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

// Builds a task row from plain shapes, fills it from the task waiting in TaskPanelManager and runs
// its start button. A waking row copies the panel's showTaskData, lets the panel move on, joins
// its list and draws itself through ShowDetail. A press checks the scrolls, then either opens the
// shortage dialog or locks the panel and hands the task to the dialog's flight and the castle.
// Later Enter redraws the row and, for a finished task, plays the slide-out.
constexpr float kFlightGap = 0.2f;
constexpr float kFlightSeconds = 0.8f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kIndicatorWait = 0.3f;
constexpr float kFinishStep = 0.5f;
constexpr float kSlideOut = 1600.0f;
constexpr engine::Color kRow{0.96f, 0.88f, 0.72f, 1.0f};
constexpr engine::Color kText{0.30f, 0.18f, 0.10f, 1.0f};
constexpr engine::Color kMark{0.75f, 0.62f, 0.45f, 1.0f};
constexpr engine::Color kTick{0.27f, 0.66f, 0.25f, 1.0f};

// Finds the tick by the child name "Image" that Build gives it. Gives null for an empty mark or a
// missing child, so callers test the result.
engine::Image* TickOf(const engine::Handle<engine::Image>& mark) {
  if (!mark) return nullptr;
  engine::Transform* tick = mark->transform().Find("Image");
  return tick != nullptr ? tick->gameObject().GetComponent<engine::Image>() : nullptr;
}

engine::Text* ButtonText(const engine::Handle<engine::Button>& button) {
  if (!button) return nullptr;
  engine::Transform* text = button->transform().Find("Text");
  return text != nullptr ? text->gameObject().GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void TaskSonPanel::RegisterPrefab() {
  engine::Prefabs::Register(std::string(kPrefabPath), &TaskSonPanel::Build);
}

// Creates the objects and wires the row's handles, with no task data yet. The child names "Image"
// and "Text" matter, since TickOf and ButtonText look them up.
engine::GameObject& TaskSonPanel::Build(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Place("TaskSonPanel", parent, {820, 170}, {0, 0});
  UiShapes::Fill(root, kRow);
  TaskSonPanel& row = root.gameObject().AddComponent<TaskSonPanel>();
  row.taskImage = &UiShapes::Fill(UiShapes::Place("taskImage", root, {130, 130}, {330, 0}), engine::Color::white());
  engine::RectTransform& name = UiShapes::Place("nameText", root, {420, 60}, {60, 35});
  row.nameText = &DialogLook::Localize(UiShapes::Label(name, 34, kText), "");
  row.costScrollNumText = &UiShapes::Label(UiShapes::Place("costScrollNumText", root, {160, 50}, {60, -35}), 32, kText);
  for (int i = 0; i < 3; ++i) {
    // Marks run towards negative x, 46 apart: x is -60, -106 and -152 for i = 0, 1, 2. With a
    // width of 36 that leaves gaps of 10.
    engine::RectTransform& mark =
        UiShapes::Place("stepImage" + std::to_string(i), root, {36, 36}, {-60.0f - 46.0f * static_cast<float>(i), -35});
    row.stepImage[static_cast<std::size_t>(i)] = &UiShapes::Fill(mark, kMark);
    engine::RectTransform& tick = UiShapes::Place("Image", mark, {26, 26}, {0, 0});
    UiShapes::Fill(tick, kTick);
    tick.gameObject().SetActive(false);
  }
  engine::RectTransform& button = UiShapes::Place("doTaskBtn", root, {200, 100}, {-290, 0});
  UiShapes::Fill(button, DialogLook::kPrimary).SetRaycastTarget(true);
  engine::Button& doTask = button.gameObject().AddComponent<engine::Button>();
  engine::RectTransform& buttonText = UiShapes::Place("Text", button, {200, 100}, {0, 0});
  DialogLook::Localize(UiShapes::Label(buttonText, 34, DialogLook::kButtonText), "TaskSonPanel_Start");
  row.doTaskBtn = &doTask;
  // Shares the button's place at (-290, 0), so it stays hidden until FadeButton has faded the
  // button out.
  engine::RectTransform& spent = UiShapes::Place("decreaseScroll", root, {160, 60}, {-290, 0});
  engine::RectTransform& spentImage = UiShapes::Place("Image", spent, {50, 50}, {-45, 0});
  UiShapes::Fill(spentImage, engine::Color{0.93f, 0.80f, 0.45f, 1.0f});
  engine::RectTransform& spentText = UiShapes::Place("Text", spent, {110, 60}, {30, 0});
  row.decreaseScrollNumText = &UiShapes::Label(spentText, 34, engine::Color{0.82f, 0.24f, 0.20f, 1.0f});
  spent.gameObject().AddComponent<DecreaseScroll>();
  spent.gameObject().SetActive(false);
  row.decreaseScroll = &spent.gameObject();
  row.scrollPosition = &UiShapes::Place("scrollPosition", root, {10, 10}, {-290, 0}).gameObject();
  engine::RectTransform& done = UiShapes::Place("finishImage", root, {820, 170}, {0, 0});
  // Starts with alpha 0 so that FinishAnimation can fade the cover in.
  row.finishImage = &UiShapes::Fill(done, engine::Color{0.27f, 0.66f, 0.25f, 0.0f});
  done.gameObject().SetActive(false);
  ReadingOrder::On(root.gameObject(), ReadingOrder::Kind::Mirror);
  return root.gameObject();
}

void TaskSonPanel::Awake() {
  BaseUI::Awake();
  TaskPanelManager* panel = TaskPanelManager::Instance();
  // Without a panel or a waiting task the row stays out of the list and HasTask() stays false.
  if (panel == nullptr || !panel->showTaskData) return;
  currTaskData = *panel->showTaskData;
  hasTask_ = true;
  // Called after the copy above, because it moves showTaskData on for the next row.
  panel->showOneTask();
  panel->AddRow(*this);
  ShowDetail();
}

void TaskSonPanel::OnEnable() {
  // FinishAnimation measures its slide from this x, so the position is taken again at each
  // enabling.
  startPosition = transform().localPosition();
  if (decreaseScroll) decreaseScroll->SetActive(false);
  if (doTaskBtn) doTaskBtn->SetInteractable(true);
}

// Redraws the whole row from currTaskData and the stored progress. It may run many times on one
// row, so it also undoes what an earlier press left behind: the disabled button, the faded colours
// and the spent-scroll label.
void TaskSonPanel::ShowDetail() {
  currTaskID = currTaskData.ID;
  if (doTaskBtn) {
    // The listener is added again at the end of this method; without this, one press would run
    // TaskBtnClick once for each earlier ShowDetail.
    doTaskBtn->onClick.RemoveAllListeners();
    doTaskBtn->SetInteractable(true);
    doTaskBtn->gameObject().SetActive(true);
    if (auto* image = doTaskBtn->gameObject().GetComponent<engine::Image>()) {
      image->SetColor({image->color().r, image->color().g, image->color().b, 1.0f});
    }
    if (engine::Text* text = ButtonText(doTaskBtn)) text->SetColor(engine::Color::white());
  }
  if (taskImage) taskImage->SetSprite(engine::Resources::LoadSprite("Textures/TaskIcon/" + currTaskData.TitleImage));
  if (nameText) nameText->SetKeyString(currTaskData.Name);
  if (costScrollNumText) costScrollNumText->SetText("x" + std::to_string(currTaskData.CostScrollNum));
  if (decreaseScroll) decreaseScroll->SetActive(false);
  if (decreaseScrollNumText) decreaseScrollNumText->SetText("-" + std::to_string(currTaskData.CostScrollNum));
  const int32_t steps = currTaskData.FinishConditionNum;
  for (int32_t i = 0; i < 3; ++i) {
    // A single-step task shows no marks, two steps show two, and three or more show three.
    if (const auto& mark = stepImage[static_cast<std::size_t>(i)]) mark->gameObject().SetActive(steps >= 2 && i < steps);
  }
  const TaskManager* tasks = TaskManager::Instance();
  const std::optional<int32_t> stored = tasks != nullptr ? tasks->GetStoredStep(currTaskID) : std::nullopt;
  if (stored) {
    // The stored step counts from 0 and is already played, so the next one follows it: stored 0
    // gives currStep 1 and one tick. With nothing stored, a task of several steps starts at 0 and
    // a single-step one gets -1; neither shows a tick.
    currStep = *stored + 1;
  } else {
    currStep = steps > 1 ? 0 : -1;
  }
  for (int32_t i = 0; i < 3; ++i) {
    if (engine::Image* tick = TickOf(stepImage[static_cast<std::size_t>(i)])) tick->gameObject().SetActive(i < currStep);
  }
  if (doTaskBtn) {
    // Holds a handle instead of a bare pointer, so a press after the row is gone does nothing.
    doTaskBtn->onClick.AddListener([handle = engine::Handle<TaskSonPanel>(this)] {
      if (handle) handle->TaskBtnClick();
    });
  }
}

// Also called directly by Tutorial2, not just by the button. It compares the scrolls with the cost
// but does not deduct them here; the cost is passed on to the dialog and the castle.
void TaskSonPanel::TaskBtnClick() {
  TaskPanelManager* panel = TaskPanelManager::Instance();
  if (panel != nullptr) panel->HideArrow();
  UserDataManager& records = UserDataManager::Instance();
  // Exactly enough scrolls will do: a cost of 3 is refused with 2 and accepted with 3. The refusal
  // returns before the button is disabled, so the player can press again later.
  if (records.userData().scrollNum < currTaskData.CostScrollNum) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->ShowDialog(DialogType::LackOfScrollDlg, {}, DialogType::TaskAndRoleDlg);
    }
    return;
  }
  // Stops a second press from starting the same task again; OnEnable or ShowDetail turns the
  // button back on.
  if (doTaskBtn) doTaskBtn->SetInteractable(false);
  StartCoroutine(FadeButton());
  // Set before the flight and the castle are started below, so the current task is already known
  // when they run.
  if (TaskManager* tasks = TaskManager::Instance()) tasks->currDoTask = currTaskData;
  if (panel != nullptr) {
    panel->CloseBtnToggle(false);
    panel->ShowMask();
  }
  // Falls back to the row's own position when the landing point is missing.
  const engine::Vector3 target = scrollPosition ? scrollPosition->transform().position() : transform().position();
  if (TaskAndRoleDlg* dialog = TaskAndRoleDlg::Instance()) {
    dialog->StartFlyIcon(currTaskID, currStep, target, currTaskData.CostScrollNum);
  }
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) {
    const engine::Vector3 at = doTaskBtn ? doTaskBtn->transform().position() : target;
    castle->DoTaskBtnClick(currTaskID, at, currTaskData.CostScrollNum);
  }
}

engine::Routine TaskSonPanel::FadeButton() {
  // The first scroll needs 0.8 seconds and each further one lands 0.2 later: a cost of 3 gives 2 *
  // 0.2 + 0.8 = 1.2. This is worked out from the constants above, not reported by the flight, so
  // the two paces must be kept equal.
  const float lastArrival = static_cast<float>(currTaskData.CostScrollNum - 1) * kFlightGap + kFlightSeconds;
  co_await engine::WaitForSeconds{lastArrival};
  if (doTaskBtn) {
    if (auto* image = doTaskBtn->gameObject().GetComponent<engine::Image>()) tween::DOFade(*image, 0.0f, kFadeSeconds);
    if (engine::Text* text = ButtonText(doTaskBtn)) tween::DOFade(*text, 0.0f, kFadeSeconds);
  }
  // Waits out the 0.5 second fade plus 0.3 more. For a cost of 3 the label appears about 2 seconds
  // after the press.
  co_await engine::WaitForSeconds{kFadeSeconds + kIndicatorWait};
  if (decreaseScroll) decreaseScroll->SetActive(true);
}

void TaskSonPanel::Enter(bool isDestory) {
  gameObject().SetActive(true);
  ShowDetail();
  if (!isDestory) return;
  // These overrides must follow ShowDetail, which has just shown the button again and set the
  // ticks from stored progress. Ticks under hidden marks stay unseen.
  if (doTaskBtn) doTaskBtn->gameObject().SetActive(false);
  for (const auto& mark : stepImage) {
    if (engine::Image* tick = TickOf(mark)) tick->gameObject().SetActive(true);
  }
  StartCoroutine(FinishAnimation());
}

// Pauses for half a second, fades the green cover in, then slides the row away while the cover
// fades out. The routine itself ends after about 1 second, when the last tweens are only starting;
// they need the row for another half second.
engine::Routine TaskSonPanel::FinishAnimation() {
  if (doTaskBtn) doTaskBtn->gameObject().SetActive(false);
  if (decreaseScroll) decreaseScroll->SetActive(false);
  co_await engine::WaitForSeconds{kFinishStep};
  if (finishImage) {
    finishImage->gameObject().SetActive(true);
    tween::DOFade(*finishImage, 1.0f, kFinishStep);
  }
  co_await engine::WaitForSeconds{kFinishStep};
  // The target is absolute: from x = 0 the row goes to -1600, nearly twice its width of 820.
  tween::DOLocalMoveX(transform(), startPosition.x - kSlideOut, kFinishStep);
  if (finishImage) tween::DOFade(*finishImage, 0.0f, kFinishStep);
}

}  // namespace game
