// Board areas: anchors that centre each area, the window, area moves and the slide of the boards.
#include "board/AreaMoveTool.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "board/Board.h"
#include "core/events/MessageDispatcher.h"
#include "core/events/MessageHandler.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "level/GameLogic/GameLogic.h"
#include "support/BoardFixture.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using testing_support::AreaOf;
using testing_support::TestBoard;


// Checks that the area tool shifts a board's container until the chosen area's centre lies on the
// origin, and sets the row and column window to that area. The parameterized cases test the
// offsets alone on a bare board. The others build a full board of two areas, step the simulation
// and watch the container, the logic's flags and the recorded messages. The recorder is registered
// after the build, so messages posted while building are not in its list.
class CanPlayRecorder : public engine::Component {
 public:
  void OnMessage(MessageDispatcherType, const std::any& arg) { seen.push_back(std::any_cast<bool>(arg)); }
  std::vector<bool> seen;
};

struct AnchorCase {
  const char* name;
  Area area;
  float x;
  float y;
};

class AreaAnchors : public testing_support::EngineFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AreaAnchors, PutTheAreaCentreOnTheOrigin) {
  Board& board = engine::GameObject::Create("Board").AddComponent<Board>();
  board.data.width = 11;
  board.data.height = 9;
  // Area 0 spans the whole board as a control: its anchor must be zero whatever the second area
  // is.
  board.data.areaList = {AreaOf(0, 8, 10, 0), GetParam().area};
  const auto anchors = AreaMoveTool::InitAreaPos(board);
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_FLOAT_EQ(anchors.at(0).x, 0.0f) << "the whole board needs no move";
  EXPECT_FLOAT_EQ(anchors.at(0).y, 0.0f);
  EXPECT_NEAR(anchors.at(1).x, GetParam().x, 1e-5);
  EXPECT_NEAR(anchors.at(1).y, GetParam().y, 1e-5);
}

const AnchorCase kAnchorCases[] = {
    {"WholeBoard", AreaOf(0, 8, 10, 0), 0.0f, 0.0f},
    {"FiveColumnsFromColumnThree", AreaOf(3, 8, 7, 0), 0.0f, 0.0f},
    {"LeftColumnBand", AreaOf(0, 8, 4, 0), 0.78f * 3.0f, 0.0f},
    {"RightColumnBand", AreaOf(6, 8, 10, 0), -0.78f * 3.0f, 0.0f},
    {"BottomLeftArea", AreaOf(0, 3, 3, 0), 0.78f * 3.5f, 0.78f * 2.5f},
    {"TopRowsBand", AreaOf(0, 8, 10, 5), 0.0f, -0.78f * 2.5f},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Areas, AreaAnchors, ::testing::ValuesIn(kAnchorCases),
                         [](const ::testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

class AreaMoveToolTest : public testing_support::BoardFixture {
 protected:
  // Two areas of two columns each on a board of four columns and two rows, full, so nothing
  // falls while the areas change.
  void BuildTwoAreas() {
    TestBoard b;
    b.rowsTopFirst = {{1, 2, 3, 4}, {3, 4, 1, 10}};
    b.areas = std::vector<Area>{AreaOf(0, 1, 1, 0), AreaOf(2, 1, 3, 0)};
    Build(b);
    recorder = &engine::GameObject::Create("rec").AddComponent<CanPlayRecorder>();
    MessageDispatcher::Instance().RegisterMessageHandler(
        MessageDispatcherType::PlayerCanPlay, MessageHandler(recorder, &CanPlayRecorder::OnMessage));
  }
  engine::Vector3 ContainerAt() const { return board->container->transform().localPosition(); }
  void ExpectWindow(int rowStart, int rowEnd, int colStart, int colEnd) const {
    EXPECT_EQ(board->levelRowStart, rowStart);
    EXPECT_EQ(board->levelRowEnd, rowEnd);
    EXPECT_EQ(board->levelColStart, colStart);
    EXPECT_EQ(board->levelColEnd, colEnd);
  }

  CanPlayRecorder* recorder = nullptr;
};

// The board's centre is column 1.5 and the areas' centres are 0.5 and 2.5, hence one cell right or
// left. Picture and window differ on purpose here: the container starts at the last area while
// play is limited to the first.
TEST_F(AreaMoveToolTest, ABuiltBoardShowsItsLastAreaWithTheFirstAreaAsWindow) {
  BuildTwoAreas();
  ASSERT_EQ(board->AreaPosDic.size(), 2u);
  EXPECT_NEAR(board->AreaPosDic.at(0).x, 0.78f, 1e-5);
  EXPECT_NEAR(board->AreaPosDic.at(1).x, -0.78f, 1e-5);
  EXPECT_NEAR(ContainerAt().x, -0.78f, 1e-5);
  ExpectWindow(0, 1, 0, 1);
  EXPECT_EQ(board->currArea, 0);
}

// With the third argument the window changes at once but the container waits. The steps add up: 54
// are 0.9 s, and 72 more make 126, or 2.1 s, just past the second of waiting and the second of
// sliding.
TEST_F(AreaMoveToolTest, ByInitMovesAtOnceOrAfterASecondOverASecond) {
  BuildTwoAreas();
  AreaMoveTool::SetAnchorPointByInit(*board, 1);
  ExpectWindow(0, 1, 2, 3);
  EXPECT_NEAR(ContainerAt().x, -0.78f, 1e-5);

  AreaMoveTool::SetAnchorPointByInit(*board, 0, true);
  ExpectWindow(0, 1, 0, 1);
  Step(54);  // 0.9 s: still waiting
  EXPECT_NEAR(ContainerAt().x, -0.78f, 1e-5);
  Step(72);  // 2.1 s
  EXPECT_NEAR(ContainerAt().x, 0.78f, 1e-5);
}

TEST_F(AreaMoveToolTest, AnAreaChangeWithoutAnimationHandsControlBackAtOnce) {
  BuildTwoAreas();
  // Set by hand, so that the check below shows the call clearing it.
  board->canCheckAreaChange = true;
  AreaMoveTool::SetAnchorPoint(*board, 1, false);
  ExpectWindow(0, 1, 2, 3);
  EXPECT_NEAR(ContainerAt().x, -0.78f, 1e-5);
  EXPECT_FALSE(board->canCheckAreaChange);
  EXPECT_FALSE(sim.logic()->isAreaMoving);
  EXPECT_EQ(sim.logic()->removeTrue, -1);
  EXPECT_EQ(recorder->seen, std::vector<bool>{true});
}

// The window switches at once, while the flags and the can-play message wait for the slide's end.
// The first call puts the container on area 1 so that there is a way to slide.
TEST_F(AreaMoveToolTest, AnAnimatedAreaChangeHandsControlBackWhenTheMoveEnds) {
  BuildTwoAreas();
  AreaMoveTool::SetAnchorPointByInit(*board, 1);
  board->canCheckAreaChange = true;
  AreaMoveTool::SetAnchorPoint(*board, 0);
  ExpectWindow(0, 1, 0, 1);
  EXPECT_TRUE(sim.logic()->isAreaMoving);
  Step(90);  // 1.5 s: half way
  EXPECT_TRUE(sim.logic()->isAreaMoving);
  EXPECT_TRUE(board->canCheckAreaChange);
  EXPECT_TRUE(recorder->seen.empty());
  // Only the range is checked, so the easing of the slide may change. By step 130 it must have
  // arrived.
  EXPECT_GT(ContainerAt().x, -0.78f);
  EXPECT_LT(ContainerAt().x, 0.78f);
  Step(40);
  EXPECT_NEAR(ContainerAt().x, 0.78f, 1e-5);
  EXPECT_FALSE(sim.logic()->isAreaMoving);
  EXPECT_FALSE(board->canCheckAreaChange);
  EXPECT_EQ(recorder->seen, std::vector<bool>{true});
}

// Valid areas here are 0 and 1. A bad index must leave window and container alone and post no
// can-play message.
TEST_F(AreaMoveToolTest, AnUnknownAreaIsLoggedAndChangesNothing) {
  BuildTwoAreas();
  AreaMoveTool::SetAnchorPoint(*board, 5, false);
  ExpectWindow(0, 1, 0, 1);
  EXPECT_NEAR(ContainerAt().x, -0.78f, 1e-5);
  EXPECT_TRUE(recorder->seen.empty());
  EXPECT_TRUE(log.Contains("no area 5"));
}

TEST_F(AreaMoveToolTest, TheMapSlideMovesTheCarrierAndRunsItsActionOnce) {
  BuildTwoAreas();
  engine::GameObject& carrier = engine::GameObject::Create("carrier");
  int done = 0;
  AreaMoveTool::DoMapChange(carrier.transform(), {-12.0f, 0.0f, 0.0f}, 2.0f, [&done] { ++done; });
  // Half of the two seconds; the wide tolerance leaves room for easing. The next 70 steps pass the
  // end at step 120, and the action must have run exactly once.
  Step(60);
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(carrier.transform().localPosition().x, -6.0f, 3.0f);
  Step(70);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(carrier.transform().localPosition().x, -12.0f, 1e-4);
}

}  // namespace
}  // namespace game
