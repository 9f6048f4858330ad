// The level controller's heartbeat: taps and their debounce, the double tap on a bomb, the
// hammer, the praise and follow-up of the end of a move, the armed loss and the visible reshuffle.
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/events/MessageDispatcher.h"
#include "core/events/MessageHandler.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "level/GameLogic/GameLogic.h"
#include "support/BoardFixture.h"
#include "support/BusRecorder.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

using testing_support::BusRecorder;
using testing_support::TestBoard;
using testing_support::TestLevel;
using Msg = MessageDispatcherType;

constexpr int N = 99;
constexpr float kDt = 1.0f / 64.0f;

class GameLogicMoves : public testing_support::BoardFixture {
 protected:
  // Open sets the screen's resolution through static calls, so it has to be undone here or it
  // would carry over into later tests.
  ~GameLogicMoves() override { engine::Screen::Reset(); }

  // A board of `rows` by `cols` plain pieces with no three in a line, a camera over it, and the
  // controller stepping moves with input on.
  void Open(int rows = 5, int cols = 5) {
    TestBoard b;
    for (int r = 0; r < rows; ++r) {
      std::vector<int> row;
      // The colour moves on by 2 along a row and by 1 down a column, modulo 5. The top row reads
      // 1, 3, 5, 2, 4 and the first column 1, 2, 3, 4, 5, so no two neighbours match.
      for (int c = 0; c < cols; ++c) row.push_back(1 + (r + 2 * c) % 5);
      b.rowsTopFirst.push_back(row);
    }
    Build(TestLevel({b}), 3);
    logic().levelData.move = 20;
    logic().stepsMoves = true;
    MessageDispatcher::Instance().RegisterMessageHandler(
        Msg::PlayerCanPlay, MessageHandler(&logic(), &GameLogic::EnableOrDeEnablePlayerControll));
    engine::Screen::SetResolution(1000, 1000);
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    // ScreenOf goes through Camera::main(), which finds the camera by this tag.
    cam.SetTag("MainCamera");
    // The midpoint of two opposite corner cells centres the view for any board size. Only x and y
    // are used, as the camera keeps its own depth of -10.
    const engine::Vector3 middle = (CellAt(0, 0).transform().position() +
                                    CellAt(rows - 1, cols - 1).transform().position()) * 0.5f;
    cam.transform().SetPosition({middle.x, middle.y, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    // The opening pass of the end of a move turns input on.
    Step(30, kDt);
    // The tap tests rest on this: with input still off, a tap that does nothing would prove
    // nothing.
    ASSERT_TRUE(logic().isUserCanPlay);
  }
  GameLogic& logic() { return *sim.logic(); }

  // Turns a cell's world position into pixels, so that an injected pointer takes the same way
  // through the camera as a real one.
  engine::Vector2 ScreenOf(int row, int col) const {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(CellAt(row, col).transform().position());
    return {p.x, p.y};
  }
  // Press in one frame, release in the next.
  void Tap(int row, int col) {
    // Down and Up need a step of their own, or the second state would replace the first before the
    // controller has seen it. A tap therefore lasts two frames, about 0.03 s.
    engine::Input::InjectPointer(ScreenOf(row, col), engine::PointerState::Down);
    Step(1, kDt);
    engine::Input::InjectPointer(ScreenOf(row, col), engine::PointerState::Up);
    Step(1, kDt);
  }
  static int Frames(float seconds) { return static_cast<int>(seconds / kDt); }
};

TEST_F(GameLogicMoves, ATapSelectsAndATapOnANeighbourPostsTheSwap) {
  Open();
  BusRecorder& swaps = BusRecorder::Create({Msg::SwitchElement});
  Element* first = CellAt(2, 2).element();
  Tap(2, 2);
  EXPECT_EQ(board->currentTouchElem.get(), first);
  // Twelve frames keep the second press clear of the debounce, which the next test covers.
  Step(Frames(0.2f), kDt);
  Tap(2, 3);
  EXPECT_EQ(board->currentTouchElem.get(), nullptr);
  // The swap is posted as a message, so the count is read after two more frames.
  Step(2, kDt);
  EXPECT_EQ(swaps.Count(Msg::SwitchElement), 1);
}

TEST_F(GameLogicMoves, ASecondPressWithinTheDebounceIsIgnored) {
  Open();
  BusRecorder& swaps = BusRecorder::Create({Msg::SwitchElement});
  Element* first = CellAt(2, 2).element();
  // Press and release take two frames; one more makes the presses 0.047 s apart.
  Tap(2, 2);
  Step(1, kDt);
  Tap(2, 3);
  EXPECT_EQ(board->currentTouchElem.get(), first) << "the second tap did nothing";
  // The third press comes 11 frames, or 0.17 s, after the first and is taken, whereas the one 3
  // frames after it was not.
  Step(Frames(0.1f), kDt);
  Tap(2, 3);
  Step(2, kDt);
  EXPECT_EQ(swaps.Count(Msg::SwitchElement), 1);
}

TEST_F(GameLogicMoves, ATapWhileSomethingMovesIsIgnored) {
  Open();
  // The count is raised by hand while no piece moves, which shows that the controller goes by this
  // number. The 0.2 s that follow rule out the debounce as the cause.
  board->SetmovingCount(1);
  Step(Frames(0.2f), kDt);
  Tap(2, 2);
  EXPECT_EQ(board->currentTouchElem.get(), nullptr);
  board->SetmovingCount(0);
}

TEST_F(GameLogicMoves, ASelectionIsDroppedTwoSecondsAfterItWasMade) {
  Open();
  Tap(2, 2);
  ASSERT_NE(board->currentTouchElem.get(), nullptr);
  // 121 frames are 1.89 s, and the 12 after them lead past two seconds. The two checks enclose the
  // moment at which the selection is dropped.
  Step(Frames(1.9f), kDt);
  EXPECT_NE(board->currentTouchElem.get(), nullptr);
  Step(Frames(0.2f), kDt);
  EXPECT_EQ(board->currentTouchElem.get(), nullptr);
}

TEST_F(GameLogicMoves, ASelectedBombTappedAgainGoesOffAndCountsAMove) {
  Open();
  Element& bomb = Put(2, 2, 13);
  Step(Frames(0.5f), kDt);
  BusRecorder& taps = BusRecorder::Create({Msg::DoubleClickSuccess});
  Tap(2, 2);
  ASSERT_EQ(board->currentTouchElem.get(), &bomb);
  Step(Frames(0.2f), kDt);
  // This tap falls after the debounce and before the two-second limit of a selection, so the bomb
  // is still selected when it is pressed again.
  Tap(2, 2);
  EXPECT_EQ(taps.Count(Msg::DoubleClickSuccess), 1);
  EXPECT_EQ(logic().TotleMoveCount(), 1);
}

TEST_F(GameLogicMoves, ASelectedPlainPieceTappedAgainIsOnlyUnselected) {
  Open();
  Tap(2, 2);
  Step(Frames(0.2f), kDt);
  // The same two taps as on the bomb, but a plain piece has nothing to set off: the selection ends
  // and no move is spent.
  Tap(2, 2);
  EXPECT_EQ(board->currentTouchElem.get(), nullptr);
  EXPECT_EQ(logic().TotleMoveCount(), 0);
}

TEST_F(GameLogicMoves, TheHammerClearsTheRowAndColumnAfterPointNineSecondsKeepingTheBoardBusy) {
  Open();
  // Handles are used instead of plain pointers because the pieces may be destroyed during the
  // test, and get() then returns null.
  std::vector<engine::Handle<Element>> hit;
  for (int i = 0; i < 5; ++i) {
    hit.emplace_back(CellAt(2, i).element());
    // The centre lies on both lines and is added once, by the row, which leaves nine pieces.
    if (i != 2) hit.emplace_back(CellAt(i, 2).element());
  }
  // The corner is on neither line and shows that the hit spares the rest of the board.
  const engine::Handle<Element> corner(CellAt(0, 0).element());
  // Must be set before the tap, because it turns the tap from a selection into a hammer blow.
  logic().SetdropType(DropType::Hammer);
  Tap(2, 2);
  // Until the hit the board counts as moving, so no tap is taken and the move does not end.
  Step(Frames(0.8f), kDt);
  EXPECT_GT(board->movingCount(), 0);
  for (const auto& piece : hit) {
    ASSERT_NE(piece.get(), nullptr);
    EXPECT_FALSE(piece->removed);
  }
  Step(Frames(2.0f), kDt);
  // A piece counts as cleared whether it has been destroyed already or is only marked as removed.
  for (const auto& piece : hit) EXPECT_TRUE(piece.get() == nullptr || piece->removed);
  EXPECT_NE(corner.get(), nullptr);
}

// `removed` and `matched` are the totals of the finished move, `cloud` says whether a cloud was
// destroyed in it, and `delay` is the time in seconds until input is turned on again.
struct PraiseCase {
  int removed;
  int matched;
  bool cloud;
  int praise;  // 0 none
  float delay;
};

class GameLogicPraise : public GameLogicMoves, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(GameLogicPraise, TheLargerLadderStepIsSentAndTheFollowUpWaits) {
  const PraiseCase c = GetParam();
  TestBoard b;
  b.rowsTopFirst = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
  Build(TestLevel({b}), 3);
  testing_support::ScopedTuning tuning;
  // The thresholds are set here so that the expected steps follow from these numbers and not from
  // the tuning of the game.
  tuning->awesomeRemoveNum = 10;
  tuning->amazingRemoveNum = 12;
  tuning->terrificRemoveNum = 14;
  tuning->magnificentRemoveNum = 16;
  tuning->awesomeComborNum = 2;
  tuning->amazingComborNum = 3;
  tuning->terrificComborNum = 4;
  tuning->magnificentComborNum = 5;
  // These frames let the opening send its own messages before the recorder exists, so they are not
  // counted as an answer to the finished move.
  Step(5, kDt);
  BusRecorder& bus = BusRecorder::Create({Msg::PingYu, Msg::PlayerCanPlay});
  logic().RemoveNum = c.removed;
  logic().matchNum = c.matched;
  logic().isDestroyAnyThing = c.cloud;
  logic().currentWhiteCloudNum = c.cloud ? 1 : 0;
  logic().PlayerControlFinish(*board);
  int frames = 0;
  // The limit of 200 frames, a little over three seconds, ends the loop if input is never turned
  // on, and the assertion after it then fails.
  while (bus.Count(Msg::PlayerCanPlay) == 0 && frames < 200) {
    Step(1, kDt);
    ++frames;
  }
  ASSERT_EQ(bus.Count(Msg::PlayerCanPlay), 1);
  EXPECT_EQ(bus.Count(Msg::PingYu), c.praise != 0 ? 1 : 0);
  if (c.praise != 0) {
    // The recorder holds both message types in order of arrival. Reading the first as a number
    // requires the praise to come before PlayerCanPlay, whose argument is a bool.
    EXPECT_EQ(std::any_cast<int32_t>(bus.messages().front().arg), c.praise);
  }
  // An item with limit t acts on the first run after its clock passed t.
  EXPECT_GE(frames * kDt, c.delay);
  // For a delay of 0.3 s this admits 20 or 21 frames, since 19 frames are only 0.297 s. The tiny
  // extra term absorbs float rounding.
  EXPECT_LE(frames * kDt, c.delay + 2 * kDt + 1e-6f);
  EXPECT_EQ(logic().RemoveNum, 0);
  EXPECT_EQ(logic().matchNum, 0);
}

// 12 pieces reach the second removal step and 4 matches the third matching step, so the larger
// one, 53, is sent. 9 pieces and 1 match stay below both ladders and send nothing. The cloud costs
// 0.3 s only in the case without praise.
INSTANTIATE_TEST_SUITE_P(Ladder, GameLogicPraise,
                         ::testing::Values(PraiseCase{16, 5, false, 54, 0.0f},
                                           PraiseCase{9, 1, false, 0, 0.0f},
                                           PraiseCase{9, 1, true, 0, 0.3f},
                                           PraiseCase{12, 4, true, 53, 0.0f}));

TEST_F(GameLogicMoves, TheLastMoveTurnsInputOffAndLosesAfterOnePointFiveStillSeconds) {
  Open();
  logic().levelData.move = 3;
  // The count equals the moves of the level, so input goes off within this call, before any frame
  // is stepped.
  logic().SetTotleMoveCount(3);
  EXPECT_FALSE(logic().isUserCanPlay);
  // Something moving restarts the wait.
  Step(Frames(1.0f), kDt);
  board->SetmovingCount(1);
  Step(Frames(0.5f), kDt);
  board->SetmovingCount(0);
  // 89 frames are 1.39 s since the movement ended. Had the wait not been restarted, the second
  // before the movement would have carried it past 1.5 s already.
  Step(Frames(1.4f), kDt);
  EXPECT_EQ(logic().continueNum, 0) << "still waiting";
  Step(Frames(0.2f), kDt);
  EXPECT_EQ(logic().continueNum, 1) << "the loss is counted once";
  EXPECT_FALSE(logic().isUserCanPlay) << "no input once the moves are spent";
}

TEST_F(GameLogicMoves, ACascadeThatFinishesTheTargetsBeforeTheWaitWins) {
  Open();
  logic().levelData.move = 3;
  logic().SetTotleMoveCount(3);
  Step(Frames(0.5f), kDt);
  // Set half a second into the wait. The steps after it run well beyond 1.5 s, so a continueNum of
  // 0 means that the armed loss was dropped.
  logic().isFinish = true;
  Step(Frames(2.0f), kDt);
  EXPECT_EQ(logic().continueNum, 0);
}

TEST_F(GameLogicMoves, ADeadBoardIsReshuffledWithInputOffForMoreThanPointNineSeconds) {
  Open();
  // Two cells can never line up three: every reshuffle fails.
  TestBoard b;
  b.rowsTopFirst = {{1, 2}};
  Build(TestLevel({b}), 3);
  // The handler is tied to the logic as it stands after this second Build, so the registration
  // made in Open is not relied on.
  MessageDispatcher::Instance().RegisterMessageHandler(
      Msg::PlayerCanPlay, MessageHandler(&logic(), &GameLogic::EnableOrDeEnablePlayerControll));
  logic().levelData.move = 20;
  // No frame has run since Build to turn input on. Setting it by hand gives the check for false
  // below something to detect.
  logic().isUserCanPlay = true;
  // The message is expected exactly once, so entries from the boards built before must not be in
  // the log.
  log.Clear();
  ASSERT_TRUE(logic().IsRefeshElement(*board));
  EXPECT_FALSE(logic().isUserCanPlay);
  // 57 frames are 0.89 s with input still off, and 6 more make 0.98 s. Input comes back although
  // the reshuffle found no playable order.
  Step(Frames(0.9f), kDt);
  EXPECT_FALSE(logic().isUserCanPlay);
  EXPECT_EQ(log.CountContaining("刷新次数过多，场景中无法形成可消除组合！"), 1u);
  Step(Frames(0.1f), kDt);
  EXPECT_TRUE(logic().isUserCanPlay);
}

TEST_F(GameLogicMoves, ABoardWithABombIsNeverReshuffled) {
  TestBoard b;
  b.rowsTopFirst = {{1, 2, N}};
  Build(TestLevel({b}), 3);
  // Three cells in a row without a match would be a dead board, but the bomb put into the last one
  // can still be played, so no reshuffle starts.
  Put(0, 2, 11);
  EXPECT_FALSE(logic().IsRefeshElement(*board));
}

}  // namespace
}  // namespace game
