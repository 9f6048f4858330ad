// The in-level guide on the shipped guided levels: when it runs, its gate, the mask and its
// holes against real presses, the hand loop, the timed pointers of level 1, the booster step,
// the bomb report, and a play-through that follows the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analytics/Recorder.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/config/GameConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/Guide.h"
#include "levelui/QuitLevelDlg.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// Plays shipped levels in the full game scene and checks the guide through its effects: which step
// is counted, what the mask lets through and where the hand points. A test opens a level, closes
// the target notice and waits for isGuiding, which is true while a step is on screen; hiding the
// step clears it, and the next playable moment or StartGuide message brings the following one.
// Screen points, world points and canvas units all occur, so the helpers convert cells to pixels
// and ask the physics whether a press there would reach a piece.
class GuideTest : public testing_support::GameSceneFixture {
 protected:
  GuideTest() {
    GameConfig::isActiveGuide = true;
    analytics::Recorder::Main().Clear();
    LanguageConfig::Load();
  }
  // Running saves are waited for before the shared state is reset. The screen is reset too, as one
  // test changes its resolution.
  ~GuideTest() override {
    UserDataManager::Instance().WaitForSaves();
    GlobalVariables::Reset();
    engine::Screen::Reset();
  }

  // Opens shipped level n and closes its target notice; true once the input is on.
  bool OpenShipped(int n) {
    // The level number is stored before the scene opens, since the scene loads the level it finds
    // in the user data.
    UserDataManager::Instance().userData().level = n;
    OpenGameScene();
    if (!StepUntilNoticeWaits()) return false;
    Tap();
    return StepUntil([this] { return logic().isUserCanPlay; }, 2000, kDt);
  }
  // Steps until a step is on screen.
  bool UntilShown(int maxFrames = 2000) {
    return StepUntil([this] { return logic().isGuiding; }, maxFrames, kDt);
  }
  // Finds the guide by its object's name at each call, so a scene has to be open first.
  Guide& guide() const {
    engine::GameObject* go = engine::GameObject::Find("Guide");
    EXPECT_NE(go, nullptr);
    return *go->GetComponent<Guide>();
  }
  Board& board() const { return *logic().currentBoard.get(); }
  // Boards may have gaps where CellAt gives null, so this is only for places known to hold a cell.
  Cell& cell(int row, int col) const { return *board().CellAt(row, col); }
  // Where a cell's centre is on the screen.
  static Vector2 ScreenOf(const Cell& c) {
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(c.transform().position());
    return {p.x, p.y};
  }
  // A press and release at screen pixels (y from the bottom), then the tap debounce.
  static void TapAt(Vector2 screen) {
    engine::Input::InjectPointer(screen, engine::PointerState::Down, 0);
    // The frame between press and release lets the game see the pointer down before it goes up.
    Step(1, kDt);
    engine::Input::InjectPointer(screen, engine::PointerState::Up, 0);
    Step(8, kDt);
  }
  // Hides the shown step and asks for the one after `step`.
  void ShowStep(int step) {
    // The counter is set one lower because StartGuide counts on before it shows: for step 3 it
    // goes to 2 and then to 3. PauseGuide has to come first, as StartGuide is refused while a step
    // is on screen.
    guide().SetStep(step - 1);
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PauseGuide);
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  }
  static std::vector<analytics::Event> BombErrors() {
    std::vector<analytics::Event> found;
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
      if (e.name == "Guide_BombError") found.push_back(e);
    }
    return found;
  }
  bool MaskShown() const { return guide().collider.get()->gameObject().activeSelf(); }
  // Whether a press at the screen point would reach a piece.
  static bool ReachesAPiece(Vector2 screen) {
    const engine::Camera* camera = engine::Camera::main();
    // The third value is the distance from the camera, so the negated camera z lands on the plane
    // z = 0 where the pieces lie. A camera at z = -10 gives a distance of 10.
    const Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({w.x, w.y});
    // Where the mask covers the point its collider is hit, which carries no Element, so the answer
    // is false just as over empty ground.
    return hit != nullptr && hit->GetComponent<Element>() != nullptr;
  }
  static std::string KeyOf(const engine::Transform& area) {
    const auto labels = area.gameObject().GetComponentsInChildren<LocalizationText>();
    // An area without labels gives an empty string, which then fails the comparison with an
    // expected key.
    return labels.empty() ? std::string() : labels.front()->KeyString;
  }
  static bool Near(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }
  Vector2 HandAt() const {
    // The hand's position is used as screen pixels, so it can be compared directly with ScreenOf
    // and passed to TapAt.
    const Vector3 p = guide().hand.get()->position();
    return {p.x, p.y};
  }
  // Makes the shown step's move by pressing where the hand starts, then where it first goes
  // (the same cell twice for a tap); true once the board has taken it.
  bool FollowHand() {
    // Read at once, while the hand still rests at its start. 90 frames later, at 1.41 s, it has
    // made its way of 0.3 s + 1 s and not yet begun the next round.
    const Vector2 from = HandAt();
    Step(90, kDt);  // the hand has reached its first end
    const Vector2 to = HandAt();
    // Taken before the presses, so that the wait at the end sees exactly one move more.
    const int moves = logic().TotleMoveCount();
    TapAt(from);
    TapAt(to);
    EXPECT_FALSE(logic().isGuiding) << "the move hid the step";
    return StepUntil([&] { return logic().TotleMoveCount() == moves + 1; }, 300, kDt);
  }
};

// The back key in a level, as the boot object hands it on: with no dialog open the display asks
// whether to leave (even while a guide step is shown); the question, on top, takes the next
// press and closes, and the step is still there.
TEST_F(GuideTest, TheBackKeyAsksToLeaveDuringAStepAndClosingTheQuestionKeepsTheStep) {
  // The dialog is taken down and created again after its prefab is registered, so the question
  // shown here is built from that prefab.
  manager().DestroyDialog(DialogType::QuitLevelDlg);
  QuitLevelDlg::RegisterPrefab();
  manager().CreateDialog(DialogType::QuitLevelDlg);
  ASSERT_TRUE(OpenShipped(2));
  ASSERT_TRUE(UntilShown());
  ASSERT_FALSE(manager().BackKeyToTopDialog()) << "no dialog to take it";
  // The key is first offered to the dialogs; as none took it, the message goes out to the scene.
  // The second press is taken by the open question, so no message follows it.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PressEsc);
  SettleAnimations();
  EXPECT_TRUE(dialog(DialogType::QuitLevelDlg).isOpenning);
  EXPECT_TRUE(manager().BackKeyToTopDialog());
  SettleAnimations();
  EXPECT_FALSE(dialog(DialogType::QuitLevelDlg).isOpenning);
  EXPECT_TRUE(logic().isGuiding);
}

class UnguidedLevels : public GuideTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnguidedLevels, ShowNoStepButRecordTheLevelAsThePreviousOne) {
  const int n = GetParam();
  ASSERT_TRUE(OpenShipped(n));
  Step(120, kDt);
  EXPECT_EQ(UserDataManager::Instance().userData().preLevel, n);
  // Even a direct request must leave the counter at 0, which shows that the guide is not listening
  // on these levels and has not merely been waiting.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  EXPECT_FALSE(logic().isGuiding);
  EXPECT_EQ(guide().Step(), 0);
  EXPECT_FALSE(MaskShown());
}

INSTANTIATE_TEST_SUITE_P(Shipped, UnguidedLevels, ::testing::Values(7, 10, 12));

TEST_F(GuideTest, ATournamentLevelRegistersNothingAndLeavesPreLevel) {
  // Level 2 has steps in normal play, so their absence here comes from the tournament mode alone.
  // Both messages that could start a step are sent to prove it.
  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  UserDataManager::Instance().userData().preLevel = 0;
  ASSERT_TRUE(OpenShipped(2));
  Step(120, kDt);
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
  EXPECT_FALSE(logic().isGuiding);
  EXPECT_EQ(guide().Step(), 0);
  EXPECT_EQ(UserDataManager::Instance().userData().preLevel, 0);
}

TEST_F(GuideTest, InputTurnedOffNeverShowsAStepAndOnShowsTheFirst) {
  UserDataManager::Instance().userData().level = 2;
  OpenGameScene();
  ASSERT_TRUE(StepUntilNoticeWaits());
  Tap();
  // The notice's close arms the guide and the controller turns the input on in the same send.
  ASSERT_TRUE(UntilShown(60));
  EXPECT_EQ(guide().Step(), 1);
  EXPECT_EQ(UserDataManager::Instance().userData().preLevel, 2);
  // Hides step 1 without making its move, so the input messages that follow meet a guide with
  // nothing on screen. Turning the input off leaves the counter at 1, and turning it on shows step
  // 2.
  guide().PauseGuide(MessageDispatcherType::PauseGuide, {});
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  EXPECT_FALSE(logic().isGuiding);
  EXPECT_EQ(guide().Step(), 1);
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
  EXPECT_TRUE(logic().isGuiding);
  EXPECT_EQ(guide().Step(), 2);
}

TEST_F(GuideTest, OnlyCallsThatPassTheGateCountAStep) {
  ASSERT_TRUE(OpenShipped(2));
  ASSERT_TRUE(UntilShown());
  ASSERT_EQ(guide().Step(), 1);
  // Three conditions hold a call back, and each is tried alone: a step on screen, a moving board
  // and a finished level. Each is undone before the next, so the last call passes and counts from
  // 1 to 2.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  EXPECT_EQ(guide().Step(), 1) << "a step is on screen";
  guide().PauseGuide(MessageDispatcherType::PauseGuide, {});
  board().SetmovingCount(1);
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  EXPECT_EQ(guide().Step(), 1) << "the board is moving";
  board().SetmovingCount(0);
  logic().isFinish = true;
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  EXPECT_EQ(guide().Step(), 1) << "the level is over";
  logic().isFinish = false;
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  EXPECT_EQ(guide().Step(), 2);
}

TEST_F(GuideTest, AnEmptyPointListDarkensAndBlocksTheWholeScreen) {
  ASSERT_TRUE(OpenShipped(2));
  ASSERT_TRUE(UntilShown());
  Guide& g = guide();
  // The element type is written out because ShowGuidMask also takes a list of cells, and a bare
  // empty list would not say which is meant.
  g.ShowGuidMask(std::vector<Vector2>{});
  // The outline names its first corner again at the end to close the path. With no hole before it,
  // these five points are the whole path.
  const std::vector<Vector2> outline{{0, 0}, {0, g.height}, {g.width, g.height}, {g.width, 0}, {0, 0}};
  EXPECT_EQ(g.collider.get()->GetPath(0), outline);
  EXPECT_TRUE(MaskShown());
  for (int row = 0; row < board().MaxRow; ++row) {
    for (int col = 0; col < board().MaxCol; ++col) {
      if (board().CellAt(row, col) != nullptr) {
        EXPECT_FALSE(ReachesAPiece(ScreenOf(cell(row, col)))) << row << "," << col;
      }
    }
  }
}

TEST_F(GuideTest, OneCellsMaskIsItsFiveCornersThenTheOutlineOnAScaledScreen) {
  // Half the design size: two canvas units per pixel.
  engine::Screen::SetResolution(540, 960);
  ASSERT_TRUE(OpenShipped(2));
  ASSERT_TRUE(UntilShown());
  Guide& g = guide();
  ASSERT_FLOAT_EQ(g.widthRate, 2.0f);
  ASSERT_FLOAT_EQ(g.heightRate, 2.0f);
  Cell& c = cell(4, 4);
  g.ShowGuidMask(std::vector<Cell*>{&c});
  const std::vector<Vector2> path = g.collider.get()->GetPath(0);
  ASSERT_EQ(path.size(), 10u);
  const engine::Camera* camera = engine::Camera::main();
  const Vector3 centre = c.transform().position();
  // A square reaching 0.39 world units from the centre each way, listed from the bottom left up
  // and round, with the first corner repeated to close it.
  const Vector2 offsets[] = {{-0.39f, -0.39f}, {-0.39f, 0.39f}, {0.39f, 0.39f}, {0.39f, -0.39f}, {-0.39f, -0.39f}};
  for (int i = 0; i < 5; ++i) {
    const Vector3 p = camera->WorldToScreenPoint({centre.x + offsets[i].x, centre.y + offsets[i].y, centre.z});
    // Corners are projected to pixels and then doubled into canvas units, so a corner at pixel 270
    // lies at 540. Scaling the outline as well would push it off the canvas, hence the separate
    // check below.
    EXPECT_TRUE(Near(path[static_cast<std::size_t>(i)], {p.x * 2.0f, p.y * 2.0f})) << i;
  }
  const std::vector<Vector2> outline{{0, 0}, {0, g.height}, {g.width, g.height}, {g.width, 0}, {0, 0}};
  EXPECT_EQ(std::vector<Vector2>(path.begin() + 5, path.end()), outline) << "the outline is already in canvas units";
  // The hole must let this cell through while the cells beside and next to it in the column stay
  // covered.
  EXPECT_TRUE(ReachesAPiece(ScreenOf(c)));
  EXPECT_FALSE(ReachesAPiece(ScreenOf(cell(4, 5))));
  EXPECT_FALSE(ReachesAPiece(ScreenOf(cell(3, 4))));
}

TEST_F(GuideTest, APressOutsideTheHoleDoesNothingAndOneInsideSelectsThePiece) {
  ASSERT_TRUE(OpenShipped(1));
  ASSERT_TRUE(UntilShown());
  ASSERT_EQ(guide().Step(), 1);
  // The presses go from far outside to the direct neighbour and then into the hole. As nothing is
  // selected after the first two, the last result comes from its own press.
  TapAt(ScreenOf(cell(0, 0)));
  EXPECT_EQ(board().currentTouchElem.get(), nullptr);
  TapAt(ScreenOf(cell(5, 3)));
  EXPECT_EQ(board().currentTouchElem.get(), nullptr) << "the neighbour outside the hole";
  TapAt(ScreenOf(cell(5, 2)));
  EXPECT_EQ(board().currentTouchElem.get(), cell(5, 2).element());
}

TEST_F(GuideTest, LevelTwoStepFourOpensAPlusAndSweepsTheHandToEachNeighbourWithDoubleTapOff) {
  ASSERT_TRUE(OpenShipped(2));
  // The first three steps are really played, because step 4 needs the board their moves leave
  // behind, with a bomb at (2,4).
  for (int step = 1; step <= 3; ++step) {
    ASSERT_TRUE(UntilShown(1200));
    ASSERT_TRUE(FollowHand()) << step;
  }
  ASSERT_TRUE(UntilShown(1200));
  ASSERT_EQ(guide().Step(), 4);
  const std::vector<Vector2> path = guide().collider.get()->GetPath(0);
  // A plus has twelve corners, and repeating the first makes 13 points; the screen outline adds
  // its five. The loop below then checks that no corner is listed twice, as happens when squares
  // are simply strung together.
  ASSERT_EQ(path.size(), 13u + 5u);
  EXPECT_EQ(path[0], path[12]) << "closed";
  std::vector<Vector2> corners(path.begin(), path.begin() + 12);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    for (std::size_t j = i + 1; j < corners.size(); ++j) EXPECT_FALSE(Near(corners[i], corners[j])) << i << " " << j;
  }
  for (const auto& [row, col] : {std::pair{2, 4}, {1, 4}, {2, 3}, {3, 4}, {2, 5}}) {
    EXPECT_TRUE(ReachesAPiece(ScreenOf(cell(row, col)))) << row << "," << col;
  }
  // The diagonal cells lie in the inner angles of the plus and must stay covered; a square hole of
  // three by three would open them.
  EXPECT_FALSE(ReachesAPiece(ScreenOf(cell(1, 3))));
  EXPECT_FALSE(ReachesAPiece(ScreenOf(cell(3, 5))));
  EXPECT_EQ(KeyOf(*guide().TipArea.get()), "guide_2_4");
  EXPECT_FALSE(logic().isCanDoubleActiveBomb);

  // Each demonstration: 0.3 s in, 1 s to the neighbour, 0.6 s there.
  EXPECT_TRUE(Near(HandAt(), ScreenOf(cell(2, 4))));
  Step(96, kDt);  // 1.5 s: resting on the first neighbour
  // The hand visits the four neighbours in this order, and the fifth entry is the first again, so
  // the loop is seen to start over.
  for (const auto& [row, col] : {std::pair{1, 4}, {2, 3}, {3, 4}, {2, 5}, {1, 4}}) {
    EXPECT_TRUE(Near(HandAt(), ScreenOf(cell(row, col)))) << row << "," << col;
    // 121 frames are 1.89 s, slightly less than a full round. The small drift over the rounds is
    // harmless because the hand rests from 1.3 s to 1.9 s and the first look is at 1.5 s.
    Step(121, kDt);  // 1.9 s later, same phase of the next demonstration
  }

  // The bomb ignores a double tap while the step is shown.
  Element* bomb = cell(2, 4).element();
  ASSERT_TRUE(bomb != nullptr && bomb->IsBomb());
  TapAt(ScreenOf(cell(2, 4)));
  TapAt(ScreenOf(cell(2, 4)));
  Step(60, kDt);
  // The same element still standing in the cell shows that the bomb neither went off nor was
  // replaced.
  EXPECT_EQ(cell(2, 4).element(), bomb);
  EXPECT_TRUE(logic().isGuiding);
  EXPECT_TRUE(BombErrors().empty());
}

TEST_F(GuideTest, LevelNineLetsOnlyTheSpoonBePickedThenPointsAtItsCellWithTheSameText) {
  ASSERT_TRUE(OpenShipped(9));
  ASSERT_TRUE(UntilShown());
  GameSceneUIManager& ui = display();
  // Until the spoon is picked, it is the one booster that can be used, and the settings are off as
  // well. Picking it must give all of them back, which is checked further down.
  EXPECT_TRUE(ui.itemToggleArray[0]->interactable());
  EXPECT_FALSE(ui.itemToggleArray[1]->interactable());
  EXPECT_FALSE(ui.itemToggleArray[2]->interactable());
  EXPECT_FALSE(ui.BtnSet.get()->interactable());
  EXPECT_FALSE(guide().overlay.get()->raycastTarget()) << "interface touches reach the spoon";
  EXPECT_TRUE(guide().dropTipSpoon.get()->activeSelf());
  EXPECT_EQ(KeyOf(*guide().TipArea.get()), "guide_9_1");
  EXPECT_FALSE(ReachesAPiece(ScreenOf(cell(8, 5)))) << "the board waits for the spoon";

  // Choosing the spoon moves the guide on within this call; no frame is run before the checks.
  ui.itemToggleArray[0]->SetIsOn(true);
  ASSERT_EQ(logic().dropType(), DropType::Spoon);
  EXPECT_TRUE(Near(HandAt(), ScreenOf(cell(8, 5))));
  EXPECT_TRUE(guide().TipArea.get()->gameObject().activeSelf());
  EXPECT_EQ(KeyOf(*guide().TipArea.get()), "guide_9_1");
  EXPECT_FALSE(guide().dropTipSpoon.get()->activeSelf());
  EXPECT_TRUE(guide().oneCell.get()->activeSelf());
  EXPECT_TRUE(ui.itemToggleArray[1]->interactable()) << "every button usable again";
  EXPECT_TRUE(ui.BtnSet.get()->interactable());
  EXPECT_TRUE(ReachesAPiece(ScreenOf(cell(8, 5))));
  EXPECT_FALSE(static_cast<bool>(guide().handler)) << "the listener is gone";

  // A later selection no longer reaches the guide.
  guide().hand.get()->SetPosition({1.0f, 1.0f, 0.0f});
  logic().SetdropType(DropType::None);
  logic().SetdropType(DropType::Spoon);
  EXPECT_TRUE(Near(HandAt(), {1.0f, 1.0f}));
}

TEST_F(GuideTest, LevelOneStepThreeShowsEachPointerForSixSecondsWithoutATap) {
  ASSERT_TRUE(OpenShipped(1));
  ASSERT_TRUE(UntilShown());
  ShowStep(3);
  Guide& g = guide();
  EXPECT_TRUE(g.TargetTip.get()->activeSelf());
  EXPECT_FALSE(g.StepNumTip.get()->activeSelf());
  EXPECT_FALSE(g.hand.get()->gameObject().activeSelf());
  // Five points are the outline alone, so the board is blocked while the pointers are shown.
  EXPECT_EQ(g.collider.get()->GetPath(0).size(), 5u) << "no hole";
  EXPECT_EQ(KeyOf(*g.TipArea.get()), "guide_1_3");
  EXPECT_LT(g.Role.get()->localScale().x, 0.0f) << "the character on the right, mirrored";
  // At exactly 384 frames the pointer is still there, and the next frame changes it, so the time
  // has to be passed and not just reached.
  Step(384, kDt);  // exactly 6 s
  EXPECT_TRUE(g.TargetTip.get()->activeSelf());
  Step(1, kDt);
  EXPECT_FALSE(g.TargetTip.get()->activeSelf());
  EXPECT_TRUE(g.StepNumTip.get()->activeSelf());
  EXPECT_EQ(KeyOf(*g.TipArea.get()), "guide_1_4");
  // The second pointer belongs to the same step, so the counter stays at 3.
  EXPECT_EQ(g.Step(), 3);
  Step(384, kDt);
  EXPECT_TRUE(g.StepNumTip.get()->activeSelf());
  Step(1, kDt);
  EXPECT_FALSE(g.StepNumTip.get()->activeSelf());
  EXPECT_FALSE(g.TipArea.get()->gameObject().activeSelf());
  EXPECT_FALSE(MaskShown());
  EXPECT_FALSE(logic().isGuiding);
}

TEST_F(GuideTest, LevelOneStepThreePointersEachGoOnATap) {
  ASSERT_TRUE(OpenShipped(1));
  ASSERT_TRUE(UntilShown());
  ShowStep(3);
  Step(10, kDt);
  // Each tap ends one pointer: the first brings up the second one, and the next ends the step
  // without waiting out the six seconds.
  Tap();
  EXPECT_TRUE(guide().StepNumTip.get()->activeSelf());
  Step(10, kDt);
  Tap();
  EXPECT_FALSE(guide().StepNumTip.get()->activeSelf());
  EXPECT_FALSE(logic().isGuiding);
  EXPECT_EQ(logic().TotleMoveCount(), 0) << "the taps never reached the board";
}

TEST_F(GuideTest, LevelTwoStepTwoWithoutABombReportsItAndStillShowsTheStep) {
  ASSERT_TRUE(OpenShipped(2));
  ASSERT_TRUE(UntilShown());
  // Before step 1's swap (5,1) holds a plain piece.
  ASSERT_FALSE(cell(5, 1).element()->IsBomb());
  // Jumping to step 2 leaves out the swap that would have made the bomb, so the guide finds a
  // plain piece where it expects one.
  ShowStep(2);
  const auto errors = BombErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].kind, analytics::EventKind::Error);
  EXPECT_EQ(errors[0].severity, analytics::Severity::Warning);
  // The value names level 2, step 2. A missing bomb is a warning only, and the checks that follow
  // show the step opening its hole as usual.
  EXPECT_EQ(errors[0].attributes, (std::map<std::string, std::string>{{"Guide_BombError", "2 - 2"}}));
  EXPECT_TRUE(logic().isGuiding);
  EXPECT_TRUE(guide().oneCell.get()->activeSelf());
  EXPECT_TRUE(ReachesAPiece(ScreenOf(cell(5, 1))));
}

TEST_F(GuideTest, AnIntroductionPanelBlocksTheBoardUntilItsCloseButton) {
  ASSERT_TRUE(OpenShipped(6));
  ASSERT_TRUE(UntilShown());
  Guide& g = guide();
  ASSERT_EQ(g.SkillRoot.get()->childCount(), 1);
  EXPECT_EQ(g.SkillRoot.get()->GetChild(0)->localScale().x, 135.0f);
  EXPECT_TRUE(g.skillTip.get()->activeSelf());
  EXPECT_EQ(g.skillTipText.get()->KeyString, "guide_6_1");
  EXPECT_FALSE(g.hand.get()->gameObject().activeSelf());
  EXPECT_FALSE(ReachesAPiece(ScreenOf(cell(4, 4))));
  // Closes the panel as its button does. The frame after it is needed before the panel's object is
  // gone from its parent.
  g.Pause();
  Step(1, kDt);
  EXPECT_EQ(g.SkillRoot.get()->childCount(), 0);
  EXPECT_FALSE(MaskShown());
  EXPECT_FALSE(logic().isGuiding);
  // The level has one step, so this call takes the counter from 1 to 2 and shows nothing. The call
  // after it leaves the counter at 2, so an ended script does not count on.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  EXPECT_FALSE(logic().isGuiding) << "the next call ends the script";
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::StartGuide);
  EXPECT_EQ(g.Step(), 2);
}

// Levels 1 to 5 played by pressing where the hand shows: its start, then where it goes first
// (the same cell twice for a tap); level 1's pointers go on a tap.
class GuidedPlayThrough : public GuideTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GuidedPlayThrough, FollowingTheHandCompletesEveryStepWithoutABombError) {
  const int n = GetParam().first;
  // The number of steps is part of the case, so a step too few or too many fails here and not only
  // a wrong one.
  const int steps = GetParam().second;
  ASSERT_TRUE(OpenShipped(n));
  for (int shown = 1; shown <= steps; ++shown) {
    SCOPED_TRACE("step " + std::to_string(shown));
    ASSERT_TRUE(UntilShown(1200));
    ASSERT_EQ(guide().Step(), shown);
    // Only the pointers of level 1 light this tip. They ask for no move, so two taps take the
    // place of FollowHand, one for each pointer.
    if (guide().TargetTip.get()->activeSelf()) {
      Tap();
      Step(4, kDt);
      Tap();
      ASSERT_FALSE(logic().isGuiding);
      continue;
    }
    ASSERT_TRUE(FollowHand()) << "the move was taken";
  }
  EXPECT_TRUE(BombErrors().empty());
  // Level 1's last pointer needs no move; its script ends after the player's next one.
  if (n == 1) return;
  // The next playable moment ends the script.
  ASSERT_TRUE(StepUntil([this, steps] { return guide().Step() == steps + 1; }, 1200, kDt));
  EXPECT_FALSE(logic().isGuiding);
  // A long wait at a playable board gives the guide room to start again, and the counter must not
  // move.
  Step(200, kDt);
  EXPECT_EQ(guide().Step(), steps + 1) << "nothing after the end";
}

// Each pair is a level and its number of steps. The last argument names the cases Level_1 to
// Level_5, since a test name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, GuidedPlayThrough,
                         ::testing::Values(std::pair{1, 3}, std::pair{2, 4}, std::pair{3, 4}, std::pair{4, 3},
                                           std::pair{5, 3}),
                         [](const auto& info) { return "Level_" + std::to_string(info.param.first); });

}  // namespace
}  // namespace game
