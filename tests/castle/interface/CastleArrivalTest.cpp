// The castle's arrival sequence on virtual time with scripted check answers: the order of the
// checks, both masks frame by frame, the bank collection's deferral, the booster pop-ups, a
// refused opener, the close-all watcher and the button slides.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle/interface/CastleSceneManager.h"
#include "castle/interface/Tutorial3.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/loop/WallClock.h"
#include "engine/ui/Button.h"
#include "castle/interface/Tutorial1.h"
#include "levelui/TutorialManager.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using game::DialogType;
using game::GlobalVariables;

// What each scripted check answers and the calls in the order they came, each with the masks
// as they stood ("+" up, "-" down: castle mask, then dialog mask).
struct Script {
  // A check without an entry answers false, so a test scripts only what should be due. The answers
  // are functions because some also act, such as asking for a dialog or setting the bank delay.
  std::map<std::string, std::function<bool()>> answers;
  std::vector<std::string> calls;
  // Runs in parallel with calls: entry i is the game time of call i, which lets a test measure how
  // long a check was held back.
  std::vector<float> callTimes;

  // The call is noted before the answer runs, so a check is listed even if its answer opens
  // something. Using find avoids adding an empty function for an unscripted name, which would
  // throw when called.
  bool Ask(const std::string& name) {
    calls.push_back(name);
    callTimes.push_back(engine::Time::time());
    const auto found = answers.find(name);
    return found != answers.end() && found->second();
  }
};

// AddComponent creates the scripted classes without arguments, so they reach the running test's
// script through this pointer. It is set only while a CastleArrival fixture is alive, and the
// overrides use it without a test for null.
Script* script = nullptr;

// Replaces the single checks by scripted ones and leaves the sequence that calls them as it is, so
// the tests see its real order and timing.
class ScriptedCastle : public game::CastleSceneUIManager {
 public:
  void CheckBankActive() override { script->Ask("CheckBankActive"); }
  bool CheckBankCollectCoin() override { return script->Ask("CheckBankCollectCoin"); }
  bool CheckShowBank() override { return script->Ask("CheckShowBank"); }
  bool CheckShowCombo() override { return script->Ask("CheckShowCombo"); }
  bool CheckShowSaleDlg() override { return script->Ask("CheckShowSaleDlg"); }
  bool CheckShowAnnouncement() override { return script->Ask("CheckShowAnnouncement"); }
  bool IsTournamentActive() override { return script->Ask("IsTournamentActive"); }
  void ScheduleLuckyDrawAndTournamentBannerAsync() override { script->Ask("Banners"); }
};

// The daily bonus check belongs to the scene manager and not to the castle UI, so it needs a
// subclass of its own to write into the same list of calls.
class ScriptedScene : public game::CastleSceneManager {
 public:
  bool ShowDailyBonus() override { return script->Ask("ShowDailyBonus"); }
};


// Not the opposite of MasksDown: with one mask up and the other down both functions return false,
// so a mismatch fails whichever is expected.
bool MasksUp() { return GlobalVariables::IsMaskCastleUI && GlobalVariables::IsMaskDialog; }
bool MasksDown() { return !GlobalVariables::IsMaskCastleUI && !GlobalVariables::IsMaskDialog; }

// Prepares the record and the objects that outlive a scene, but does not enter the castle. A test
// can therefore still change the record, the flags and the scripted answers before it calls
// EnterCastle and the first Step runs the arrival.
class CastleArrival : public testing_support::DialogScene {
 protected:
  CastleArrival() {
    script = &checks;
    game::UserDataManager::Reset();
    game::UserDataManager& records = game::UserDataManager::Instance();
    game::UserData start;
    start.level = 5;
    // Past the tutorials, so none gets in the way of the sequence; the tests about tutorials set a
    // lower value.
    start.tutorialProgress = 8;
    start.coin = 1200;
    start.scrollNum = 3;
    start.life = 5;
    records.SetUserData(start);
    records.InitDesEncrypt({});
    engine::GameObject& loop = engine::GameObject::Create("InitGame");
    loop.AddComponent<game::UpdateManager>();
    // EnterCastle loads a new scene, which would destroy the update loop. The tutorial manager is
    // kept for the same reason.
    engine::Object::DontDestroyOnLoad(&loop);
    engine::GameObject& tutorials = engine::GameObject::Create("TutorialManager");
    tutorials.AddComponent<game::TutorialManager>();
    game::Tutorial1::RegisterPrefab();
    engine::Object::DontDestroyOnLoad(&tutorials);
  }
  ~CastleArrival() override {
    // The script is a member of this fixture, so the pointer would dangle once the fixture is
    // gone.
    script = nullptr;
    game::UserDataManager::Reset();
  }

  // The castle scene with its twelve slidable buttons, each with the point it slides out to.
  void EnterCastle() {
    engine::SceneManager::RegisterScene("CastleScene", [this](engine::Scene&) { Build(); });
    engine::SceneManager::LoadScene("CastleScene");
  }

  void Build() {
    engine::GameObject& go = engine::GameObject::Create("CastleSceneUI");
    // Kept inactive while the fields are filled, so that the castle's start-up does not run before
    // its buttons and mask exist. Activating it further down lets it start.
    go.SetActive(false);
    castle = &go.AddComponent<ScriptedCastle>();
    // Each button carries a child named EndPos that holds the point it slides out to. The child is
    // placed after the button, because it moves along with its parent.
    const auto button = [&](const char* name, engine::Vector3 at, engine::Vector3 out) -> engine::Button& {
      engine::GameObject& b = engine::GameObject::Create(name, &go.transform());
      b.transform().SetPosition(at);
      engine::GameObject::Create("EndPos", &b.transform()).transform().SetPosition(out);
      return b.AddComponent<engine::Button>();
    };
    castle->lifeBtn = &button("lifeBtn", {-3, 8, 0}, {-3, 11, 0});
    castle->glodBtn = &button("glodBtn", {0, 8, 0}, {0, 11, 0});
    castle->scrollBtn = &button("scrollBtn", {2, 8, 0}, {2, 11, 0});
    castle->settingBtn = &button("settingBtn", {4, 8, 0}, {4, 11, 0});
    castle->inboxBtn = &button("inboxBtn", {3, -8, 0}, {3, -12, 0});
    castle->taskBtn = &button("taskBtn", {-3, -8, 0}, {-3, -12, 0});
    castle->enterGameBtn = &button("enterGameBtn", {0, -8, 0}, {0, -12, 0});
    // This field holds an object and not a button. It goes through the same helper to get its
    // EndPos, and only the object is kept.
    castle->LeftGrid = &button("LeftGrid", {-4, 0, 0}, {-8, 0, 0}).gameObject();
    castle->BankBtn = &button("BankBtn", {4, 2, 0}, {8, 2, 0});
    castle->profileButton = &button("profileButton", {-4, 6, 0}, {-4, 10, 0});
    castle->GlobalChatBtn = &button("GlobalChatBtn", {4, -2, 0}, {8, -2, 0});
    castle->eventButton = &button("eventButton", {4, 6, 0}, {4, 10, 0});
    mask = &engine::GameObject::Create("Mask", &go.transform());
    mask->SetActive(false);
    castle->Mask = mask;
    go.SetActive(true);
    // Created last, so the castle UI is complete and active before the scene manager starts.
    scene = &engine::GameObject::Create("CastleSceneManager").AddComponent<ScriptedScene>();
  }

  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }

  // Steps frame by frame, noting whether both masks were down after each.
  std::vector<bool> MasksDownPerFrame(int frames) {
    // Entry i is the state after i + 1 steps, so the first entry already lies one frame after the
    // call.
    std::vector<bool> down;
    for (int i = 0; i < frames; ++i) {
      Step();
      down.push_back(MasksDown());
    }
    return down;
  }

  testing_support::ScopedDataDir dataDir;
  Script checks;
  // These pointers stay null until the scene has been built, so they can be used only after
  // EnterCastle.
  ScriptedCastle* castle = nullptr;
  ScriptedScene* scene = nullptr;
  engine::GameObject* mask = nullptr;
};

TEST_F(CastleArrival, WithNothingDueEveryCheckRunsInOrderAndBothMasksAreDownInTheSameFrame) {
  EnterCastle();
  Step();
  // The two bank checks that follow a collection and the tournament check are absent: the record
  // has no running bank and no return to the tournament is pending.
  const std::vector<std::string> order = {"CheckBankActive", "CheckShowAnnouncement", "CheckShowCombo",
                                          "CheckShowSaleDlg", "ShowDailyBonus", "Banners"};
  EXPECT_EQ(checks.calls, order);
  EXPECT_TRUE(MasksDown());
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_TRUE(castle->isInitBtnPositionInfo);
  // Past the tutorials: none shows.
  EXPECT_EQ(game::TutorialManager::Instance()->ShownTutorial(), nullptr);
}

TEST_F(CastleArrival, OffersDueAllRunAndTheMasksStayUpUntilTheirOpenerLowersThem) {
  // Each due offer asks for its dialog after 1 s, as the offer checks do.
  const auto offer = [](DialogType type) {
    // The type is captured by value because this function runs long after offer has returned. It
    // asks for a dialog in one second and answers true at once, so the check counts as due while
    // nothing is open yet.
    return [type] {
      game::DialogManagerTemp::Instance()->OpenComboDlg(1.0f, type, DialogType::None);
      return true;
    };
  };
  checks.answers["CheckShowCombo"] = offer(DialogType::ComboDlg);
  // Due, but it opens nothing itself, so only the combo dialog's opener is left to lower the
  // masks.
  checks.answers["ShowDailyBonus"] = [] { return true; };
  EnterCastle();
  Step();
  const std::vector<std::string> order = {"CheckBankActive", "CheckShowAnnouncement", "CheckShowCombo",
                                          "CheckShowSaleDlg", "ShowDailyBonus", "Banners"};
  EXPECT_EQ(checks.calls, order);
  EXPECT_TRUE(MasksUp());
  EXPECT_TRUE(mask->activeSelf());
  // Down exactly when the combo dialog opens, 1 s after the arrival, and not before.
  const std::vector<bool> down = MasksDownPerFrame(90);
  // If the masks never came down, this would be 90, the size of the list, and the time below about
  // 1.5 s, which fails.
  const auto first = std::find(down.begin(), down.end(), true) - down.begin();
  // The index counts from 0, so one is added to get the frames elapsed: index 59 is 60 frames, or
  // 1 s.
  EXPECT_NEAR(static_cast<float>(first + 1) * kFrameTime, 1.0f, 2.5f * kFrameTime);
  EXPECT_TRUE(std::all_of(down.begin() + first, down.end(), [](bool d) { return d; }));
  EXPECT_TRUE(dialog(DialogType::ComboDlg).isOpenning);
}

TEST_F(CastleArrival, ABankCollectionDefersTheRestByItsDelayThenTheComboComesBeforeTheBankDialog) {
  // A running bank is what brings the collection check into the sequence.
  record().isBanking = true;
  checks.answers["CheckBankCollectCoin"] = [this] {
    // Set inside the answer, because the sequence needs the delay as soon as the check has
    // returned true.
    castle->BankCollectDelay = 2.02f;
    return true;
  };
  EnterCastle();
  Step();
  const float arrival = engine::Time::time();
  // The list ends with the collection: the combo and what follows it are held back, and the masks
  // stay up meanwhile.
  const std::vector<std::string> before = {"CheckBankActive", "CheckShowAnnouncement", "CheckBankCollectCoin"};
  EXPECT_EQ(checks.calls, before);
  EXPECT_TRUE(MasksUp());

  // Stops at the first frame that brings a new call. 300 frames are 5 s, ample for a delay of
  // about 2 s.
  ASSERT_TRUE(StepUntil([&] { return checks.calls.size() > before.size(); }, 300));
  // The whole remainder is present in the frame of its first call, so the held-back checks run
  // together and not one per frame.
  const std::vector<std::string> after = {"CheckBankActive", "CheckShowAnnouncement", "CheckBankCollectCoin",
                                          "CheckShowCombo",  "CheckShowBank",         "CheckShowSaleDlg",
                                          "ShowDailyBonus",  "Banners"};
  EXPECT_EQ(checks.calls, after);
  // Index 3 is CheckShowCombo, the first check after the wait. Waits end on a frame, hence the
  // tolerance of two frames.
  EXPECT_NEAR(checks.callTimes[3] - arrival, 2.02f, 2.0f * kFrameTime);
  // The delay is used up, so it cannot hold back a later arrival.
  EXPECT_FLOAT_EQ(castle->BankCollectDelay, 0.0f);
  EXPECT_TRUE(MasksDown());
}

TEST_F(CastleArrival, AnAnnouncementSkipsTheOffersAndTheBanners) {
  // A shown announcement ends the sequence: the offers, the daily bonus and the banners are not
  // even asked.
  checks.answers["CheckShowAnnouncement"] = [] { return true; };
  EnterCastle();
  Step();
  const std::vector<std::string> order = {"CheckBankActive", "CheckShowAnnouncement"};
  EXPECT_EQ(checks.calls, order);
}

TEST_F(CastleArrival, ARefusedTournamentOpenerCountsForNothingAndLeavesBothMasksDown) {
  // Offline: the tournament opener answers with the lost-network notice.
  GlobalVariables::OpenTournamentDlgOnCastleArrival = true;
  checks.answers["IsTournamentActive"] = [] { return true; };
  EnterCastle();
  Step();
  // The request is spent even though the opener refused, so the next arrival does not try again.
  EXPECT_FALSE(GlobalVariables::OpenTournamentDlgOnCastleArrival);
  EXPECT_TRUE(dialog(DialogType::LostNetworkDlg).isOpenning);
  // The pending request adds IsTournamentActive near the front. Because the refused opener does
  // not count as a dialog shown, the other checks follow as if nothing had been due.
  const std::vector<std::string> order = {"CheckBankActive", "IsTournamentActive", "CheckShowAnnouncement",
                                          "CheckShowCombo",  "CheckShowSaleDlg",   "ShowDailyBonus",
                                          "Banners"};
  EXPECT_EQ(checks.calls, order);
  EXPECT_TRUE(MasksDown());
  // Two more seconds, so that an opener still waiting on a delay would be noticed if it raised a
  // mask.
  const std::vector<bool> down = MasksDownPerFrame(120);
  EXPECT_TRUE(std::all_of(down.begin(), down.end(), [](bool d) { return d; }));
}

TEST_F(CastleArrival, ARefusedBankOpenerAfterACollectionLeavesBothMasksDown) {
  record().isBanking = true;
  checks.answers["CheckBankCollectCoin"] = [this] {
    castle->BankCollectDelay = 0.5f;
    return true;
  };
  // The check answers true and asks for the bank after 0.1 s, but the opener refuses. The masks
  // must not wait for a dialog that never comes.
  checks.answers["CheckShowBank"] = [] {
    game::DialogManagerTemp::Instance()->OpenBankDlg(0.1f, false, DialogType::None);
    return true;
  };
  EnterCastle();
  Step();
  // Three calls come before the wait, as in the collection test above, so a fourth means that the
  // held-back part has run.
  ASSERT_TRUE(StepUntil([&] { return checks.calls.size() > 3; }, 120));
  // The arrival's own offer says nothing when it cannot open: no pop-up on every arrival.
  EXPECT_FALSE(dialog(DialogType::LostNetworkDlg).isOpenning);
  EXPECT_FALSE(dialog(DialogType::GeneralPopUpDlg).isOpenning);
  EXPECT_TRUE(MasksDown());
}

TEST_F(CastleArrival, ThePendingTournamentReturnIsDroppedWhenTheTournamentHasEnded) {
  // IsTournamentActive has no scripted answer here and so returns false, which stands for a
  // tournament that is over.
  GlobalVariables::OpenTournamentDlgOnCastleArrival = true;
  EnterCastle();
  Step();
  EXPECT_FALSE(GlobalVariables::OpenTournamentDlgOnCastleArrival);
  EXPECT_EQ(checks.calls.back(), "Banners");
  EXPECT_TRUE(MasksDown());
}

// Progress 20 with no unlock flags: one pop-up an arrival, the later boosters not passed.
struct BoosterArrival {
  // The flags that the arrival wrote, whatever the value, taken from the record's change set. They
  // show how far it went through the boosters.
  std::vector<std::string> passed;
  // The flags that are true afterwards. They add up from one arrival to the next, and a flag can
  // be written and still be false.
  std::vector<std::string> setAfter;
  bool popUp;
};

TEST_F(CastleArrival, AtProgress20TheBoosterPopUpsComeOneAnArrivalAreaBombSpoonHammerThenNone) {
  record().level = 20;
  EnterCastle();
  Step();
  game::DialogManagerTemp::Instance()->CloseAllDialogs();
  // In the same order as the values from flags(), because the two are compared index by index.
  const std::vector<std::string> unlockNames = {"UnlockAreaBomb", "UnlockColorBomb", "UnlockDoubleBee",
                                                "UnlockSpoon",    "UnlockHammar",    "UnlockGlove"};
  const auto flags = [] {
    const game::UserData& r = record();
    return std::vector<bool>{r.UnlockAreaBomb, r.UnlockColorBomb, r.UnlockDoubleBee,
                             r.UnlockSpoon,    r.UnlockHammar,    r.UnlockGlove};
  };
  // The first arrival ran at the scene's start; the record's change set tells which were passed.
  const std::vector<BoosterArrival> arrivals = {
      {{"UnlockAreaBomb"}, {"UnlockAreaBomb"}, true},
      {{"UnlockAreaBomb", "UnlockColorBomb", "UnlockDoubleBee", "UnlockSpoon"}, {"UnlockAreaBomb", "UnlockSpoon"}, true},
      {{"UnlockAreaBomb", "UnlockColorBomb", "UnlockDoubleBee", "UnlockSpoon", "UnlockHammar"},
       {"UnlockAreaBomb", "UnlockSpoon", "UnlockHammar"},
       true},
      {unlockNames, {"UnlockAreaBomb", "UnlockSpoon", "UnlockHammar"}, false},
  };
  // Arrival 1 happened on entering; go back to before it.
  record().UnlockAreaBomb = false;
  for (std::size_t n = 0; n < arrivals.size(); ++n) {
    SCOPED_TRACE("arrival " + std::to_string(n + 1));
    // The change set then holds only what this arrival writes, and not the test's own edits or the
    // arrival before.
    game::UserDataManager::Instance().ClearChanges();
    castle->ShowUI();
    const std::set<std::string> changes = game::UserDataManager::Instance().GetChanges();
    std::vector<std::string> passed;
    for (const std::string& name : unlockNames) {
      if (changes.count(name) != 0) passed.push_back(name);
    }
    EXPECT_EQ(passed, arrivals[n].passed);
    const std::vector<bool> now = flags();
    for (std::size_t k = 0; k < unlockNames.size(); ++k) {
      // In the second arrival UnlockColorBomb is among the written flags but not in setAfter, so
      // false is expected, while true is expected for UnlockSpoon.
      const bool expected = std::find(arrivals[n].setAfter.begin(), arrivals[n].setAfter.end(), unlockNames[k]) !=
                            arrivals[n].setAfter.end();
      EXPECT_EQ(now[k], expected) << unlockNames[k];
    }
    EXPECT_EQ(dialog(DialogType::GetRewardDlg).isOpenning, arrivals[n].popUp);
    // The pop-up's opener lowered them; with none due the sequence did.
    EXPECT_TRUE(MasksDown());
    // The pop-up has to finish opening before it is closed, and finish closing before the next
    // arrival, or its open state would carry over into the next check.
    SettleAnimations();
    game::DialogManagerTemp::Instance()->CloseAllDialogs();
    SettleAnimations();
  }
}

TEST_F(CastleArrival, TheCastleTutorialFollowsTheArrivalAfterTheFirstWin) {
  record().level = 2;
  record().tutorialProgress = 3;
  EnterCastle();
  Step();
  // The last check has already run, so the tutorial comes after the whole sequence and not in the
  // middle of it.
  EXPECT_EQ(checks.calls.back(), "Banners");
  const engine::GameObject* shown = game::TutorialManager::Instance()->ShownTutorial();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "1");
  EXPECT_TRUE(GlobalVariables::ShowingTutorial);
}

TEST_F(CastleArrival, APlayerWhoLeftBeforeThePressAndHoldPointerGetsItOnTheNextArrival) {
  // The fixture registers only the prefab of the first tutorial, so the one expected here has to
  // be added before the arrival.
  game::Tutorial3::RegisterPrefab();
  record().level = 10;
  // One short of the 8 that the fixture uses for a player past the tutorials, so a single tutorial
  // is still owed.
  record().tutorialProgress = 7;
  EnterCastle();
  Step();
  const engine::GameObject* shown = game::TutorialManager::Instance()->ShownTutorial();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "3");
}

// --- Slides ---

class CastleSlides : public CastleArrival {
 protected:
  // Goes through a whole arrival and closes what it opened, so each slide test starts with the
  // buttons at rest and no dialog in the way.
  CastleSlides() {
    EnterCastle();
    Step();
    game::DialogManagerTemp::Instance()->CloseAllDialogs();
    Settle();
  }
  // 30 frames are half a second, enough for a slide to finish.
  static void Settle() { Step(30); }
  engine::Transform& T(const engine::Component* c) const { return c->transform(); }
  bool AtEnd(const engine::Transform& t) const {
    // A squared distance below 1e-6 means within 0.001 units, and it saves a square root.
    return (t.position() - castle->GetBtnEndPosition(t)).sqrMagnitude() < 1e-6f;
  }
  bool AtRest(const engine::Transform& t) const {
    return (t.position() - castle->GetBtnStartPosition(t)).sqrMagnitude() < 1e-6f;
  }
  // OutNames returns names in this order, so the expected lists in the tests must follow it and
  // not the order in which the buttons move.
  std::vector<engine::Transform*> All() const {
    return {&T(castle->lifeBtn.get()),       &T(castle->glodBtn.get()),  &T(castle->scrollBtn.get()),
            &T(castle->settingBtn.get()),    &T(castle->inboxBtn.get()), &T(castle->taskBtn.get()),
            &T(castle->enterGameBtn.get()),  &castle->LeftGrid->transform(), &T(castle->BankBtn.get()),
            &T(castle->profileButton.get()), &T(castle->GlobalChatBtn.get()), &T(castle->eventButton.get())};
  }
  std::vector<std::string> OutNames() const {
    std::vector<std::string> out;
    for (engine::Transform* t : All()) {
      if (AtEnd(*t)) out.push_back(t->gameObject().name());
    }
    return out;
  }
};

TEST_F(CastleSlides, HidingWindsUpAwayFromTheTargetThenArrivesWithTheButtonsOffOnTheWay) {
  engine::Transform& play = T(castle->enterGameBtn.get());
  castle->HideBtn(play);
  // Switched off as soon as the slide begins, so the button cannot be pressed while it moves.
  EXPECT_FALSE(castle->enterGameBtn->enabled());
  // The button rests at y -8 and leaves for y -12. The highest point on the way is kept, because
  // after the slide nothing shows that it first went up.
  float highest = play.position().y;
  for (int i = 0; i < 17; ++i) {
    Step();
    highest = std::max(highest, play.position().y);
  }
  // The play button goes down; on the way it first rises a little above its rest place.
  EXPECT_GT(highest, -8.0f + 0.05f);
  EXPECT_LT(highest, -8.0f + 0.5f);
  Settle();
  EXPECT_TRUE(AtEnd(play));
  EXPECT_TRUE(castle->enterGameBtn->enabled());
}

TEST_F(CastleSlides, ShowingOvershootsTheRestPlaceThenSettlesOnIt) {
  engine::Transform& life = T(castle->lifeBtn.get());
  castle->HideBtn(life);
  // The button must be fully out before it is shown again, so that the lowest point belongs to the
  // way back only.
  Settle();
  castle->ShowBtn(life);
  EXPECT_FALSE(castle->lifeBtn->enabled());
  // The way leads down from y 11 to y 8, so going too far shows as a value below 8.
  float lowest = life.position().y;
  for (int i = 0; i < 19; ++i) {
    Step();
    lowest = std::min(lowest, life.position().y);
  }
  // From above the screen down past its rest place at y 8.
  EXPECT_LT(lowest, 8.0f - 0.05f);
  EXPECT_GT(lowest, 8.0f - 0.5f);
  Settle();
  EXPECT_TRUE(AtRest(life));
  EXPECT_TRUE(castle->lifeBtn->enabled());
}

TEST_F(CastleSlides, ASlideToWhereTheButtonIsAlreadyDoesNothing) {
  engine::Transform& gold = T(castle->glodBtn.get());
  // The button is at rest already. A slide would switch it off at once, so finding it enabled
  // without a Step shows that none began.
  castle->ShowBtn(gold);
  EXPECT_TRUE(castle->glodBtn->enabled());
  castle->HideBtn(gold);
  Settle();
  castle->HideBtn(gold);
  EXPECT_TRUE(castle->glodBtn->enabled());
  EXPECT_TRUE(AtEnd(gold));
  // The castle's own transform is not one of the slidable buttons, so it has no stored start and
  // gives the zero vector.
  EXPECT_EQ(castle->GetBtnStartPosition(castle->transform()), engine::Vector3{});
}

TEST_F(CastleSlides, TheGroupsSlideTheirButtons) {
  castle->HideTaskAndEnterGameBtn();
  Settle();
  // The group reaches beyond the two buttons in its name. The inbox is not part of it, although it
  // sits at the same height as the task button.
  const std::vector<std::string> bottom = {"taskBtn", "enterGameBtn", "LeftGrid", "BankBtn", "GlobalChatBtn",
                                           "eventButton"};
  EXPECT_EQ(OutNames(), bottom);
  // Some buttons are already out; they stay there while the others join them.
  castle->HideAllBtn();
  Settle();
  EXPECT_EQ(OutNames().size(), 12u);
  castle->ShowAllBtn();
  Settle();
  // The event button stays hidden while no event runs; the inbox comes back with the rest.
  EXPECT_FALSE(castle->eventButton->gameObject().activeSelf());
  for (engine::Transform* t : All()) {
    if (t->gameObject().name() != "eventButton") EXPECT_TRUE(AtRest(*t)) << t->gameObject().name();
  }
}

TEST_F(CastleSlides, TheCloseAllWatcherBringsTheButtonsBackAfter02SecondsOfCalmOnce) {
  castle->HideAllBtn();
  Settle();
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::CloseAllDialogs, {});
  // Sent a second time while the watcher is already running.
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::CloseAllDialogs, {});
  EXPECT_TRUE(castle->isChecking);
  Step(12);  // 0.2 s
  EXPECT_TRUE(AtEnd(T(castle->lifeBtn.get())));
  // The first small movement away from the end point is enough. It must come within ten frames
  // after the 0.2 s, and the watcher is finished by then.
  ASSERT_TRUE(StepUntil([&] { return !AtEnd(T(castle->lifeBtn.get())); }, 10));
  EXPECT_FALSE(castle->isChecking);
  Settle();
  EXPECT_TRUE(AtRest(T(castle->lifeBtn.get())));
  EXPECT_TRUE(AtRest(T(castle->enterGameBtn.get())));
}

TEST_F(CastleSlides, ADialogOpeningWithin02SecondsKeepsTheButtonsOut) {
  castle->HideAllBtn();
  Settle();
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::CloseAllDialogs, {});
  // 0.1 s, half of the calm that the watcher waits for, so the dialog opens inside its span.
  Step(6);
  manager().ShowDialog(DialogType::HelpDlg, {}, DialogType::None);
  // A full second, far beyond the 0.2 s. The watcher has ended without sliding the buttons back.
  Step(60);
  EXPECT_FALSE(castle->isChecking);
  EXPECT_TRUE(AtEnd(T(castle->lifeBtn.get())));
}

TEST_F(CastleSlides, TheBackKeyAsksToQuitOnlyWhenNothingHoldsTheScreen) {
  // One raised mask is enough to make the castle ignore the back key.
  GlobalVariables::IsMaskCastleUI = true;
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::PressEsc, {});
  EXPECT_FALSE(dialog(DialogType::QuitGameDlg).isOpenning);
  GlobalVariables::IsMaskCastleUI = false;
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::PressEsc, {});
  // Read without a Step in between, so the message is handled during the call that sends it.
  EXPECT_TRUE(dialog(DialogType::QuitGameDlg).isOpenning);
}

// With a dialog open the back key is the dialog's (the boot object hands it on so): it closes
// the quit question and then, over the settings, the settings.
TEST_F(CastleSlides, TheBackKeyClosesTheDialogOnTop) {
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::PressEsc, {});
  // Lets the dialog finish opening before the back key is passed to it.
  Step(30);
  ASSERT_TRUE(dialog(DialogType::QuitGameDlg).isOpenning);
  // Returns true when a dialog took the key. False, as in the last check, leaves the key to the
  // castle.
  EXPECT_TRUE(manager().BackKeyToTopDialog());
  Step(30);
  EXPECT_FALSE(dialog(DialogType::QuitGameDlg).isOpenning);

  manager().ShowDialog(DialogType::SettingDlg, {}, DialogType::None);
  Step(30);
  EXPECT_TRUE(manager().BackKeyToTopDialog());
  Step(30);
  EXPECT_FALSE(dialog(DialogType::SettingDlg).isOpenning);
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_FALSE(manager().BackKeyToTopDialog()) << "none left: the castle's turn";
}

#ifdef GM_DEV_BUILD
TEST_F(CastleSlides, TheDevelopmentQKeyGrantsAMinuteButNeverShortensALongerSpan) {
  engine::Input::InjectKeyDown(engine::KeyCode::Q);
  Step(2);
  EXPECT_TRUE(record().unlimitedLife);
  EXPECT_EQ(record().unlimitedLifeTM, 60);
  const int64_t now = engine::WallClock::UnixSeconds();
  // A span of an hour from now ends later than the minute the key would grant. Both start and
  // length must stay, because changing either would move its end.
  record().unlimitedLifeStartTM = now;
  record().unlimitedLifeTM = 3600;
  engine::Input::InjectKeyDown(engine::KeyCode::Q);
  Step(2);
  EXPECT_EQ(record().unlimitedLifeTM, 3600);
  EXPECT_EQ(record().unlimitedLifeStartTM, now);
}
#endif

}  // namespace
