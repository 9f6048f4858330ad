// The win screen: the coins and scrolls of the win, the pieces flying into the totals after a
// tap, the way back to the castle, and the life line.
#include "levelui/GameWinDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScreenFixture.h"
#include "analytics/Recorder.h"
#include "castle/interface/WatchVideoPanel.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/loop/WallClock.h"
#include "progression/LifeManager.h"

namespace game {
namespace {

// Runs the win screen from its opening to the way back, with the coin record set as if the win had
// already been paid out. The screen works out the gain from the difference to the level's starting
// coins, shows the old total and, once it takes taps, counts that total up as the pieces land. The
// tests read the total from the text on screen and step frame by frame, so they check what a
// player sees and when. The order is fixed: Win opens the screen, UntilCollectable waits for it,
// and StartCollect begins the flight.
class GameWinDlgTest : public testing_support::LevelScreenFixture {
 protected:
  GameWinDlgTest() {
    tuning->OneCoinNum = 10;
    tuning->WinCoinFlyTime = 0.5f;
    tuning->WinScrollFlyTime = 0.5f;
    tuning->BankSaleMultiple = 2;
    OpenLevel(12);
  }

  GameWinDlg& win() const { return *GameWinDlg::Instance(); }
  // The win settled `coins` coins, and the screen opens.
  void Win(int coins) {
    logic().initCoinsNum = 1000;
    logic().initBankNum = 0;
    // The record already holds the new amount while initCoinsNum keeps the old one, so Win(125)
    // gives 1125 against 1000 and the screen has to show a gain of 125.
    record().coin = 1000 + coins;
    manager().ShowDialog(DialogType::GameWinDlg, {}, DialogType::None);
    Step(1, kDt);
  }
  // Steps until the screen takes taps.
  void UntilCollectable() { ASSERT_TRUE(StepUntil([&] { return win().isCanCollect; }, 200, kDt)); }
  // Reads the shown text and not the stored coins, which hold the final amount from the start. The
  // text must be a plain number, as stoll throws on anything else.
  int64_t Total() const { return std::stoll(win().coinNumTipText->text()); }
};

TEST_F(GameWinDlgTest, CoinsFlyInPiecesOfOneCoinNumAndTheTotalCountsUpToTheWin) {
  Win(125);
  EXPECT_EQ(win().getCoinNum, 125);
  EXPECT_EQ(win().coinNumText->text(), "125");
  // Twice the 125 coins won, by the BankSaleMultiple of 2 set in the constructor.
  EXPECT_EQ(win().CatText->text(), "250");
  EXPECT_EQ(Total(), 1000);
  UntilCollectable();
  win().StartCollect();
  std::vector<int64_t> gains;
  std::vector<float> landed;
  int64_t last = Total();
  float closedAt = -1.0f;
  // Each frame in which the total moved adds one gain and its time. The negative closedAt means
  // still open, and the limit of 400 frames ends the loop if the screen never closes.
  for (int frame = 0; frame < 400 && closedAt < 0.0f; ++frame) {
    Step(1, kDt);
    if (Total() != last) {
      gains.push_back(Total() - last);
      landed.push_back(engine::Time::time());
      last = Total();
    }
    if (!Showing(DialogType::GameWinDlg) || !win().isOpenning) closedAt = engine::Time::time();
  }
  // 125 coins in pieces of 10 make twelve full pieces and one of 5. Two pieces landing in one
  // frame would merge into a single gain and break this count.
  ASSERT_EQ(gains.size(), 13u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(gains[i], 10) << i;
  EXPECT_EQ(gains[12], 5);
  EXPECT_EQ(Total(), 1125);
  for (std::size_t i = 1; i < landed.size(); ++i) {
    // Landings are seen only at whole frames, so a gap may come out up to two frames longer than
    // the interval, but not shorter.
    EXPECT_GE(landed[i] - landed[i - 1], GameWinDlg::kCoinInterval - 1e-4f);
    EXPECT_LE(landed[i] - landed[i - 1], GameWinDlg::kCoinInterval + 2 * kDt);
  }
  // The last piece leaves WinCoinFlyTime before it lands; the way back starts 0.1 s after that.
  ASSERT_GT(closedAt, 0.0f);
  EXPECT_NEAR(closedAt - landed.back(), 0.1f, 3 * kDt);
}

TEST_F(GameWinDlgTest, WithoutCoinsTheWayBackStartsAfterTheFlightTimeFromTheTap) {
  Win(0);
  UntilCollectable();
  const float tapped = engine::Time::time();
  win().StartCollect();
  ASSERT_TRUE(StepUntil([&] { return !win().isOpenning; }, 200, kDt));
  // With no piece to wait for, the 0.5 s flight time still runs, followed by the same 0.1 s pause:
  // 0.6 s from the tap.
  EXPECT_NEAR(engine::Time::time() - tapped, 0.6f, 3 * kDt);
}

TEST_F(GameWinDlgTest, ATapBeforeOneSecondIsIgnoredAndTheBackKeyActsAsATap) {
  Win(30);
  Step(static_cast<int>(0.8f / kDt), kDt);
  win().StartCollect();
  // Waiting another second shows that the early tap was dropped and not kept for later, although
  // the screen has become ready meanwhile.
  Step(static_cast<int>(1.0f / kDt), kDt);
  EXPECT_EQ(Total(), 1000) << "too early: nothing flew";
  EXPECT_TRUE(win().isCanCollect);
  win().PressEsc(MessageDispatcherType::PressEsc, {});
  Step(static_cast<int>(1.0f / kDt), kDt);
  EXPECT_EQ(Total(), 1030);
}

// A second win of the session: the first collection switched the screen's animator off, and the
// next showing must still fade the screen in by itself, before any tap.
TEST_F(GameWinDlgTest, ASecondWinIsSeenFullyBeforeAnyTap) {
  // A missing group or a hidden screen counts as alpha 0, so a stale alpha of 1 on an inactive
  // screen cannot pass.
  const auto alpha = [&] {
    const auto* group = win().GetComponent<engine::CanvasGroup>();
    return group != nullptr && win().gameObject().activeInHierarchy() ? group->alpha() : 0.0f;
  };
  for (int showing = 1; showing <= 2; ++showing) {
    Win(20);
    Step(static_cast<int>(0.6f / kDt), kDt);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "showing " << showing;
    EXPECT_EQ(Total(), 1000) << "showing " << showing << ": nothing counted before the tap";
    UntilCollectable();
    win().StartCollect();
    // Waits until the screen is hidden and may open again, so the second round really is a new
    // showing.
    ASSERT_TRUE(StepUntil([&] { return win().isCanOpen && !win().gameObject().activeSelf(); }, 400, kDt));
  }
}

TEST_F(GameWinDlgTest, TheLifeLineShowsTheTimeToTheNextLife) {
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{4000, "01:06"}, {75, "01:15"}, {9, "00:09"}, {0, "Full"}, {-1, "Full"}, {360000, "100:00"}};
  // From one hour up the text is hours and minutes: 4000 s is 1 h 6 min 40 s, so "01:06". Below
  // that it is minutes and seconds, as 75 s gives "01:15". Zero and negative times read "Full",
  // and hours may take three digits.
  for (const auto& c : cases) EXPECT_EQ(LifeManager::TimerText(c.seconds), c.text) << c.seconds;

  record().life = 3;
  record().lifeConsumeTime = LifeManager::LocalSeconds() + 2200;  // 4,000 s to go
  Win(10);
  Step(1, kDt);
  EXPECT_EQ(win().LiftNum->text(), "3");
  EXPECT_EQ(win().LifeTime->text(), "01:06");
  // The stored time still lies ahead, so it is the count of five lives alone that turns the line
  // to "Full".
  record().life = 5;
  Step(1, kDt);
  EXPECT_EQ(win().LifeTime->text(), "Full");
}

TEST_F(GameWinDlgTest, ATournamentPlayShowsItsResultAndNoRewards) {
  // The mode is set before the screen opens. The 40 coins in the record then give no gain, and
  // since no result was submitted the score reads "+0" and the log says so.
  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  Win(40);
  EXPECT_EQ(win().getCoinNum, 0);
  EXPECT_TRUE(win().tournamentScoreText->gameObject().activeSelf());
  EXPECT_EQ(win().tournamentScoreText->text(), "+0");
  EXPECT_FALSE(win().btnParent->activeSelf());
  EXPECT_TRUE(log.Contains("Tournament win result was not submitted before GameWinDlg opened."));
}

TEST_F(GameWinDlgTest, WithNoVideoReadyTheVideoButtonsDoNothingAndSendNothing) {
  Win(125);
  UntilCollectable();
  EXPECT_FALSE(win().DoubleReward->gameObject().activeSelf()) << "the offer stays hidden";
  // Cleared just before the clicks, so whatever is recorded afterwards could only come from them.
  analytics::Recorder::Main().Clear();
  win().ClickDoubleReward();
  EXPECT_TRUE(win().isCanCollect);
  WatchVideoPanel& task = engine::GameObject::Create("Video").AddComponent<WatchVideoPanel>();
  task.WatchVideoBtnClicked();
  EXPECT_TRUE(analytics::Recorder::Main().Events().empty());
  // The gain is still 125 and not doubled to 250.
  EXPECT_EQ(win().getCoinNum, 125);
  EXPECT_EQ(log.CountContaining("[Ads]"), 0u);
}

}  // namespace
}  // namespace game
