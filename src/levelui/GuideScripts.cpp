// The guide's per-level steps: level 1's swaps and pointers, the swap and bomb lessons of levels
// 2 to 5, the booster levels in two parts, and the obstacle introduction panels.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsEvents.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/text/LocalizationText.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Toggle.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/Guide.h"

namespace game {

namespace {

using Cells = std::vector<std::pair<int, int>>;
using Picture = engine::Handle<engine::GameObject> Guide::*;

// One step of levels 2 to 5: the highlighted cells (the hand goes from the first to each of
// the others; one cell is a tap), the tip picture and its rotation, the speech box, the side
// of the character, whether a bomb must lie on the first cell and whether a double tap is off.
struct TableStepRow {
  int32_t level;
  int32_t step;
  Cells cells;
  // A pointer to a Guide member, so one constant table serves whichever guide is running; the
  // handle behind it is read only when the step is shown.
  Picture picture;
  // Empty leaves the picture turned as it is. A picture used twice in a level needs its angle each
  // time: level 3 turns vhbomb to 90 in step 1, so step 3 must give 0 to bring it back.
  std::optional<float> rotation;
  int32_t box;
  bool left;
  // The check only reports a missing bomb; the step is shown either way.
  bool bombCheck;
  bool doubleTapOff;
};

// Rows are found by level and step together, and the first match is used. A step number with no
// row in a listed level ends the guide, so the steps of a level must run on without a gap.
const TableStepRow kTable[] = {
    {2, 1, {{7, 1}, {6, 1}}, &Guide::flybomb, std::nullopt, 4, false, false, false},
    {2, 2, {{5, 1}}, &Guide::oneCell, std::nullopt, 5, false, true, false},
    {2, 3, {{2, 3}, {2, 4}}, &Guide::flybomb2, std::nullopt, 6, true, false, false},
    {2, 4, {{2, 4}, {1, 4}, {2, 3}, {3, 4}, {2, 5}}, &Guide::szTip, std::nullopt, 7, true, true, true},
    {3, 1, {{7, 3}, {7, 4}}, &Guide::vhbomb, 90.0f, 8, true, false, false},
    {3, 2, {{5, 4}}, &Guide::oneCell, std::nullopt, 9, true, false, false},
    {3, 3, {{2, 4}, {1, 4}}, &Guide::vhbomb, 0.0f, 10, true, false, false},
    {3, 4, {{1, 4}, {0, 4}, {1, 3}, {2, 4}, {1, 5}}, &Guide::szTip, std::nullopt, 11, true, true, true},
    {4, 1, {{7, 5}, {7, 4}}, &Guide::areabomb, std::nullopt, 12, true, false, false},
    {4, 2, {{6, 4}}, &Guide::oneCell, std::nullopt, 13, true, true, false},
    {4, 3, {{3, 4}, {2, 4}, {3, 3}, {4, 4}, {3, 5}}, &Guide::szTip, std::nullopt, 14, true, true, true},
    {5, 1, {{7, 5}, {6, 5}}, &Guide::colorbomb, std::nullopt, 15, true, false, false},
    {5, 2, {{6, 5}, {5, 5}}, &Guide::twoCell, std::nullopt, 16, true, true, true},
    {5, 3, {{1, 5}}, &Guide::oneCell, std::nullopt, 17, true, false, false},
};

// A booster level: the booster, its button, the first box, then the cells it is used on, their
// picture and rotation and the second box.
struct BoosterLevel {
  int32_t level;
  DropType booster;
  // An index into the display's itemToggleArray; the same number goes to GuideDropSetting.
  int32_t button;
  Picture buttonPicture;
  int32_t firstBox;
  // One cell is a tap and two are a drag, as in TableStepRow; the list must not be empty because
  // its front is read unchecked.
  Cells cells;
  Picture boardPicture;
  std::optional<float> rotation;
  int32_t secondBox;
};

const BoosterLevel kBoosterLevels[] = {
    {9, DropType::Spoon, 0, &Guide::dropTipSpoon, 18, {{8, 5}}, &Guide::oneCell, std::nullopt, 19},
    {19, DropType::Hammer, 1, &Guide::dropTipHammar, 20, {{6, 5}}, &Guide::oneCell, std::nullopt, 21},
    {28, DropType::Glove, 2, &Guide::dropTipGlove, 22, {{2, 5}, {3, 5}}, &Guide::twoCell, 180.0f, 23},
};

// The result points into the constant table, so it stays valid; null means the level teaches no
// booster.
const BoosterLevel* BoosterLevelOf(int32_t level) {
  for (const BoosterLevel& b : kBoosterLevels) {
    if (b.level == level) return &b;
  }
  return nullptr;
}

// Level and name suffix of its panel. These levels must stay apart from those in kTable and
// kBoosterLevels, because RunScript asks those two first and a level found there never reaches its
// panel.
const std::pair<int32_t, const char*> kSkillPanels[] = {
    {6, "lvshu"},          {8, "shutengtiao"},   {11, "lvshu_caoping"},      {13, "xiangzi"},
    {16, "shu"},           {21, "fengmi_hudie"}, {31, "tengtiao"},           {51, "jiezhi"},
    {71, "heidong_pingguo"}, {91, "1yun"},       {121, "cuansongmen"},       {151, "wuyun"},
    {181, "cuansongdai2"}, {221, "shoushihe"},
};

// Level 2, step 3 gives "guide_2_3"; the same pattern names the texts of all the scripts here.
std::string Key(int32_t level, int32_t step) { return "guide_" + std::to_string(level) + "_" + std::to_string(step); }

// Sets the angle about z outright rather than adding to it, so running a step again does not turn
// the picture further.
void Rotate(engine::GameObject* picture, std::optional<float> degrees) {
  if (picture != nullptr && degrees) picture->transform().SetLocalEulerAngles({0.0f, 0.0f, *degrees});
}

}  // namespace

// An empty result means the level has no panel, which is how SkillStep knows to decline it.
std::string Guide::SkillPanelName(int32_t n) {
  for (const auto& [panelLevel, name] : kSkillPanels) {
    if (panelLevel == n) return name;
  }
  return {};
}

// Each of the three step methods returns true once the level belongs to it, even when it has just
// ended the script because no steps are left. The first to accept stops the search, and only a
// level that none of them knows is ended here.
void Guide::RunScript() {
  if (level == 1) {
    LevelOne();
    return;
  }
  if (TableStep() || BoosterStep() || SkillStep()) return;
  EndScript();
}

void Guide::EndScript() {
  if (GameLogic* logic = GameLogic::Instance()) logic->isGuiding = false;
  StopGuide();
}

// A missing board, cell or piece counts as no bomb, just like a piece of another kind. The level
// and step are reported as, for example, "2 - 2".
void Guide::CheckBomb(int row, int col) {
  const Board* board = CurrentBoard();
  const Cell* cell = board != nullptr ? board->CellAt(row, col) : nullptr;
  const Element* piece = cell != nullptr ? cell->element() : nullptr;
  if (piece != nullptr && piece->IsBomb()) return;
  const std::string where = std::to_string(level) + " - " + std::to_string(_Step);
  DebugUtils::LogError(DebugType::Other, "Guide: no bomb on " + std::to_string(row) + "," + std::to_string(col) +
                                             " at step " + where);
  AnalyticsEvents::SendErrorEvent(analytics::Severity::Warning, "Guide_BombError", {{"Guide_BombError", where}});
}

void Guide::LevelOne() {
  switch (_Step) {
    case 1:
    case 2: {
      // The hand drags the upper (right) piece onto its partner.
      const bool first = _Step == 1;
      const std::pair<int, int> from = first ? std::pair{5, 2} : std::pair{1, 4};
      const std::pair<int, int> to = first ? std::pair{4, 2} : std::pair{1, 3};
      // Both the hand and the picture start from this screen point, taken from the cell as it lies
      // now.
      const engine::Vector3 start = CellScreenPoint(from.first, from.second);
      if (engine::Transform* h = hand.get()) {
        h->gameObject().SetActive(true);
        // Only x and y follow the cell; the hand keeps its own depth.
        h->SetPosition({start.x, start.y, h->position().z});
      }
      if (engine::GameObject* picture = standard.get()) {
        // The first swap runs along a column, from row 5 to row 4, and the second along a row,
        // from column 4 to column 3, so the same picture is turned a quarter for the second.
        if (!first) picture->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
        ShowTipPicture(picture, start);
      }
      ShowSpeech(Key(1, _Step), first ? 0 : 1, true);
      if (first) {
        // Runs after ShowSpeech so that the layout is worked out at once with the labels of this
        // step. Labels without a RectTransform are passed over.
        if (engine::Transform* area = TipArea.get()) {
          for (LocalizationText* label : area->gameObject().GetComponentsInChildren<LocalizationText>()) {
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&label->transform())) {
              engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
            }
          }
        }
      }
      ShowGuidMask(HoleOutline({from, to}));
      LoopHand(start, {CellScreenPoint(to.first, to.second)}, false);
      return;
    }
    case 3:
      LevelOneTimed(false);
      return;
    default:
      EndScript();
  }
}

// Runs twice within step 3: first from LevelOne with false, then from its own callback with true.
// The first pass shows TargetTip, the second StepNumTip, and the end of the second pauses the
// guide.
void Guide::LevelOneTimed(bool second) {
  KillHand();
  if (engine::Transform* h = hand.get()) h->gameObject().SetActive(false);
  if (engine::GameObject* tip = TargetTip.get()) tip->SetActive(!second);
  if (engine::GameObject* tip = StepNumTip.get()) tip->SetActive(second);
  // The element type is written out because ShowGuidMask also takes a list of cells, and bare
  // braces would not tell the two apart.
  ShowGuidMask(std::vector<engine::Vector2>{});
  // The second pointer's text is the next key, though it is the same step.
  ShowSpeech(Key(1, second ? 4 : 3), second ? 3 : 2, false);
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float clock = 0.0f;
  // The callback holds its own clock, which is why it is mutable, and a handle instead of a bare
  // pointer, since the guide may be destroyed during the wait. It returns false while waiting and
  // true once it has finished.
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [clock, second, self = engine::Handle<Guide>(this)](float deltaTime) mutable {
        clock += deltaTime;
        // A press ends the wait early; otherwise it lasts until the clock has passed
        // kTimedStepTime.
        if (clock <= kTimedStepTime && !engine::Input::GetMouseButtonDown(0)) return false;
        Guide* guide = self.get();
        if (guide == nullptr) return true;
        if (second) {
          guide->PauseGuide(MessageDispatcherType::PauseGuide, {});
        } else {
          guide->LevelOneTimed(true);
        }
        return true;
      }));
}

// Returns false only for a level without rows, leaving it to the other scripts. In a listed level,
// a step beyond the last row ends the script and still returns true, so that RunScript does not
// look further.
bool Guide::TableStep() {
  bool levelHasRows = false;
  for (const TableStepRow& row : kTable) {
    if (row.level != level) continue;
    levelHasRows = true;
    if (row.step != _Step) continue;
    std::vector<engine::Vector3> ends;
    // Starts at 1 because the first cell is where the hand sets out. Level 2, step 4 has five
    // cells, so the hand goes from 2,4 to four ends: 1,4, then 2,3, 3,4 and 2,5.
    for (std::size_t i = 1; i < row.cells.size(); ++i) ends.push_back(CellScreenPoint(row.cells[i].first, row.cells[i].second));
    const engine::Vector3 start = CellScreenPoint(row.cells.front().first, row.cells.front().second);
    // For a tap the hand's only end is its start, so the list handed on is never empty.
    if (ends.empty()) ends.push_back(start);
    if (row.bombCheck) CheckBomb(row.cells.front().first, row.cells.front().second);
    if (row.doubleTapOff) {
      if (GameLogic* logic = GameLogic::Instance()) logic->isCanDoubleActiveBomb = false;
    }
    engine::GameObject* picture = (this->*row.picture).get();
    Rotate(picture, row.rotation);
    GeneralTip(start, HoleOutline(row.cells), Key(level, _Step), row.box, picture, ends, row.left);
    return true;
  }
  if (!levelHasRows) return false;
  EndScript();
  return true;
}

// Only the first half of the lesson is started by step number. The second half waits for the
// SelectedDrop message and is shown by OnSelectedDrop; any step other than 1 ends the script.
bool Guide::BoosterStep() {
  const BoosterLevel* b = BoosterLevelOf(level);
  if (b == nullptr) return false;
  if (_Step != 1) {
    EndScript();
    return true;
  }
  engine::GameObject* picture = (this->*b->buttonPicture).get();
  engine::Vector3 at;
  // The picture sits over its button, wherever the display has laid the button out.
  const GameSceneUIManager* display = GameSceneUIManager::Instance();
  // The index is checked against the array first, and the entry itself may still be null; both
  // cases fall through to the picture's own position.
  const engine::Toggle* button = display != nullptr && b->button < static_cast<int32_t>(display->itemToggleArray.size())
                                     ? display->itemToggleArray[static_cast<std::size_t>(b->button)].get()
                                     : nullptr;
  if (const auto* rect = button != nullptr ? dynamic_cast<const engine::RectTransform*>(&button->transform()) : nullptr) {
    const engine::Vector2 centre = engine::RectTransformUtility::ScreenCenter(*rect);
    at = {centre.x, centre.y, 0.0f};
  } else if (picture != nullptr) {
    at = picture->transform().position();
  }
  GuideDropSetting(b->button, true);
  // A cell-sized square around the button.
  const engine::Vector3 world = ScreenToBoard({at.x, at.y});
  // Stays empty when there is no main camera.
  std::vector<engine::Vector2> hole;
  if (const engine::Camera* camera = engine::Camera::main()) {
    // halfX and halfy are board measures, so the corners are added in board space and then turned
    // back into screen points. The fifth corner repeats the first to close the outline.
    for (engine::Vector2 d : {engine::Vector2{-halfX, -halfy}, engine::Vector2{-halfX, halfy}, engine::Vector2{halfX, halfy},
                              engine::Vector2{halfX, -halfy}, engine::Vector2{-halfX, -halfy}}) {
      const engine::Vector3 p = camera->WorldToScreenPoint({world.x + d.x, world.y + d.y, 0.0f});
      hole.push_back({p.x, p.y});
    }
  }
  GeneralTip(at, hole, Key(level, 1), b->firstBox, picture, {at}, true);
  // An earlier registration is dropped first, so showing the step again does not leave two
  // handlers answering one choice.
  if (handler) MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::SelectedDrop, handler);
  handler = MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::SelectedDrop,
                                                                 MessageHandler(this, &Guide::OnSelectedDrop));
  return true;
}

// The pointer form of any_cast gives null for a payload of another type instead of throwing. A
// wrong booster is ignored and the handler stays registered, so the player can still pick the
// right one; level 9, for example, goes on only for Spoon.
void Guide::OnSelectedDrop(MessageDispatcherType, const std::any& arg) {
  const BoosterLevel* b = BoosterLevelOf(level);
  const DropType* chosen = std::any_cast<DropType>(&arg);
  if (b == nullptr || chosen == nullptr || *chosen != b->booster) return;
  if (engine::Transform* area = TipArea.get()) area->gameObject().SetActive(false);
  if (engine::GameObject* picture = (this->*b->buttonPicture).get()) picture->SetActive(false);
  // Undoes the setting BoosterStep made for this button.
  GuideDropSetting(b->button, false);
  std::vector<engine::Vector3> ends;
  for (std::size_t i = 1; i < b->cells.size(); ++i) ends.push_back(CellScreenPoint(b->cells[i].first, b->cells[i].second));
  const engine::Vector3 start = CellScreenPoint(b->cells.front().first, b->cells.front().second);
  // Levels 9 and 19 have one cell and become a tap; level 28 keeps its drag from 2,5 to 3,5.
  if (ends.empty()) ends.push_back(start);
  engine::GameObject* picture = (this->*b->boardPicture).get();
  Rotate(picture, b->rotation);
  GeneralTip(start, HoleOutline(b->cells), Key(level, _Step), b->secondBox, picture, ends, true);
  // Only an accepted choice gets this far, so the second half is shown once. The handler is needed
  // to unregister and is cleared afterwards, which tells BoosterStep there is nothing left to
  // remove.
  MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::SelectedDrop, handler);
  handler = nullptr;
}

// A one-step script: the panel and its text appear at step 1, and the next step ends the guide.
bool Guide::SkillStep() {
  const std::string name = SkillPanelName(level);
  if (name.empty()) return false;
  if (_Step != 1) {
    EndScript();
    return true;
  }
  KillHand();
  if (engine::Transform* h = hand.get()) h->gameObject().SetActive(false);
  if (engine::Transform* root = SkillRoot.get()) {
    // A panel that cannot be created is logged, and the mask and tip text below are still shown.
    if (engine::GameObject* panel = engine::Prefabs::Instantiate(kSkillPanelPrefix + name, root)) {
      panel->transform().SetLocalScale({135.0f, 135.0f, 135.0f});
      panel->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    } else {
      DebugUtils::LogError(DebugType::IO, "Guide: no introduction panel " + std::string(kSkillPanelPrefix) + name);
    }
  }
  ShowGuidMask(std::vector<Cell*>{});
  if (engine::GameObject* tip = skillTip.get()) tip->SetActive(true);
  if (LocalizationText* text = skillTipText.get()) text->SetKeyString(Key(level, 1));
  return true;
}

}  // namespace game
