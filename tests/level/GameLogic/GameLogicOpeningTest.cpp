// The opening of a level in the game scene: the level file, the boards under the board parent,
// the preview timings, the target notice, the start boosters and the unplayable level.
#include "level/GameLogic/GameLogic.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/LevelLoader.h"
#include "core/config/GameConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcherType.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/audio/AudioLog.h"
#include "engine/system/Resources.h"
#include "engine/loop/Time.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/TargetNoticeDlg.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

using testing_support::AreaOf;
using testing_support::TestBoard;
using testing_support::TestLevel;
using Msg = MessageDispatcherType;

// Rows top first of plain colours with no three in a line, so the board needs no reshuffle.
TestBoard Plain(int rows = 6, int cols = 5) {
  TestBoard b;
  for (int r = 0; r < rows; ++r) {
    std::vector<int> row;
    // The second row reads 2, 4, 1, 3, 5. The pattern repeats after five rows, so equal colours in
    // a column are never close enough to match.
    for (int c = 0; c < cols; ++c) row.push_back(1 + (r + 2 * c) % 5);
    b.rowsTopFirst.push_back(row);
  }
  return b;
}

class GameLogicOpening : public testing_support::GameSceneFixture {
 protected:
  // The frame in which the target notice opened (Init ran), counted from the scene's first.
  int FramesUntilInit(int maxFrames = 1000) {
    // The next frame to run is number one. If the notice opened in that very frame, the result
    // would be 1.
    const int64_t first = engine::Time::frameCount() + 1;
    // A notice that never opens gives -1, which fails both the exact comparisons and the checks
    // for a result above zero.
    if (!StepUntil([this] { return manager().IsDialogShowing(); }, maxFrames, kDt)) return -1;
    return static_cast<int>(engine::Time::frameCount() - first + 1);
  }
  int CountOf(const Board& board, ElementType type) const {
    int n = 0;
    // Walks the whole board and skips cells that hold no element.
    for (int r = 0; r < board.MaxRow; ++r)
      for (int c = 0; c < board.MaxCol; ++c)
        if (const Element* e = board.CellAt(r, c)->element(); e != nullptr && e->type() == static_cast<int>(type)) ++n;
    return n;
  }
};

// The preview clock adds the frame time while it is at most 1 s and acts on the next frame:
// with 1/64 s frames it passes 1 s on its 65th run and opens the notice on its 66th.
constexpr int kPreviewFrames = 66;

TEST_F(GameLogicOpening, OneMapWithOneAreaOpensTheNoticeOnTheFirstFrameAfterOneSecond) {
  UseLevel(TestLevel({Plain()}));
  OpenGameScene();
  EXPECT_EQ(FramesUntilInit(), kPreviewFrames);
  EXPECT_TRUE(notice().gameObject().activeSelf());
}

// `maps` is the number of copies of the same board in the level, `threeAreas` divides that board
// into three areas, and `extraSeconds` is the pan expected for it.
struct PreviewCase {
  const char* name;
  int maps;
  bool threeAreas;
  float extraSeconds;  // after the first second
};

class GameLogicPreview : public GameLogicOpening, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(GameLogicPreview, TheNoticeWaitsForThePanOverTheAreasOrTheMaps) {
  const PreviewCase& c = GetParam();
  TestBoard board = Plain(9, 5);
  // The areas are bands of three rows, 8 to 6, 5 to 3 and 2 to 0, which together cover the nine
  // rows over all five columns.
  if (c.threeAreas) board.areas = std::vector<Area>{AreaOf(0, 8, 4, 6), AreaOf(0, 5, 4, 3), AreaOf(0, 2, 4, 0)};
  UseLevel(TestLevel(std::vector<TestBoard>(static_cast<std::size_t>(c.maps), board)));
  OpenGameScene();
  const int frames = FramesUntilInit(2000);
  // The pan is added to the first second: 4 s are 256 frames and give 322, 2 s are 128 frames and
  // give 194.
  const int expected = kPreviewFrames + static_cast<int>(c.extraSeconds / kDt);
  // The scheduled Init runs once its delay has passed, within a frame or two.
  EXPECT_GE(frames, expected);
  EXPECT_LE(frames, expected + 2);
}

// The last argument names each case after its `name` field, so that a failure shows words instead
// of an index. Test names allow no spaces or punctuation, hence the joined words.
INSTANTIATE_TEST_SUITE_P(Openings, GameLogicPreview,
                         ::testing::Values(PreviewCase{"ThreeAreaPositions", 1, true, 4.0f},
                                           PreviewCase{"TwoMaps", 2, false, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameLogicOpening, BoardsSitUnderTheBoardParentWhichPansOverTheMaps) {
  UseLevel(TestLevel({Plain(), Plain(), Plain()}));
  OpenGameScene();
  Step(1, kDt);
  ASSERT_EQ(logic().boardArray.size(), 3u);
  // Boards lie 12 units apart, so three maps put the parent two steps to the left, at -24.
  EXPECT_FLOAT_EQ(logic().BoardParent->localPosition().x, -24.0f);
  for (std::size_t m = 0; m < 3; ++m) {
    const Board* board = logic().boardArray[m].get();
    ASSERT_NE(board, nullptr);
    // Each board hangs one level further down: its parent is an object of its own, and that one
    // sits under BoardParent.
    EXPECT_EQ(board->transform().parent()->parent(), logic().BoardParent.get());
    EXPECT_FLOAT_EQ(board->transform().position().x - logic().BoardParent->position().x, 12.0f * static_cast<float>(m));
  }
  EXPECT_EQ(logic().currentBoard.get(), logic().boardArray[0].get());
  // Besides checking that the notice opens, this runs the frames of the pan, so the position below
  // is read after it.
  ASSERT_GT(FramesUntilInit(2000), 0);
  // The pan of two seconds ends on the last map.
  EXPECT_NEAR(logic().BoardParent->localPosition().x, 0.0f, 1e-3f);
}

TEST_F(GameLogicOpening, TargetSlotsOfTheLevelFileReachTheDisplayAndTheNotice) {
  LevelData level = TestLevel({Plain()});
  level.targetList.assign(LevelData::kTargetSlotCount, 0);
  level.targetList[0] = 12;
  level.targetList[5] = 30;
  UseLevel(level);
  OpenGameScene();
  Step(1, kDt);
  // The array holds the numbers of the slots in use, 0 and 5, and not their amounts of 12 and 30.
  EXPECT_EQ(logic().tarIDArray, (std::vector<int32_t>{0, 0, 5}));
  EXPECT_EQ(logic().levelData.targetListByCollect, logic().levelData.targetList);
  // The texts are read only once the notice is up and waiting.
  ASSERT_TRUE(StepUntilNoticeWaits());
  EXPECT_EQ(notice().firstTargetText->text(), "12");
  EXPECT_EQ(notice().secondTargetText->text(), "30");
  EXPECT_TRUE(notice().targetItem2->activeSelf());
}

TEST_F(GameLogicOpening, WithoutStartBoostersInputTurnsOnInTheFrameOfGameStart) {
  UseLevel(TestLevel({Plain()}));
  OpenGameScene();
  ASSERT_TRUE(StepUntilNoticeWaits());
  // The notice waits for this tap, and GameStart follows from it.
  Tap();
  ASSERT_TRUE(StepUntil([this] { return !bus->FramesOf(Msg::GameStart).empty(); }, 200, kDt));
  const int64_t start = bus->FramesOf(Msg::GameStart).front();
  // Only messages that turn input on are taken, as the same type also turns it off.
  const std::vector<int64_t> on = bus->FramesOf(Msg::PlayerCanPlay, true);
  // Needed before back() is called, which an empty list does not allow.
  ASSERT_FALSE(on.empty());
  EXPECT_EQ(on.back(), start);
  EXPECT_TRUE(logic().isUserCanPlay);
  EXPECT_EQ(bus->FramesOf(Msg::InitSkillPanel), std::vector<int64_t>{start});
}

TEST_F(GameLogicOpening, AnAreaBombStartBoosterIsPlacedAndInputComesOneSecondLater) {
  // The choice is a static setting and has to be made before the scene opens, because the opening
  // moves it into the controller and clears it.
  GameConfig::CreateOneAreaBoom = true;
  UseLevel(TestLevel({Plain()}));
  OpenGameScene();
  Step(1, kDt);
  EXPECT_TRUE(logic().CreateAreabomb);
  EXPECT_FALSE(GameConfig::CreateOneAreaBoom) << "the choice is for this level only";
  ASSERT_TRUE(StepUntilNoticeWaits());
  Tap();
  ASSERT_TRUE(StepUntil([this] { return !bus->FramesOf(Msg::GameStart).empty(); }, 200, kDt));
  const int64_t start = bus->FramesOf(Msg::GameStart).front();
  // The plain board holds no bomb of its own, so the one counted is the booster, already in place
  // in the frame of GameStart.
  EXPECT_EQ(CountOf(*logic().currentBoard, ElementType::AreaBomb), 1);
  EXPECT_EQ(logic().boosterUsageData[0], 1);
  EXPECT_FALSE(logic().CreateAreabomb);
  // Input was also turned on earlier in the opening, so the search is for such a message later
  // than GameStart.
  ASSERT_TRUE(StepUntil([this, start] { return bus->FramesOf(Msg::PlayerCanPlay, true).back() > start; }, 200, kDt));
  const int64_t on = bus->FramesOf(Msg::PlayerCanPlay, true).back();
  // The wait counts up to 1 s and acts once its clock has reached it.
  EXPECT_EQ(on - start, 65);
}

TEST_F(GameLogicOpening, DoubleBeesPlayTheirSoundAndWaitThreeSecondsEvenWithNothingToPlace) {
  GameConfig::BeeLevel = 2;
  UseLevel(TestLevel({Plain()}));
  OpenGameScene();
  ASSERT_TRUE(StepUntilNoticeWaits());
  // The opening has used up the choice by now and put the setting back to 1.
  EXPECT_EQ(GameConfig::BeeLevel, 1);
  Tap();
  ASSERT_TRUE(StepUntil([this] { return !bus->FramesOf(Msg::GameStart).empty(); }, 200, kDt));
  const int64_t start = bus->FramesOf(Msg::GameStart).front();
  EXPECT_EQ(engine::AudioLog::CountPlays("booster3_double_bee"), 1u);
  EXPECT_TRUE(logic().yifener->activeSelf());
  EXPECT_EQ(logic().boosterUsageData[2], 1);
  ASSERT_TRUE(StepUntil([this, start] { return bus->FramesOf(Msg::PlayerCanPlay, true).back() > start; }, 400, kDt));
  // Three seconds are 192 frames, and the wait acts on the one after, just as the one-second wait
  // of the bomb takes 65.
  EXPECT_EQ(bus->FramesOf(Msg::PlayerCanPlay, true).back() - start, 3 * 64 + 1);
}

TEST_F(GameLogicOpening, ASecondAttemptCountsTheChallengeAndKeepsTheWeightsOfTheFirst) {
  LevelData level = TestLevel({Plain()}, {20, 20, 20, 20, 20, 0, 0});
  UseLevel(level);
  // A list that is already filled marks a repeated attempt. Its weights differ from those of the
  // file, so the result shows which of the two was used.
  GlobalVariables::probabilityList = std::vector<int32_t>{30, 25, 20, 15, 10, 0, 0};
  // The counter is global and may start from any value here, so only the increase is checked.
  const int before = GlobalVariables::ChallenageNum;
  OpenGameScene();
  Step(1, kDt);
  EXPECT_EQ(GlobalVariables::ChallenageNum, before + 1);
  EXPECT_EQ(logic().probabilityList, (std::vector<int32_t>{30, 25, 20, 15, 10, 0, 0}));
  EXPECT_EQ(*GlobalVariables::probabilityList, (std::vector<int32_t>{30, 25, 20, 15, 10, 0, 0}));
}

TEST_F(GameLogicOpening, TheFirstAttemptTakesTheWeightsOfTheFile) {
  UseLevel(TestLevel({Plain()}, {20, 20, 20, 20, 20, 0, 0}));
  // An empty list marks a first attempt. The opening then fills it from the file, which is what a
  // second attempt would start from.
  GlobalVariables::probabilityList.reset();
  OpenGameScene();
  Step(1, kDt);
  EXPECT_EQ(logic().probabilityList, (std::vector<int32_t>{20, 20, 20, 20, 20, 0, 0}));
  ASSERT_TRUE(GlobalVariables::probabilityList.has_value());
}

TEST_F(GameLogicOpening, TheTournamentsLevelIsLoadedOnlyWhenOneIsSet) {
  UseLevel(TestLevel({Plain()}), 4);
  // Level 7 gets two maps and level 4 only one, so the number of boards later confirms that the
  // right level data was loaded, not just its number.
  UseLevel(TestLevel({Plain(), Plain()}), 7);
  game::UserDataManager::Instance().userData().level = 4;
  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  // Zero stands for no tournament level, and the player's own level, 4, is opened instead.
  GlobalVariables::TournamentLevelOverride = 0;
  OpenGameScene();
  Step(1, kDt);
  EXPECT_EQ(logic().levelData.level, 4);
  EXPECT_FALSE(display().levelText->gameObject().activeSelf()) << "a tournament shows no level number";
  // The object is gone only after the next step, so the mode is checked once that has run.
  engine::Object::Destroy(&logic().gameObject());
  Step(1, kDt);
  EXPECT_EQ(GlobalVariables::CurrentGameMode, GameMode::Normal) << "the teardown ends the tournament mode";

  // Has to be set again because the teardown has just put the mode back to normal.
  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  GlobalVariables::TournamentLevelOverride = 7;
  OpenGameScene();
  Step(1, kDt);
  EXPECT_EQ(logic().levelData.level, 7);
  EXPECT_EQ(logic().boardArray.size(), 2u);
}

TEST_F(GameLogicOpening, AMalformedHotFixCopyIsRefusedWithItsReasonAndTheShippedLevelPlays) {
  // The text is valid JSON but contradicts itself: a board of 9 by 9 with a map of two entries.
  // This gets past the parser and fails on the content.
  UseLevelText(R"({"move":"20","hard":"0","targetList":[],"boardData":[{"width":"9","height":"9","map":[1,2]}]})", 3);
  OpenGameScene();
  Step(1, kDt);
  EXPECT_TRUE(log.Contains("level_3.txt"));
  ASSERT_EQ(logic().boardArray.size(), 1u);
  EXPECT_EQ(logic().levelData.level, 3);
  std::ifstream shipped(std::string(GM_SOURCE_DIR) + "/resources/Levels/Level_3.txt");
  // The expected moves are read from the shipped file itself, so the test still holds when that
  // level is rebalanced.
  EXPECT_EQ(logic().levelData.move, nlohmann::json::parse(shipped)["move"].get<int>()) << "the shipped Level_3";
  EXPECT_GT(FramesUntilInit(), 0);
}

TEST_F(GameLogicOpening, ALevelThatCannotBePlayedShowsThePopUpInsteadOfABoard) {
  // This text fails in the parser already, and unlike level 3 above, the number 987 ends with no
  // level to play.
  UseLevelText("{ not json", 987);
  OpenGameScene();
  Step(1, kDt);
  EXPECT_TRUE(logic().boardArray.empty());
  EXPECT_TRUE(log.Contains("level 987 cannot be played"));
  // Asserted first because the next line dereferences the dialog.
  ASSERT_NE(manager().GetDialog(DialogType::GeneralPopUpDlg), nullptr);
  EXPECT_TRUE(manager().GetDialog(DialogType::GeneralPopUpDlg)->isOpenning);
  // A playable level of one map opens its notice on frame 66, so 200 frames leave ample time for
  // one to appear by mistake.
  Step(200, kDt);
  EXPECT_FALSE(manager().GetDialog(DialogType::TargetNoticeDlg)->isOpenning) << "no level starts";
}

}  // namespace
}  // namespace game
