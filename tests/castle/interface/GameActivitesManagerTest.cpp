// The timed activities: the manager's pass over its activities and the dialog messages, and the
// combo activity's start rule, start, countdown and end on an injected clock.
#include <gtest/gtest.h>

#include "core/text/LanguageConfig.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "castle/interface/ComboActivite.h"
#include "castle/interface/ComboDlg.h"
#include "castle/interface/GameActivitesManager.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/loop/WallClock.h"
#include "progression/LifeManager.h"
#include "support/BusRecorder.h"
#include "support/DialogScene.h"
#include "support/ScopedTuning.h"
#include "support/TextTables.h"

namespace {

using game::ActivitesType;
using game::DialogType;
using game::MessageDispatcherType;
using engine::WallClock;

// Says what it is asked and records what it is told.
class RecordingActivity : public game::GameActivitesBase {
 public:
  // Several activities can write to the same log, so it also shows the order of calls across them.
  explicit RecordingActivity(std::vector<std::string>& log) : log_(log) {}
  // Set by the tests alone: TurnOn and TurnOff are logged but leave this unchanged.
  bool running = false;
  bool due = false;

  bool IsRunning() override { return running; }
  void TurnOn() override { log_.push_back("TurnOn"); }
  void TurnOff() override { log_.push_back("TurnOff"); }
  // Leaves no entry, so regular updates do not disturb the expected log.
  void UpdateWhenRunning(float) override {}
  bool CheckIsTurnOn() override { return due; }
  bool CheckIsTurnOff() override { return false; }
  void OnDestroy() override { log_.push_back("OnDestroy"); }
  void Init() override { log_.push_back("Init"); }
  // Logs the dialog type as its enum number, which is what the expected texts contain.
  void WhenDlgOpen(DialogType type) override { log_.push_back("Open " + std::to_string(static_cast<int>(type))); }
  void WhenDlgRecover(DialogType type) override {
    log_.push_back("Recover " + std::to_string(static_cast<int>(type)));
  }

 private:
  std::vector<std::string>& log_;
};

// The wall clock and the tuning are fixed here, so the expected times can be worked out by hand.
// Stepping the engine moves its own time but not nowUnix.
class Activities : public testing_support::DialogScene {
 protected:
  Activities() {
    // nowUnix is read at every call, so a change to it would move the clock at once.
    WallClock::SetOverride([this] { return WallClock::TicksFromUnixSeconds(nowUnix); });
    game::UserDataManager::Reset();
    game::UserData record;
    record.level = 30;
    game::UserDataManager::Instance().SetUserData(record);
    engine::GameObject& loop = engine::GameObject::Create("InitGame");
    loop.AddComponent<game::UpdateManager>();
    // Keeps the object with the UpdateManager alive if a scene is loaded.
    engine::Object::DontDestroyOnLoad(&loop);
    // The expectations below rest on these values: combos from level 20, a cool-down of 3600 s and
    // a length of 600 s.
    tuning->ComboActiveLevel = 20;
    tuning->ComboCDTime = 3600;
    tuning->ComboTime = 600;
    // Starts above zero, so the later checks for 0 show that starting or ending a combo really
    // resets it.
    game::GlobalVariables::SetComboNum(3);
    manager().DestroyDialog(DialogType::ComboDlg);
    game::ComboDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::ComboDlg);
  }
  ~Activities() override {
    game::UserDataManager::Reset();
    // The override captures this fixture, so it must be removed before the fixture is gone.
    WallClock::SetOverride({});
  }
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  // The record's combo start is kept on this scale, so tests derive start times from it and not
  // from nowUnix.
  static int64_t Now() { return game::LifeManager::LocalSeconds(); }
  RecordingActivity& Add(ActivitesType type) {
    auto activity = std::make_unique<RecordingActivity>(told);
    // Taken before the pointer is moved into the map. The object itself stays where it is, so the
    // reference holds until that map entry is replaced or removed.
    RecordingActivity& added = *activity;
    activities.AllGameActivies[type] = std::move(activity);
    return added;
  }

  int64_t nowUnix = 1'800'000'000;
  testing_support::ScopedTuning tuning;
  game::GameActivitesManager activities;
  std::vector<std::string> told;
};

TEST_F(Activities, TheManagerForwardsDialogMessagesUntilDestroyed) {
  Add(ActivitesType::Combo);
  Add(ActivitesType::Sale);
  activities.Init();
  EXPECT_EQ(told, (std::vector<std::string>{"Init", "Init"}));
  told.clear();
  game::MessageDispatcher::Instance().SendMessage(MessageDispatcherType::OpenDlg, DialogType::ShopDlg);
  game::MessageDispatcher::Instance().SendMessage(MessageDispatcherType::RecoverDlg, DialogType::ComboDlg);
  // 6 and 40 are the enum numbers of ShopDlg and ComboDlg. Each message appears twice because both
  // activities receive it.
  EXPECT_EQ(told, (std::vector<std::string>{"Open 6", "Open 6", "Recover 40", "Recover 40"}));
  told.clear();
  activities.Destroy();
  // Sent after Destroy, so an activity that was still being told would add an Open entry to the
  // log.
  game::MessageDispatcher::Instance().SendMessage(MessageDispatcherType::OpenDlg, DialogType::ShopDlg);
  EXPECT_EQ(told, (std::vector<std::string>{"OnDestroy", "OnDestroy"}));
}

// One activity for each reason to act or not: not due, due but already running, and due while
// idle. Only the last may add a TurnOn.
TEST_F(Activities, EachSecondOnlyDueActivitiesThatDoNotRunAreStarted) {
  RecordingActivity& idle = Add(ActivitesType::KittyBank);
  RecordingActivity& running = Add(ActivitesType::Sale);
  RecordingActivity& due = Add(ActivitesType::Combo);
  idle.due = false;
  running.running = true;
  running.due = true;
  due.due = true;
  activities.UpdateByOneSecond();
  EXPECT_EQ(told, std::vector<std::string>{"TurnOn"});
}

TEST_F(Activities, AskingAboutAKindWithoutActivityAnswersFalseAndSaysSo) {
  Add(ActivitesType::Combo).running = true;
  EXPECT_TRUE(activities.GetActivitesIsRunning(ActivitesType::Combo));
  EXPECT_FALSE(activities.GetActivitesIsRunning(ActivitesType::DailyBonues));
  // 2 is the enum number of DailyBonues. The lookup reports the gap in the log and does not create
  // an entry or fail.
  EXPECT_TRUE(log.Contains("GameActivitesManager: no activity of kind 2"));
}

struct DueCase {
  const char* name;
  int32_t showNum;
  int32_t level;
  // Seconds between the last combo start and now.
  int64_t sinceStart;
  bool due;
};

// GoogleTest finds this overload by argument lookup and prints the row's name; otherwise it would
// dump the struct's bytes.
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class ComboDue : public Activities, public testing::WithParamInterface<DueCase> {};

TEST_P(ComboDue, FollowsTheLevelAndTheCoolDown) {
  record().level = GetParam().level;
  record().ComboShowNum = GetParam().showNum;
  // Turns the row's age into a start time: 3601 puts the last start 3601 seconds before the fixed
  // clock.
  record().ComboStartTM = Now() - GetParam().sinceStart;
  game::ComboActivite combo;
  EXPECT_EQ(combo.CheckIsTurnOn(), GetParam().due);
}

// With a show count of 0 only the level matters, so a combo is due even 0 s after the stored
// start. Later ones need more than the cool-down: 3600 s is too early and 3601 s is enough. A
// negative count is never due, even where level and time would fit.
const DueCase kDueCases[] = {
    {"FirstBelowTheLevel", 0, 19, 0, false},
    {"FirstAtTheLevel", 0, 20, 0, true},
    {"NegativeShowCount", -1, 30, 99999, false},
    {"LaterWithinTheCoolDown", 1, 30, 3600, false},
    {"LaterAfterTheCoolDown", 3, 30, 3601, true},
    {"LaterBelowTheLevel", 1, 19, 99999, false},
};

INSTANTIATE_TEST_SUITE_P(ComboActivite, ComboDue, testing::ValuesIn(kDueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Activities, TurningTheComboOnStartsItAndOpensItsDialogASecondLater) {
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::ComboStart});
  record().ComboShowNum = 2;
  game::ComboActivite combo;
  combo.TurnOn();
  // The message, the counters and the record all change within TurnOn; only the dialog comes
  // later.
  EXPECT_EQ(bus.Count(MessageDispatcherType::ComboStart), 1);
  EXPECT_EQ(game::GlobalVariables::ComboNum(), 0);
  EXPECT_EQ(record().ComboShowNum, 3);
  EXPECT_EQ(record().ComboStartTM, Now());
  EXPECT_EQ(record().ComboTM, 600);
  EXPECT_TRUE(game::UserDataManager::Instance().GetIsComboing());
  EXPECT_TRUE(combo.IsRunning());
  // At about 60 steps a second, 55 steps fall just short of the second and the 10 that follow pass
  // it.
  Step(55);
  EXPECT_FALSE(dialog(DialogType::ComboDlg).isOpenning);
  Step(10);
  EXPECT_TRUE(dialog(DialogType::ComboDlg).isOpenning);
}

TEST_F(Activities, AComboWithTimeLeftEndsWhenItRunsOut) {
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::ComboFinish});
  game::UserDataManager::Instance().SetIsComboing(true);
  // 598 of 600 seconds are over, so 2 are left. The wall clock stands still, so it is the stepped
  // time that uses them up.
  record().ComboStartTM = Now() - 598;
  record().ComboTM = 600;
  game::ComboActivite combo;
  combo.Init();
  EXPECT_FALSE(combo.CheckIsTurnOff());
  Step(100);
  EXPECT_TRUE(combo.IsRunning()) << "about 1.7 s of 2 s gone";
  // Brings the total to 140 steps, about 2.3 s, which is past the end.
  Step(40);
  EXPECT_FALSE(combo.IsRunning());
  // -1 stands for no combo time, as opposed to a countdown that has reached 0.
  EXPECT_EQ(record().ComboTM, -1);
  EXPECT_EQ(game::GlobalVariables::ComboNum(), 0);
  EXPECT_EQ(bus.Count(MessageDispatcherType::ComboFinish), 1);
}

TEST_F(Activities, AComboThatEndedWhileTheGameWasClosedIsLeftToTheCastlesCountdown) {
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::ComboFinish});
  game::UserDataManager::Instance().SetIsComboing(true);
  // The combo ran out 100 seconds ago. CheckIsTurnOff says so, but neither Init nor two seconds of
  // steps ends it or sends ComboFinish.
  record().ComboStartTM = Now() - 700;
  record().ComboTM = 600;
  game::ComboActivite combo;
  combo.Init();
  EXPECT_TRUE(combo.CheckIsTurnOff());
  Step(120);
  EXPECT_TRUE(combo.IsRunning());
  EXPECT_EQ(bus.Count(MessageDispatcherType::ComboFinish), 0);
}

TEST_F(Activities, TheComboDialogClosesOnTheFirstReleaseAnywhere) {
  testing_support::ScopedTextTables texts("");
  game::UserDataManager::Instance().SetIsComboing(true);
  // Starting now leaves the full 600 seconds, which the dialog shows as 10:00.
  record().ComboStartTM = Now();
  record().ComboTM = 600;
  ShowSettled(DialogType::ComboDlg, true);
  ASSERT_TRUE(dialog(DialogType::ComboDlg).isOpenning);
  auto* combo = game::ComboDlg::Instance();
  ASSERT_NE(combo, nullptr);
  // The time left in the Persian text's own digits.
  EXPECT_NE(combo->timeText->text().find(game::LanguageConfig::PersianDigits("10:00")), std::string::npos)
      << combo->timeText->text();
  // A press and a release far from any button.
  engine::Input::InjectPointer({5, 5}, engine::PointerState::Down);
  // The step lets the press be handled in a frame of its own, which proves that pressing alone
  // does not close the dialog.
  Step();
  EXPECT_TRUE(dialog(DialogType::ComboDlg).isOpenning);
  engine::Input::InjectPointer({5, 5}, engine::PointerState::Up);
  Step();
  SettleAnimations();
  EXPECT_FALSE(dialog(DialogType::ComboDlg).isOpenning);
}

}  // namespace
