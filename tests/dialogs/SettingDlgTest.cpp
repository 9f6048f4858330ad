// The settings dialog: its rows filled from the record, the switches with their saves and their
// effect on the audio service, the ways to the other dialogs, the phone-link row, the social page.
#include "dialogs/SettingDlg.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/MessageDispatcher.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/ui/Image.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "support/UiClicks.h"
#include "support/CastleDialogScene.h"

namespace {

using game::DialogType;
using game::SettingDlg;
using game::UserData;
using Msg = game::MessageDispatcherType;

// Shows the real settings dialog in the castle scene and checks it from outside: a test prepares
// the player record, calls ShowSettled, acts on the dialog and reads labels, sprites, the record,
// the save or the audio service. Preparation comes before showing, because the dialog reads the
// record and the online link state as it opens; a later change to the record appears through a bus
// message or on return from a covering dialog. Actions that open or close something are followed
// by SettleAnimations before the result is read. The derived fixtures add a parameter table to the
// same helpers.
class SettingDlgTest : public testing_support::CastleDialogScene {
 protected:
  // The cast to a reference throws when another kind of dialog is registered under this type, so a
  // wrong set-up fails at once.
  SettingDlg& settings() const { return dynamic_cast<SettingDlg&>(dialog(DialogType::SettingDlg)); }
  static std::string SpriteOf(const engine::Component& holder) {
    // A missing image and an image without a sprite both give an empty name, so a sprite check
    // then fails as a plain text mismatch instead of dereferencing null.
    const auto* image = holder.gameObject().GetComponent<engine::Image>();
    return image != nullptr && image->sprite() ? image->sprite()->name : "";
  }
};

struct NamesCase {
  const char* name;
  std::string castleName;
  std::string catName;
  // Role-table ids that replace the record's whole unlock list, so a case does not depend on what
  // the scene unlocked.
  std::vector<int32_t> roles;
  std::string shownCastle;
  // Compared only when catRowShown is true; a case with a hidden row leaves it empty.
  std::string shownCat;
  bool catRowShown;
};

class SettingDlgNames : public SettingDlgTest, public testing::WithParamInterface<NamesCase> {};

TEST_P(SettingDlgNames, ShowFillsTheNameRowsFromTheRecord) {
  const NamesCase& c = GetParam();
  // All three fields are written before showing, since the test sends no message that would
  // refresh the rows afterwards.
  record().castleName = c.castleName;
  record().catName = c.catName;
  record().UnlockRoleIDList = c.roles;
  ShowSettled(DialogType::SettingDlg);
  EXPECT_EQ(settings().castleNameInput->text(), c.shownCastle);
  // Both fields stay locked for typing in every case; here they only display the names.
  EXPECT_FALSE(settings().castleNameInput->interactable());
  EXPECT_FALSE(settings().catNameInput->interactable());
  // activeInHierarchy is false as well when a parent is switched off, so the check holds whichever
  // object the dialog hides.
  EXPECT_EQ(settings().catImage->gameObject().activeInHierarchy(), c.catRowShown);
  EXPECT_EQ(settings().catNameBg->gameObject().activeInHierarchy(), c.catRowShown);
  if (c.catRowShown) {
    EXPECT_EQ(settings().catNameInput->text(), c.shownCat);
  }
}

// In "Unnamed" both names are empty and the list {1, 4} holds 4, so the cat row is visible and
// both fields show their fallback texts. "Named" shows the two stored names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingDlgNames,
    testing::Values(NamesCase{"Unnamed", "", "", {1, 4}, "ZavaDeriv", "无", true},
                    NamesCase{"Named", "Kasra", "Pashmak", {1, 3, 4}, "Kasra", "Pashmak", true},
                    // The role-table id of the cat is 4; its RoleType (3) unlocks nothing here.
                    NamesCase{"CatLocked", "Kasra", "Pashmak", {1, 3}, "Kasra", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Relies on the scene's record not having role 4 at the start. The same dialog object is shown
// twice, so this catches a row that is hidden once and never switched on again.
TEST_F(SettingDlgTest, TheCatRowComesBackOnceTheCatIsUnlocked) {
  ShowSettled(DialogType::SettingDlg);
  EXPECT_FALSE(settings().catNameBg->gameObject().activeInHierarchy());
  // The dialog has to be fully closed before the second ShowSettled, because the changed unlock
  // list is expected to be read on a new showing.
  settings().PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  record().UnlockRoleIDList.push_back(4);
  ShowSettled(DialogType::SettingDlg);
  EXPECT_TRUE(settings().catNameBg->gameObject().activeInHierarchy());
}

TEST_F(SettingDlgTest, TheVersionLabelCarriesTheAppVersionInTheCurrentLanguage) {
  game::LanguageConfig::SetCurrentLanguage(engine::SystemLanguage::English);
  ShowSettled(DialogType::SettingDlg);
  EXPECT_EQ(settings().Version->rawText(), "Version 1.2.3");
}

// Selects both the record field and the control to click, through Field and Control, so one test
// body serves all three switches.
enum class Switch { Sound, Music, Reminders };

// The mute columns are the opposite of the enabled flags: sound switched to false means
// effectsMuted is true. Switches that are not clicked keep the scene's values, and the false
// entries for them need those to be enabled.
struct SwitchCase {
  const char* name;
  Switch which;
  bool before;
  // What the record, the save file and the audio service hold after one click.
  bool after;
  bool effectsMuted;
  bool musicMuted;
  std::string sprite;
  // "button" reaches the player's ears.
  int buttonHeard;
};

class SettingDlgSwitches : public SettingDlgTest, public testing::WithParamInterface<SwitchCase> {
 protected:
  // Returns a pointer to member so the same choice can be applied to the live record and to the
  // record read back from the save.
  static bool UserData::*Field(Switch which) {
    switch (which) {
      case Switch::Sound: return &UserData::soundEnabled;
      case Switch::Music: return &UserData::musicEnabled;
      case Switch::Reminders: return &UserData::notificationEnabled;
    }
    // Reached only by a value outside the three enumerators; the callers apply the result without
    // a null check.
    return nullptr;
  }
  // Returns the common base type because the reminders switch is clicked on its image, while the
  // other two have a button member.
  engine::Component& Control(Switch which) const {
    switch (which) {
      case Switch::Sound: return *settings().soundBtn;
      case Switch::Music: return *settings().musicBtn;
      case Switch::Reminders: return *settings().notificationImage;
    }
    return *settings().soundBtn;
  }
};

TEST_P(SettingDlgSwitches, OneClickFlipsTheSettingSavesItAndSetsTheAudio) {
  const SwitchCase& c = GetParam();
  record().*Field(c.which) = c.before;
  // Puts the audio service in step with the record before the click, so "SoundOn" really starts
  // with muted effects and has something to undo.
  audio->SetAudioEffectMute(!record().soundEnabled);
  audio->SetAudioMusicMute(!record().musicEnabled);
  ShowSettled(DialogType::SettingDlg);
  // Sounds and saves caused by opening the dialog are dropped here, so the counts below belong to
  // the click alone.
  engine::AudioLog::Clear();
  saves = 0;

  ASSERT_TRUE(testing_support::Click(Control(c.which)));
  EXPECT_EQ(record().*Field(c.which), c.after);
  // Reads the saved copy too: a flag changed only in memory would pass the line above and be lost
  // on the next start.
  EXPECT_EQ(SavedRecord().*Field(c.which), c.after);
  EXPECT_EQ(saves, 1) << "saved once, with notification";
  EXPECT_EQ(audio->IsAudioEffectMute(), c.effectsMuted);
  EXPECT_EQ(audio->IsAudioMusicMute(), c.musicMuted);
  EXPECT_EQ(SpriteOf(Control(c.which)), c.sprite);
  EXPECT_EQ(Heard("button"), c.buttonHeard);
}

// The heard counts follow the new state: "SoundOff" gives 0 because the effects are muted by the
// time the click sound would play, and "SoundOn" gives 1 because they are unmuted by then. The
// music rows give 1 with effects on, and the reminders rows give 0 although effects are on.
INSTANTIATE_TEST_SUITE_P(
    Each, SettingDlgSwitches,
    testing::Values(
        SwitchCase{"SoundOff", Switch::Sound, true, false, true, false, "shezhi_sound_close_1", 0},
        SwitchCase{"SoundOn", Switch::Sound, false, true, false, false, "shezhi_sound_1", 1},
        SwitchCase{"MusicOff", Switch::Music, true, false, false, true, "shezhi_music_close_1", 1},
        SwitchCase{"MusicOn", Switch::Music, false, true, false, false, "shezhi_music_1", 1},
        SwitchCase{"RemindersOff", Switch::Reminders, true, false, false, false, "icon_noti_1", 0},
        SwitchCase{"RemindersOn", Switch::Reminders, false, true, false, false, "icon_noti", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Switches reminders on and off again with sound disabled. Either direction would expose a handler
// that sets the effects mute from the reminders flag instead of leaving it alone.
TEST_F(SettingDlgTest, RemindersSwitchedWithSoundMutedLeaveTheEffectsMuted) {
  record().soundEnabled = false;
  record().notificationEnabled = false;
  audio->SetAudioEffectMute(true);
  ShowSettled(DialogType::SettingDlg);
  settings().BtnNotificationClicked();
  EXPECT_TRUE(record().notificationEnabled);
  EXPECT_TRUE(audio->IsAudioEffectMute());
  settings().BtnNotificationClicked();
  EXPECT_FALSE(record().notificationEnabled);
  EXPECT_TRUE(audio->IsAudioEffectMute());
  EXPECT_FALSE(record().soundEnabled);
}

// Sound and music get opposite values, so a picture driven by the other one's flag would show.
TEST_F(SettingDlgTest, ShowPicturesEverySwitchAsTheRecordHoldsIt) {
  record().soundEnabled = false;
  record().musicEnabled = true;
  record().notificationEnabled = false;
  ShowSettled(DialogType::SettingDlg);
  EXPECT_EQ(SpriteOf(*settings().soundBtn), "shezhi_sound_close_1");
  EXPECT_EQ(SpriteOf(*settings().musicBtn), "shezhi_music_1");
  EXPECT_EQ(SpriteOf(*settings().notificationImage), "icon_noti_1");
}

TEST_F(SettingDlgTest, RenamesArriveOverTheBusWhileShownAndNotAfterClosing) {
  ShowSettled(DialogType::SettingDlg);
  record().castleName = "Kasra";
  // The text is checked right after this call with no frame in between, so listeners must have run
  // by the time it returns.
  game::MessageDispatcher::Instance().SendMessage(Msg::UpdateUserData);
  EXPECT_EQ(settings().castleNameInput->text(), "Kasra");
  settings().PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::SettingDlg));
  record().castleName = "Arash";
  game::MessageDispatcher::Instance().SendMessage(Msg::UpdateUserData);
  // The old name is the proof: the record already says "Arash", and only a dialog that still
  // listened would have copied it.
  EXPECT_EQ(settings().castleNameInput->text(), "Kasra");
}

TEST_F(SettingDlgTest, ComingBackFromACoveringDialogRefreshesTheRowsAndFollowsTheBusOnce) {
  ShowSettled(DialogType::SettingDlg);
  settings().BtnMultiLanguageClicked();
  SettleAnimations();
  ASSERT_TRUE(Up(DialogType::MultiLanguageDlg));
  EXPECT_FALSE(settings().gameObject().activeSelf()) << "covered";
  // No message is sent for this change, so the new name can reach the row only through the refresh
  // on coming back.
  record().castleName = "Kasra";
  dialog(DialogType::MultiLanguageDlg).PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  ASSERT_TRUE(Up(DialogType::SettingDlg));
  EXPECT_EQ(settings().castleNameInput->text(), "Kasra");
  // One close stops the following, however often the dialog came back.
  settings().PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  // If coming back had added a second subscription, the single close would leave one behind and
  // this name would appear in the row.
  record().castleName = "Arash";
  game::MessageDispatcher::Instance().SendMessage(Msg::UpdateUserData);
  EXPECT_EQ(settings().castleNameInput->text(), "Kasra");
}

struct OpensCase {
  const char* name;
  // Holds a pointer to a member function; std::function calls it on the dialog passed in, so the
  // table needs no lambdas.
  std::function<void(SettingDlg&)> click;
  DialogType opened;
};

class SettingDlgOpens : public SettingDlgTest, public testing::WithParamInterface<OpensCase> {};

TEST_P(SettingDlgOpens, ItsButtonsOpenTheirDialogsOverIt) {
  ShowSettled(DialogType::SettingDlg);
  GetParam().click(settings());
  SettleAnimations();
  EXPECT_TRUE(Up(GetParam().opened));
  // The settings dialog must remain at the front of the stack while covered, as that is what lets
  // it return when the upper dialog closes.
  EXPECT_EQ(manager().ReturnDialogStack.front()->type, DialogType::SettingDlg);
}

// The phone entry depends on no linked online manager being present; with a linked account the
// same button asks for confirmation instead.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SettingDlgOpens,
    testing::Values(OpensCase{"Language", &SettingDlg::BtnMultiLanguageClicked, DialogType::MultiLanguageDlg},
                    OpensCase{"Rate", &SettingDlg::OnClickRate_Btn, DialogType::RateDlg},
                    OpensCase{"ContactUs", &SettingDlg::BtnContactUsClicked, DialogType::GeneralPopUpDlg},
                    OpensCase{"PhoneWhenNotLinked", &SettingDlg::BtnConnectPhoneClicked,
                              DialogType::QemraPhoneVerifyDlg}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingDlgTest, ContactWithoutTheMailHelperIsLoggedAndOpensNothing) {
  // Destroyed before showing and at once, so the helper is already gone when the button is
  // handled.
  engine::Object::DestroyImmediate(&function->gameObject());
  ShowSettled(DialogType::SettingDlg);
  // Cleared after opening, so the one error counted below comes from the click.
  log.Clear();
  settings().BtnContactUsClicked();
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  // One open dialog is the settings dialog itself, so no pop-up was added.
  EXPECT_EQ(manager().OpenningDialog.size(), 1u);
}

// No online manager is created here. The flag, both texts and the picture are checked together
// because they must change as one.
TEST_F(SettingDlgTest, OfflineThePhoneRowShowsTheNotLinkedState) {
  ShowSettled(DialogType::SettingDlg);
  EXPECT_FALSE(settings()._isQemraMessengerLinked);
  EXPECT_EQ(settings().connectPhoneBtnText->rawText(), "متصل نیست");
  EXPECT_EQ(settings()._connectButtonTipText->rawText(), "برای اتصال شماره موبایل به این حساب کلیک کنید");
  EXPECT_EQ(SpriteOf(*settings().connectPhoneBtnImage), "DisConncted-Button");
}

// A signed-in online manager whose publisher account is linked.
class LinkedOnlineManager : public game::NakamaManager {
 public:
  // Gives a finished result, so the dialog learns the link state while it is being shown and no
  // server is needed.
  std::shared_future<bool> IsCustomIdLinkedAsync() override { return game::AsyncTask::FromResult(true); }
};

TEST_F(SettingDlgTest, ALinkedAccountShowsTheLinkedStateAndAFailedUnlinkKeepsIt) {
  // Has to exist before ShowSettled, since the dialog asks for the link state on showing.
  engine::GameObject::Create("NakamaManager").AddComponent<LinkedOnlineManager>();
  ShowSettled(DialogType::SettingDlg);
  ASSERT_TRUE(settings()._isQemraMessengerLinked);
  EXPECT_EQ(settings().connectPhoneBtnText->rawText(), "متصل");
  EXPECT_EQ(settings()._connectButtonTipText->rawText(), "شماره موبایل شما به این حساب متصل است");
  EXPECT_EQ(SpriteOf(*settings().connectPhoneBtnImage), "Conncted-Button");

  ASSERT_TRUE(testing_support::Click(*settings().connectPhoneBtn));
  SettleAnimations();
  ASSERT_TRUE(Up(DialogType::GeneralPopUpDlg)) << "the confirmation first";
  // A linked account must not go to the phone check, which is the path for an account without a
  // link.
  EXPECT_FALSE(dialog(DialogType::QemraPhoneVerifyDlg).isOpenning);
  ASSERT_TRUE(ClickButton(DialogType::GeneralPopUpDlg, "تایید"));
  SettleAnimations();
  // The unlink cannot reach a server here: its error is shown and the row stays linked.
  ASSERT_TRUE(Up(DialogType::GeneralPopUpDlg));
  // The confirmation and the error use the same dialog type, so being open proves little. The
  // missing cancel button is what shows that the confirmation was replaced by the error.
  EXPECT_NE(FindButton(dialog(DialogType::GeneralPopUpDlg), "تایید"), nullptr);
  EXPECT_EQ(FindButton(dialog(DialogType::GeneralPopUpDlg), "انصراف"), nullptr) << "no cancel on an error";
  EXPECT_TRUE(settings()._isQemraMessengerLinked);
  EXPECT_EQ(settings().connectPhoneBtnText->rawText(), "متصل");
}

// Cancel closes only the confirmation: the settings dialog must be visible again and its link flag
// unchanged.
TEST_F(SettingDlgTest, CancellingTheUnlinkChangesNothing) {
  engine::GameObject::Create("NakamaManager").AddComponent<LinkedOnlineManager>();
  ShowSettled(DialogType::SettingDlg);
  settings().BtnConnectPhoneClicked();
  SettleAnimations();
  ASSERT_TRUE(ClickButton(DialogType::GeneralPopUpDlg, "انصراف"));
  SettleAnimations();
  EXPECT_FALSE(dialog(DialogType::GeneralPopUpDlg).isOpenning);
  EXPECT_TRUE(Up(DialogType::SettingDlg));
  EXPECT_TRUE(settings()._isQemraMessengerLinked);
}

struct SocialCase {
  const char* name;
  std::string profile;
  bool appInstalled;
  // The complete expected list of opened addresses, so an empty list means nothing may be opened.
  std::vector<std::string> opened;
};

class SettingDlgSocial : public SettingDlgTest, public testing::WithParamInterface<SocialCase> {};

TEST_P(SettingDlgSocial, TheSocialPageOpensInTheAppWhenItIsInstalled) {
  const SocialCase& c = GetParam();
  engine::Settings::SetFlag(SettingDlg::kInstagramProfileSetting, c.profile);
  engine::Application::SetAppInstalled(SettingDlg::kInstagramPackage, c.appInstalled);
  ShowSettled(DialogType::SettingDlg);
  ASSERT_TRUE(testing_support::Click(*settings().InstagramBtn));
  // Compares the whole list, so opening both the app and the browser would fail as well.
  EXPECT_EQ(engine::Application::OpenedURLs(), c.opened);
}

// The profile name is appended to the app's address or to the web address, depending on whether
// the app is installed. "NoProfileSet" has the app installed, so the empty profile alone is what
// stops the opening.
INSTANTIATE_TEST_SUITE_P(
    Profiles, SettingDlgSocial,
    testing::Values(SocialCase{"App", "gildmere.game", true, {"instagram://user?username=gildmere.game"}},
                    SocialCase{"Browser", "gildmere.game", false, {"https://www.instagram.com/gildmere.game"}},
                    SocialCase{"NoProfileSet", "", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingDlgTest, TheBackKeyClosesIt) {
  ShowSettled(DialogType::SettingDlg);
  settings().PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  // Checks the manager as well as the object: a dialog that was merely hidden could still be
  // counted as showing.
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_FALSE(settings().gameObject().activeSelf());
}

}  // namespace
