// The legacy social screens, never signed in: the ranking row's heart, the inbox's no-connection
// view, the ranking panel, asking for lives, the settings' social button, and the record choice's
// typed confirmation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/NotificationHelper.h"
#include "analytics/Recorder.h"
#include "core/app/ApplicationController.h"
#include "core/app/GlobalVariables.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/SettingDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/InputField.h"
#include "legacy/AppServiceAnswers.h"
#include "legacy/FacebookUtilities.h"
#include "notify/LocalNotifications.h"
#include "social/legacy/AskForLifeDlg.h"
#include "social/legacy/CompareDataDlg.h"
#include "social/legacy/FacebookConnectFailDlg.h"
#include "social/legacy/FriendListPanelManager.h"
#include "social/legacy/InboxDlg.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"
#include "support/UiClicks.h"

namespace game {
namespace {

class LegacySocialScreensTest : public testing_support::DialogScene {
 protected:
  // The scoped data directory is a member, so it is already in place when this body resets the
  // record. The record and the recorder are shared by the whole process and would otherwise carry
  // over from the test before.
  LegacySocialScreensTest() {
    UserDataManager::Reset();
    LanguageConfig::Load();
    engine::GameObject& boot = engine::GameObject::Create("InitGame");
    engine::Object::DontDestroyOnLoad(&boot);
    social = &boot.AddComponent<FacebookUtilities>();
    analytics::Recorder::Main().Clear();
  }
  // This body runs before the members are destroyed, so the record is dropped while the scoped
  // directory still exists.
  ~LegacySocialScreensTest() override { UserDataManager::Reset(); }

  // Gives the values in the order they were recorded, so a test can check that the attempt was
  // logged before its failure. An event without the attribute throws from at and fails the test.
  static std::vector<std::string> Hearts() {
    std::vector<std::string> values;
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
      if (e.name == "AskOrSendHeart") values.push_back(e.attributes.at("AskOrSendHeart"));
    }
    return values;
  }
  std::string FailDialogKey() {
    auto& fail = static_cast<FacebookConnectFailDlg&>(dialog(DialogType::FacebookConnectFailDlg));
    return fail.shownKey;
  }
  // Reads the dialog's own active flag and not that of its parents.
  bool Showing(DialogType type) { return dialog(type).gameObject().activeSelf(); }

  testing_support::ScopedDataDir data;
  FacebookUtilities* social = nullptr;
};

TEST_F(LegacySocialScreensTest, ARankingRowsHeartEndsInTheConnectFailedDialog) {
  engine::GameObject* made = engine::Prefabs::Instantiate(GeneralConfig::ItemCollect.at(4));
  ASSERT_NE(made, nullptr);
  FriendListItem* row = made->GetComponent<FriendListItem>();
  ASSERT_NE(row, nullptr);
  // Invoking the event runs the listeners directly, without a pointer and without regard to
  // whether the button can be pressed.
  row->heartBtn->onClick.Invoke();
  SettleAnimations();
  // The attempt is logged first and the failure after it, since nobody is signed in. Each appears
  // once.
  EXPECT_EQ(Hearts(), (std::vector<std::string>{"SendLife", "SendLifeFail"}));
  EXPECT_TRUE(Showing(DialogType::FacebookConnectFailDlg));
  EXPECT_EQ(FailDialogKey(), "FacebookConnectFailDlg_FacebookConnectedFail");
}

TEST_F(LegacySocialScreensTest, TheInboxShowsItsNoConnectionTipWithBothButtonsOffAndNoRows) {
  // Even with messages waiting, nobody signed in sees none of them.
  social->sendLifeMessages = {{"friend", "m1"}};
  social->AskLifeMessages = {{"friend", "m2"}};
  UserDataManager::Instance().userData().life = 1;
  auto& inbox = static_cast<InboxDlg&>(dialog(DialogType::InboxDlg));
  // A row is planted by hand under the list and in lifeItems, so that showing the dialog has
  // something to clear. With an empty start the checks below would pass without any cleanup.
  engine::GameObject* made = engine::Prefabs::Instantiate(GeneralConfig::ItemCollect.at(3), &inbox.list->transform());
  ASSERT_NE(made, nullptr);
  inbox.lifeItems["m2"] = made->GetComponent<RequestItem>();
  ShowSettled(DialogType::InboxDlg);
  EXPECT_TRUE(inbox.noConnectionTip->activeSelf());
  EXPECT_FALSE(inbox.list->activeSelf());
  EXPECT_FALSE(inbox.sendButton->interactable());
  EXPECT_FALSE(inbox.acceptButton->interactable());
  EXPECT_TRUE(inbox.requestItems.empty());
  EXPECT_TRUE(inbox.lifeItems.empty());
  // The map is empty at once, but a destroyed object leaves its parent only when the frame is
  // over. The children are therefore counted after two frames.
  Step(2);
  EXPECT_EQ(inbox.list->transform().childCount(), 0);
  manager().CloseDialog(DialogType::InboxDlg, true, true);
  SettleAnimations();
  EXPECT_FALSE(manager().IsDialogShowing());
}

TEST_F(LegacySocialScreensTest, TheRankingPanelEnabledShowsNoConnectionAndDestroysItsRows) {
  engine::GameObject& holder = engine::GameObject::Create("Holder");
  engine::GameObject& made = FriendListPanelManager::Build(holder.transform());
  auto* panel = made.GetComponent<FriendListPanelManager>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(made.activeSelf()) << "the panel starts hidden";
  // Put in as the row of rank 1, the key the panel uses for its rows, so that enabling the panel
  // has an old entry to remove.
  engine::GameObject* row = engine::Prefabs::Instantiate(GeneralConfig::ItemCollect.at(4), &panel->list->transform());
  panel->items[1] = row->GetComponent<FriendListItem>();
  // Switched on beforehand so that the check below shows enabling the panel turns it off.
  panel->loading->SetActive(true);
  // Activating the object is all it takes: the panel changes its views and clears its rows in
  // response, with no call from the test.
  made.SetActive(true);
  EXPECT_TRUE(panel->noConnection->activeSelf());
  EXPECT_FALSE(panel->loading->activeSelf());
  EXPECT_FALSE(panel->noInfo->activeSelf());
  EXPECT_FALSE(panel->inviteButton->gameObject().activeSelf());
  EXPECT_TRUE(panel->items.empty());
  Step(2);
  EXPECT_EQ(panel->list->transform().childCount(), 0);
}

TEST_F(LegacySocialScreensTest, TheRankingShowsMedalsForTheFirstThreeAndNoHeartOnTheOwnRow) {
  engine::GameObject& holder = engine::GameObject::Create("Holder");
  engine::GameObject& made = FriendListPanelManager::Build(holder.transform());
  made.SetActive(true);
  auto* panel = made.GetComponent<FriendListPanelManager>();
  // Friend "b" has already been sent a gift, which leaves that row's heart visible but not
  // pressable.
  UserDataManager::Instance().userData().sentGiftFriendIds = {"b"};
  social->selfID = "me";
  social->myData = FacebookUtilities::FriendRecord{{"name", "Me"}, {"level", "7"}};
  social->friendsData = {{"a", {{"level", "5"}}}, {"b", {{"level", "9"}}}, {"c", {{"level", "1"}}}};
  // The own record is ranked among the friends by level: b with 9, me with 7, a with 5, c with 1.
  // The sort also makes the panel fill its rows, three friends and the own one.
  social->SortFriendData();
  ASSERT_EQ(panel->items.size(), 4u);
  // Ranks 1 to 3 carry a medal and rank 4 does not. The own row's heart is hidden yet still
  // interactable, because hiding and disabling are separate: only a gift already sent disables it.
  const struct {
    int rank;
    const char* id;
    bool medal;
    bool heartShown;
    bool heartOn;
  } cases[] = {{1, "b", true, true, false}, {2, "me", true, false, true}, {3, "a", true, true, true}, {4, "c", false, true, true}};
  for (const auto& c : cases) {
    FriendListItem* row = panel->items[c.rank].get();
    ASSERT_NE(row, nullptr) << c.rank;
    EXPECT_EQ(row->id, c.id) << c.rank;
    EXPECT_EQ(row->medal->gameObject().activeSelf(), c.medal) << c.rank;
    EXPECT_EQ(row->heartBtn->gameObject().activeSelf(), c.heartShown) << c.rank;
    EXPECT_EQ(row->heartBtn->interactable(), c.heartOn) << c.rank;
    EXPECT_FALSE(row->visitBtn->interactable()) << c.rank;
  }
}

TEST_F(LegacySocialScreensTest, AskingForLivesEndsInTheConnectFailedDialogThatReturnsToTheAskDialog) {
  ShowSettled(DialogType::AskForLifeDlg);
  auto& ask = static_cast<AskForLifeDlg&>(dialog(DialogType::AskForLifeDlg));
  // Without a sign-in the connect view takes the place of the ask button and the select-all
  // control.
  EXPECT_TRUE(ask.connect->activeSelf());
  EXPECT_FALSE(ask.askButton->gameObject().activeSelf());
  EXPECT_FALSE(ask.selectAll->gameObject().activeSelf());
  // Called directly, since the button that would lead here is hidden in this state.
  ask.AskLife();
  SettleAnimations();
  EXPECT_EQ(Hearts(), (std::vector<std::string>{"AskLife", "AskLifeFail"}));
  EXPECT_TRUE(Showing(DialogType::FacebookConnectFailDlg));
  // The ask dialog is put away while the failure is shown and comes back once that is closed. Both
  // states are checked so that the return is a real change.
  EXPECT_FALSE(Showing(DialogType::AskForLifeDlg));
  dialog(DialogType::FacebookConnectFailDlg).PressEsc(MessageDispatcherType::PressEsc, {});
  SettleAnimations();
  EXPECT_FALSE(Showing(DialogType::FacebookConnectFailDlg));
  EXPECT_TRUE(Showing(DialogType::AskForLifeDlg));
}

TEST_F(LegacySocialScreensTest, TheConnectFailedDialogShowsTheKeyItIsGiven) {
  // The key is the third argument and is shown as given, so the same dialog can carry other
  // messages than the connect failure. Both dialog types are None here, as this test is about the
  // key alone.
  FacebookConnectFailDlg::Open(DialogType::None, DialogType::None, "InboxDlg_FullHeart");
  SettleAnimations();
  EXPECT_EQ(FailDialogKey(), "InboxDlg_FullHeart");
}

TEST_F(LegacySocialScreensTest, TheSettingsSocialButtonOnlyLogsAndTheNextPauseSchedulesNoReminders) {
  AppServiceAnswers::Register();
  // The permission and the player's own setting are both on, so neither can be the reason that the
  // first pause schedules nothing.
  GeneralConfig::HasNotificationPermission = true;
  NotificationHelper::Initialize();
  UserDataManager::Instance().userData().notificationEnabled = true;
  ShowSettled(DialogType::SettingDlg);
  auto& settings = static_cast<SettingDlg&>(dialog(DialogType::SettingDlg));
  ASSERT_TRUE(settings.facebookBtn);
  // This goes through a click and not through onClick, so the button also has to be reachable and
  // pressable.
  ASSERT_TRUE(testing_support::Click(*settings.facebookBtn));
  EXPECT_EQ(log.CountContaining("LoginWithFacebook"), 1u);
  // The first pause after the button is taken as part of the social login, so it leaves no
  // reminders behind.
  ApplicationController::ProcessApplicationPause(true);
  EXPECT_TRUE(notify::LocalNotifications::Notifications().empty());
  // Against a pause that is a trip to the desktop, which does schedule them.
  ApplicationController::ProcessApplicationPause(false);
  // The exception holds for one pause only. After the return to the app, the next pause schedules
  // reminders again.
  ApplicationController::ProcessApplicationPause(true);
  EXPECT_FALSE(notify::LocalNotifications::Notifications().empty());
  // The permission flag is global and is set back so that later tests do not inherit it.
  GeneralConfig::HasNotificationPermission = false;
}

TEST_F(LegacySocialScreensTest, TheRecordChoiceRunsOnlyWhenOkIsTyped) {
  // The whole text has to be "ok" in upper or lower case. "OK!" is refused, so a text that merely
  // starts with the word is not enough, and an empty field is refused too.
  const struct {
    const char* typed;
    bool runs;
  } cases[] = {{"ok", true}, {"OK", true}, {"Ok", true}, {"OK!", false}, {"", false}, {"no", false}};
  for (const auto& c : cases) {
    int ran = 0;
    // The action is wrapped as an std::function so that the dialog receives that exact type. It
    // refers to a counter that lives for one round of the loop, and the dialog is closed before
    // the round ends.
    ShowSettled(DialogType::ConfirmDataDlg, std::function<void()>([&ran] { ++ran; }));
    auto& confirm = static_cast<ConfirmDataDlg&>(dialog(DialogType::ConfirmDataDlg));
    // The field is activated before the text is typed into it, as a player would do.
    confirm.input->ActivateInputField();
    confirm.input->TypeText(c.typed);
    confirm.Confirm();
    EXPECT_EQ(ran, c.runs ? 1 : 0) << c.typed;
    // The field is emptied after a refusal as well as after a success, so each further try starts
    // from nothing.
    EXPECT_EQ(confirm.input->text(), "") << c.typed;
    confirm.CloseDlg();
    SettleAnimations();
  }
}

TEST_F(LegacySocialScreensTest, KeepingTheLocalRecordTakesOnlyTheDownloadedSocialId) {
  UserDataManager::Instance().userData().level = 30;
  UserData cloud;
  cloud.level = 3;
  cloud.facebookId = "cloud";
  // Keeping the local record leaves its level at 30 and copies just the social id from the
  // downloaded one.
  CompareDataDlg::KeepNative(cloud);
  EXPECT_EQ(UserDataManager::Instance().userData().level, 30);
  EXPECT_EQ(UserDataManager::Instance().userData().facebookId, "cloud");
  // The other choice, run on the same downloaded record, brings its level of 3 into the local
  // record in place of 30.
  CompareDataDlg::TakeCloud(cloud);
  EXPECT_EQ(UserDataManager::Instance().userData().level, 3);
  std::vector<std::string> recovery;
  for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
    if (e.name == "DataRecovery") recovery.push_back(e.attributes.at("DataRecovery"));
  }
  // Each choice logs one event, in the order the choices were made.
  EXPECT_EQ(recovery, (std::vector<std::string>{"UseNativeData", "UseCloudData"}));
}

}  // namespace
}  // namespace game
