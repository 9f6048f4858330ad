// The task-and-role dialog and its scroll flight.
#include "castle/interface/TaskAndRoleDlg.h"

#include <string>

#include "analytics/AnalyticsEvents.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/RewardPanel.h"
#include "castle/interface/RolePages.h"
#include "castle/interface/TaskPanelManager.h"
#include "core/hooks/StoryRequests.h"
#include "core/types/DialogType.h"
#include "core/text/LocalizationText.h"
#include "core/config/MathTool.h"
#include "core/events/MessageDispatcher.h"
#include "core/text/TextLabel.h"
#include "core/ui/ReadingOrder.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/FixedLayoutSize.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "levelui/TutorialManager.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Builds the tabbed castle dialog in code, switches its pages and runs the scroll flight towards a
// task row. RegisterPrefab hands Build and BuildFlyScroll to the prefab registry; Build creates
// the pages and wires the buttons, and Awake records where the scrolls start. Show opens on the
// tasks tab, and the tab handlers go through ShowPage, which leaves a single page active.
// StartFlyIcon runs Flight, which launches one FlyOne coroutine per scroll, closes the dialog and
// then asks for the task's story. Show brings the castle's upper buttons to the front and Close
// puts them back behind.
constexpr float kPageHeight = 1150.0f;
constexpr float kTabHeight = 110.0f;
// Scales for a picture whose own rectangle is 2 by 2 units: 40 shows it 80 units wide, 30 shrinks
// it to 60.
constexpr float kJuanzhouFrom = 40.0f;
constexpr float kJuanzhouTo = 30.0f;
constexpr float kJuanzhouSeconds = 0.82f;
constexpr float kHideAfterLanding = 0.1f;
constexpr engine::Color kText{0.30f, 0.18f, 0.10f, 1.0f};
constexpr engine::Color kBarBack{0.55f, 0.31f, 0.16f, 0.35f};
constexpr engine::Color kBar{0.27f, 0.66f, 0.25f, 1.0f};
constexpr engine::Color kTabSelected{0.93f, 0.62f, 0.16f, 1.0f};
constexpr engine::Color kTab{0.90f, 0.82f, 0.66f, 1.0f};
// Indexed like buttonArray and the tab numbers given to ShowPage, so the three must keep the same
// order.
constexpr std::array<const char*, 3> kTabKeys = {"TaskAndRoleDlg_Tasks", "TaskAndRoleDlg_Roles",
                                                 "TaskAndRoleDlg_Friends"};

// The height goes into a FixedLayoutSize component instead of being set on the rectangle itself.
engine::RectTransform& Holder(DialogLook& look, const char* name, float height) {
  engine::RectTransform& holder = UiShapes::Rect(name, look.content());
  holder.gameObject().AddComponent<FixedLayoutSize>().height = height;
  return holder;
}

// Pages are stretched over the same parent and therefore overlap; ShowPage decides which one is
// visible.
engine::GameObject& Page(engine::RectTransform& pages, const char* name) {
  engine::RectTransform& page = UiShapes::Rect(name, pages);
  UiShapes::Stretch(page);
  return page.gameObject();
}

// The friends page belongs to its own screen; here it only says what it is, as the characters'
// pages do when nothing fills them.
void Placeholder(engine::GameObject& page, const char* key) {
  engine::RectTransform& text =
      UiShapes::Place("Text", page.transform(), {700, 80}, {0, 0});
  DialogLook::Localize(UiShapes::Label(text, 36, kText), key);
}

// Fills the public handles of TaskPanelManager, which has no lookups of its own for these objects.
// The order of creation matters where objects overlap: the mask comes after the grid and the gift
// button so that it covers them, and the preview comes after the mask.
void BuildTaskPanel(engine::GameObject& page, DialogLook& look) {
  auto& root = static_cast<engine::RectTransform&>(page.transform());
  TaskPanelManager& panel = page.AddComponent<TaskPanelManager>();
  panel.stageText = &UiShapes::Label(UiShapes::Place("stageText", root, {300, 60}, {260, 520}), 40, kText);
  panel.stageNameText =
      &UiShapes::Label(UiShapes::Place("stageNameText", root, {400, 60}, {-100, 520}), 40, kText);
  engine::RectTransform& bar = UiShapes::Place("slideBack", root, {600, 44}, {-70, 430});
  UiShapes::Fill(bar, kBarBack);
  engine::RectTransform& fill = UiShapes::Rect("slideImage", bar);
  UiShapes::Stretch(fill);
  engine::Image& fillImage = UiShapes::Fill(fill, kBar);
  // As a horizontally filled image the bar shows progress through its fill amount from 0 to 1,
  // while its rectangle stays stretched over the background.
  fillImage.SetType(engine::Image::Type::Filled);
  fillImage.SetFillMethod(engine::Image::FillMethod::Horizontal);
  fillImage.SetFillAmount(0.0f);
  panel.slideImage = &fillImage;
  panel.slideProgressText = &UiShapes::Label(UiShapes::Place("slideProgressText", bar, {200, 44}, {0, 0}), 30,
                                             engine::Color::white());
  engine::RectTransform& reward = UiShapes::Place("rewardBtn", root, {130, 130}, {330, 440});
  UiShapes::Fill(reward, DialogLook::kSecondary, engine::Resources::LoadSprite("Textures/UI/stage_gift"))
      .SetRaycastTarget(true);
  panel.rewardBtn = &reward.gameObject().AddComponent<engine::Button>();
  // The click handler keeps a handle instead of a reference, so it can test whether the panel
  // still exists when the click arrives.
  const engine::Handle<TaskPanelManager> handle(panel);
  panel.rewardBtn->onClick.AddListener([handle] {
    if (handle) handle->RewardBtnClick();
  });
  // The height of 10 is no limit for the rows: LayoutRows places them downwards from here by their
  // local y.
  engine::RectTransform& grid = UiShapes::Place("grid", root, {820, 10}, {0, 280});
  panel.grid = &grid.gameObject();
  engine::RectTransform& finished = UiShapes::Place("finishImage", root, {700, 300}, {0, 0});
  UiShapes::Fill(finished, engine::Color{0.99f, 0.90f, 0.55f, 1.0f});
  engine::RectTransform& finishedText = UiShapes::Place("Text", finished, {680, 280}, {0, 0});
  DialogLook::Localize(UiShapes::Label(finishedText, 40, kText, TextWrap::Wrap), "TaskAndRoleDlg_AllFinished");
  finished.gameObject().SetActive(false);
  panel.finishImage = &finished.gameObject();
  engine::RectTransform& coinMid = UiShapes::Place("flyCoinMidPos", root, {10, 10}, {0, 300});
  panel.flyCoinMidPos = &coinMid.gameObject();
  engine::RectTransform& hint = UiShapes::Place("arrow", root, {60, 60}, {-290, 380});
  UiShapes::Fill(hint, DialogLook::kDanger);
  hint.gameObject().SetActive(false);
  panel.arrow = &hint.gameObject();
  // Fully transparent but a raycast target: while active it catches presses meant for the controls
  // beneath it without changing the picture.
  engine::RectTransform& blocker = UiShapes::Rect("mask", root);
  UiShapes::Stretch(blocker);
  UiShapes::Fill(blocker, engine::Color::clear()).SetRaycastTarget(true);
  blocker.gameObject().SetActive(false);
  panel.mask = &blocker.gameObject();
  // Over the mask, so a press anywhere reaches the preview.
  engine::RectTransform& preview = UiShapes::Place("rewardPanel", root, {240, 140}, {150, 330});
  UiShapes::Fill(preview, DialogLook::kPanel);
  RewardPanel& rewards = preview.gameObject().AddComponent<RewardPanel>();
  rewards.grid = &UiShapes::Place("grid", preview, {200, 120}, {0, 0});
  preview.gameObject().SetActive(false);
  panel.rewardPanel = &preview.gameObject();
  ReadingOrder::On(page, ReadingOrder::Kind::Mirror);
  (void)look;
}

}  // namespace

void TaskAndRoleDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::TaskAndRoleDlg), &TaskAndRoleDlg::Build);
  engine::Prefabs::Register(std::string(kFlyScrollPath), &TaskAndRoleDlg::BuildFlyScroll);
}

// The outer object carries the position and the child named juanzhou carries the scale, so Flight
// can shrink the picture while FlyOne moves the icon. Flight finds the child by that name.
engine::GameObject& TaskAndRoleDlg::BuildFlyScroll(engine::Transform& parent) {
  engine::RectTransform& icon = UiShapes::Place("flyImage", parent, {2, 2}, {0, 0});
  engine::RectTransform& picture = UiShapes::Place("juanzhou", icon, {2, 2}, {0, 0});
  UiShapes::Fill(picture, engine::Color{0.93f, 0.80f, 0.45f, 1.0f},
                 engine::Resources::LoadSprite("Textures/UI/juanzhou"));
  return icon.gameObject();
}

engine::GameObject& TaskAndRoleDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::TaskAndRoleDlg);
  TaskAndRoleDlg& dialog = look.AddDialog<TaskAndRoleDlg>();
  DialogLook::Localize(look.title(), "TaskAndRoleDlg_Title");
  const engine::Handle<TaskAndRoleDlg> handle(dialog);

  engine::RectTransform& tabs = Holder(look, "Tabs", kTabHeight);
  // The tabs land at x = 280, 0 and -280; with a width of 260 that leaves a gap of 20 between
  // neighbours.
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform& tab =
        UiShapes::Place(std::string("Tab") + std::to_string(i), tabs, {260, 96}, {280.0f - 280.0f * i, 0});
    UiShapes::Fill(tab, engine::Color::white()).SetRaycastTarget(true);
    engine::Button& button = tab.gameObject().AddComponent<engine::Button>();
    engine::RectTransform& label = UiShapes::Place("Text", tab, {250, 90}, {0, 0});
    DialogLook::Localize(UiShapes::Label(label, 34, kText), kTabKeys[static_cast<std::size_t>(i)]);
    dialog.buttonArray[static_cast<std::size_t>(i)] = &button;
  }
  // Laid out right to left, Tasks first; mirrored for a left-to-right language.
  ReadingOrder::On(tabs.gameObject(), ReadingOrder::Kind::Mirror);
  dialog.buttonArray[0]->onClick.AddListener([handle] {
    if (handle) handle->TaskBtnClick();
  });
  dialog.buttonArray[1]->onClick.AddListener([handle] {
    if (handle) handle->RoleBtnClick();
  });
  dialog.buttonArray[2]->onClick.AddListener([handle] {
    if (handle) handle->FriendListBtnClick();
  });

  engine::RectTransform& pages = Holder(look, "Pages", kPageHeight);
  engine::GameObject& tasks = Page(pages, "taskPanel");
  dialog.taskPanel = &tasks;
  engine::GameObject& roles = Page(pages, "rolePanel");
  dialog.rolePanel = &roles;
  engine::GameObject& friends = Page(pages, "friendListPanel");
  Placeholder(friends, "TaskAndRoleDlg_Friends");
  dialog.friendListPanel = &friends;
  engine::GameObject& detail = Page(pages, "roleDetailPanel");
  dialog.roleDetailPanel = &detail;
  // The task page is left out because it is the one the dialog opens on.
  for (engine::GameObject* page : {&roles, &friends, &detail}) page->SetActive(false);
  // Without RolePages the roles page gets a placeholder text and the detail page stays empty.
  if (RolePages* characters = RolePages::Instance()) {
    characters->BuildPages(roles, detail);
  } else {
    Placeholder(roles, "TaskAndRoleDlg_Roles");
  }
  BuildTaskPanel(tasks, look);

  engine::Button& close = look.AddCloseButton();
  close.onClick.AddListener([handle] {
    if (handle) handle->Close(true);
  });
  // Needs BuildTaskPanel to have run, since that adds the component. The panel uses the button to
  // block closing while a reward is on its way.
  tasks.GetComponent<TaskPanelManager>()->closeBtn = &close;

  // The scrolls come from the castle's scroll counter, at the top of the screen.
  engine::RectTransform& source = UiShapes::Place("flyScrollStartPos", look.root().transform(), {10, 10}, {240, 880});
  // Awake looks this child up by name and takes its local position as the start of the scrolls.
  UiShapes::Place("Image", source, {10, 10}, {0, 0});
  dialog.flyScrollStartPos = &source.gameObject();
  dialog.flyScrollMidPos = &UiShapes::Place("flyScrollMidPos", look.root().transform(), {10, 10}, {-200, 500}).gameObject();
  return look.root();
}

// Keeps the mark's position local to flyScrollStartPos, because Flight parents the icons to that
// object before placing them. Without the mark, scrollStartPos stays at its zero default.
void TaskAndRoleDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
  if (flyScrollStartPos) {
    if (engine::Transform* mark = flyScrollStartPos->transform().Find("Image")) scrollStartPos = mark->localPosition();
  }
  // The friends page was built inactive; it stays on until ShowPage selects another page, as Show
  // does through TaskBtnClick.
  if (friendListPanel) friendListPanel->SetActive(true);
}

void TaskAndRoleDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  AnalyticsEvents::SendEvent("open_TaskAndRole");
  TaskBtnClick();
  // Close undoes this, so a new way of closing the dialog has to go through Close or restore the
  // layer itself.
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->ChangeUpButtonFrontSortingLayer();
  if (UserDataManager::Instance().userData().tutorialProgress == 3) StartCoroutine(TutorialLater());
}

// The wait is as long as hidingAnimation, or zero seconds when there is none. The tutorial manager
// is looked up after the wait, so one that disappears in the meantime is simply skipped.
engine::Routine TaskAndRoleDlg::TutorialLater() {
  // Worked out before the co_await: GCC 12 evaluates a conditional inside one on both sides.
  const float hideLength = hidingAnimation ? hidingAnimation->length : 0.0f;
  co_await engine::WaitForSeconds{hideLength};
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->ShowTutorial();
}

// Activates the page whose object matches and deactivates the others, the detail page included. A
// negative tab changes the pages but leaves the tab buttons as they are.
void TaskAndRoleDlg::ShowPage(const engine::Handle<engine::GameObject>& page, int tab) {
  for (const auto* other : {&taskPanel, &rolePanel, &friendListPanel, &roleDetailPanel}) {
    if (*other) (*other)->SetActive(other->get() == page.get());
  }
  if (tab < 0) return;
  for (std::size_t i = 0; i < buttonArray.size(); ++i) {
    if (!buttonArray[i]) continue;
    auto* image = buttonArray[i]->gameObject().GetComponent<engine::Image>();
    if (image == nullptr) continue;
    // Slot 0 holds the selected picture and slot 1 the other: with tab 1, button 1 takes slot 0
    // while buttons 0 and 2 take slot 1.
    const std::optional<engine::SpriteRef>& sprite = buttonImageArray[i].spriteArray[static_cast<int>(i) == tab ? 0 : 1];
    if (!sprite) {
      // Without tab pictures the selected tab stands out by its colour.
      image->SetColor(static_cast<int>(i) == tab ? kTabSelected : kTab);
      continue;
    }
    image->SetSprite(sprite);
    // The button takes the size of its new picture, so selected and unselected pictures of
    // different sizes are not stretched. With no native size known, the rectangle keeps its old
    // one.
    if (const std::optional<engine::Vector2> size = image->nativeSize()) {
      if (auto* rect = dynamic_cast<engine::RectTransform*>(&image->transform())) rect->SetSizeDelta(*size);
    }
  }
}

void TaskAndRoleDlg::TaskBtnClick() { ShowPage(taskPanel, 0); }
void TaskAndRoleDlg::RoleBtnClick() { ShowPage(rolePanel, 1); }
void TaskAndRoleDlg::FriendListBtnClick() { ShowPage(friendListPanel, 2); }

// Swaps the detail card back for the list without touching the tab buttons, as the detail page
// belongs to the roles tab.
void TaskAndRoleDlg::ReturnBtnClick() {
  if (roleDetailPanel) roleDetailPanel->SetActive(false);
  if (rolePanel) rolePanel->SetActive(true);
}

void TaskAndRoleDlg::ShowRoleDetail(int32_t roleID) {
  if (rolePanel) rolePanel->SetActive(false);
  if (!roleDetailPanel) return;
  roleDetailPanel->SetActive(true);
  // The page is activated before RolePages fills it for this role.
  if (RolePages* characters = RolePages::Instance()) characters->EnterDetail(*roleDetailPanel, roleID);
}

// The argument is ignored: Close(false) and Close(true) do the same.
void TaskAndRoleDlg::Close(bool) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::TaskAndRoleDlg, true, true);
  }
  // Sent even when there is no dialog manager, so play is released on each close.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->ChangeUpButtonBehindSortingLayer();
}

void TaskAndRoleDlg::HideSelf() {
  Close(false);
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->ChangeUpButtonBehindSortingLayer();
}

// Returns at once; the flight, the closing and the story request happen later in the coroutine.
void TaskAndRoleDlg::StartFlyIcon(int32_t taskID, int32_t taskStep, engine::Vector3 target, int32_t costScrollNum) {
  StartCoroutine(Flight(taskID, taskStep, target, costScrollNum));
}

// With three scrolls the launches come at 0, 0.2 and 0.4 s and the dialog closes at 2.1 s. The
// last scroll lands at about 1.2 s, so it is gone by then. A cost of zero skips the loop and
// closes after 1.5 s.
engine::Routine TaskAndRoleDlg::Flight(int32_t taskID, int32_t taskStep, engine::Vector3 target,
                                       int32_t costScrollNum) {
  // Each scroll takes its 0.2 s, the last one too: the dialog closes at 0.2 n + 1.5 s.
  for (int32_t i = 0; i < costScrollNum; ++i) {
    // Leaving the loop early drops the remaining scrolls but still closes the dialog and starts
    // the story, so a missing picture cannot hold up the task.
    if (!flyScrollStartPos) break;
    engine::GameObject* icon = engine::Prefabs::Instantiate(kFlyScrollPath, nullptr);
    if (icon == nullptr) break;
    PlayEffect("scroll_fly");
    // Reparenting keeps the world pose, so the local scale and position are set afresh afterwards;
    // set before it, they would be recalculated.
    icon->transform().SetParent(&flyScrollStartPos->transform(), engine::Reparent::KeepWorld);
    icon->transform().SetLocalScale({1, 1, 1});
    icon->transform().SetLocalPosition(scrollStartPos);
    icon->SetActive(true);
    if (engine::Transform* picture = icon->transform().Find("juanzhou")) {
      picture->SetLocalScale({kJuanzhouFrom, kJuanzhouFrom, 1});
      tween::DOScale(*picture, engine::Vector3{kJuanzhouTo, kJuanzhouTo, 1}, kJuanzhouSeconds)
          ->OnComplete([p = engine::Handle<engine::GameObject>(&picture->gameObject())] {
            if (p) p->SetActive(false);
          });
    }
    // Not awaited: a flight lasts 0.8 s and the next scroll leaves after 0.2 s, so about four are
    // in the air at once.
    StartCoroutine(FlyOne(engine::Handle<engine::GameObject>(icon), target));
    co_await engine::WaitForSeconds{kScrollGap};
  }
  co_await engine::WaitForSeconds{kCloseAfterLast};
  Close(false);
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->ChangeUpButtonBehindSortingLayer();
  // A plain line scripts can wait for.
  engine::Debug::Log("TaskAndRoleDlg: DelayStartPlot(" + std::to_string(taskID) + ", " + std::to_string(taskStep) +
                     ", 0.2, false)");
  // Comes after Close, so the story is requested once the dialog has been told to go.
  if (StoryRequests* story = StoryRequests::Instance()) story->DelayStartPlot(taskID, taskStep, kStoryDelay, false);
}

// Moves along a quadratic curve whose middle point pulls the path without lying on it: at 0.4 s
// the icon is at a quarter of p0, half of p1 and a quarter of target. The points are world
// positions read once at the start. Without a start mark the icon sits at the target; without a
// middle mark the path is a straight line.
engine::Routine TaskAndRoleDlg::FlyOne(engine::Handle<engine::GameObject> icon, engine::Vector3 target) {
  const engine::Vector3 p0 = flyScrollStartPos ? flyScrollStartPos->transform().position() : target;
  const engine::Vector3 p1 = flyScrollMidPos ? flyScrollMidPos->transform().position() : p0;
  float t = 0.0f;
  // The handle is tested again after each frame, since the icon can be destroyed while the
  // coroutine waits.
  while (icon && t <= kFlightSeconds) {
    icon->transform().SetPosition(MathTool::QuadraticBezier(p0, p1, target, t / kFlightSeconds));
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  if (!icon) co_return;
  // The last step of the loop usually stops a little short of the end, so the icon is put exactly
  // on the target.
  icon->transform().SetPosition(target);
  PlayEffect("scroll_collect");
  co_await engine::WaitForSeconds{kHideAfterLanding};
  if (icon) engine::Object::Destroy(icon.get());
}

}  // namespace game
