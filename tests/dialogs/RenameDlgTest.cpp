// The rename dialog: the display names it accepts and refuses with their messages, the saves
// to the server with their failures, the castle and cat names saved in the player record, the
// story's hold on closing, and the field's modes.
#include "dialogs/RenameDlg.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogLook.h"
#include "core/text/LocalizationText.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/GeneralPopUpDlg.h"
#include "engine/objects/GameObject.h"
#include "social/screens/ProfileDlg.h"
#include "story/PlotManager.h"
#include "story/PlotRenameManager.h"
#include "support/DialogScene.h"
#include "support/EngineFixture.h"
#include "support/OnlineFakes.h"
#include "support/ScopedDataDir.h"
#include "support/TextTables.h"

namespace {

using game::DialogType;
using game::RenameDlg;
using game::UserDataManager;
using testing_support::TaskEnd;

// --- Which display names pass ---

struct NameCase {
  // Also becomes the last part of the generated test's name, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  std::string typed;
  // Empty: accepted.
  std::string message;
};

// Lets the test framework print a failing case by its name; without it the struct would be shown
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }

// The default name is compared exactly as typed, so the same text with a space after it passes.
// Length is counted on the trimmed text: "ab   " has five characters but counts as 2 and is too
// short, while twenty letters between two spaces pass. The count is in UTF-16 units, so eleven
// emoji of two units each make 22 and are too long. The wide space, the no-break space and the tab
// count as spaces too.
const NameCase kNameCases[] = {
    {"TheDefaultName", "بی نام", "لطفا اسم خود را وارد کنید ، 'بی نام' نمی تواند انتخاب شود "},
    {"Empty", "", "نام نمایشی نمی تواند خالی باشد. حداقل ۳ کاراکتر لازم است."},
    {"OnlySpaces", "    ", "نام نمایشی نمی تواند فقط شامل فاصله باشد. حداقل ۳ کاراکتر لازم است."},
    {"OnlyWideSpaces", "\u3000\u00a0\t", "نام نمایشی نمی تواند فقط شامل فاصله باشد. حداقل ۳ کاراکتر لازم است."},
    {"TwoLettersAndSpaces", "ab   ", "نام نمایشی باید حداقل ۳ کاراکتر باشد."},
    {"TwoPersianLetters", "رز", "نام نمایشی باید حداقل ۳ کاراکتر باشد."},
    {"TwentyOneLetters", "abcdefghijklmnopqrstu", "نام نمایشی نمی تواند بیشتر از ۲۰ کاراکتر باشد."},
    {"ElevenWideEmoji", "😀😀😀😀😀😀😀😀😀😀😀", "نام نمایشی نمی تواند بیشتر از ۲۰ کاراکتر باشد."},
    {"DefaultWithASpaceIsAName", "بی نام ", ""},
    {"ThreeLetters", "Ali", ""},
    {"ThreeLettersInSpaces", "  Ali  ", ""},
    {"PersianWithJoinerBreak", "می‌نا", ""},
    {"TwentyLetters", "abcdefghijklmnopqrst", ""},
    {"TwentyLettersInSpaces", " abcdefghijklmnopqrst ", ""},
};

// Needs only the engine and a bare component: the check reads nothing from the dialog's parts, so
// no scene is built.
class DisplayNames : public testing_support::EngineFixture, public testing::WithParamInterface<NameCase> {};

TEST_P(DisplayNames, AreCheckedInOrder) {
  engine::GameObject& go = engine::GameObject::Create("RenameDlg");
  RenameDlg& rename = go.AddComponent<RenameDlg>();
  // Starts with text in it, so that an accepted name has to empty the message and not merely leave
  // it alone.
  std::string message = "left over";
  const bool valid = rename.ValidateDisplayName(GetParam().typed, message);
  EXPECT_EQ(valid, GetParam().message.empty());
  EXPECT_EQ(message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(RenameDlg, DisplayNames, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// --- The dialog ---

class RenameDlgTest : public testing_support::DialogScene {
 protected:
  // Declared in the fixture so that it exists before the constructor's reset and outlives the one
  // in the destructor. The record is thus loaded from and saved to this directory, and no test
  // sees another's names.
  testing_support::ScopedDataDir data;
  testing_support::ScopedTextTables texts{""};
  testing_support::OnlineWorld online;

  RenameDlgTest() { UserDataManager::Reset(); }
  ~RenameDlgTest() override { UserDataManager::Reset(); }

  RenameDlg& rename() const { return dynamic_cast<RenameDlg&>(dialog(DialogType::RenameDlg)); }
  engine::InputField& input() const { return *rename().nameInput; }
  bool IsOpen(DialogType type) const { return dialog(type).isOpenning; }
  // The title's text key, and what it shows.
  std::string TitleKey() const { return rename().titleText->KeyString; }
  std::string Title() const { return rename().titleText->text(); }
  // Gives null unless the popup is open, because the dialog object may still hold the data of an
  // earlier message. A null result thus means that nothing is being shown.
  std::shared_ptr<game::GeneralPopUpDlgData> ShownPopUp() const {
    auto& popUp = dynamic_cast<game::GeneralPopUpDlg&>(dialog(DialogType::GeneralPopUpDlg));
    return IsOpen(DialogType::GeneralPopUpDlg) ? popUp._currentData : nullptr;
  }
  // Takes the path of a player who types and confirms: the text is replaced as a whole, and the
  // wait lets either the closing or the popup finish before the caller looks.
  void Confirm(const std::string& name) {
    input().SetText(name);
    rename().PlayBtnClicked();
    SettleAnimations();
  }
};

TEST_F(RenameDlgTest, IsRegisteredWithItsParts) {
  ShowSettled(DialogType::RenameDlg, RenameDlg::CatNameType);
  EXPECT_EQ(RenameDlg::Instance(), &rename());
  EXPECT_TRUE(rename().titleText);
  EXPECT_TRUE(rename().closeBtn);
  EXPECT_TRUE(rename().nameInput);
  // The confirm button's label follows the language by its key.
  bool confirmLocalized = false;
  // Looks through all buttons and keeps a match once found, so the order of the children does not
  // matter. The button is known by its text key, which stays the same in every language.
  for (engine::Button* button : rename().GetComponentsInChildren<engine::Button>()) {
    const game::TextLabel* label = game::DialogLook::LabelOf(*button);
    const auto* localized = label ? label->GetComponent<game::LocalizationText>() : nullptr;
    confirmLocalized |= localized != nullptr && localized->KeyString == "RenameDlg_Confirm";
  }
  EXPECT_TRUE(confirmLocalized);
  EXPECT_NE(game::LanguageConfig::GetString("RenameDlg_Confirm"), "RenameDlg_Confirm")
      << "the shipped tables have the confirm text";
}

// "ab " has three characters as typed but two once trimmed, so it is refused. Nothing may reach
// the server, and after the popup closes the field still holds the text as typed, space included,
// for the player to correct.
TEST_F(RenameDlgTest, ARefusedNameShowsWhyAndKeepsTheDialogOpen) {
  ShowSettled(DialogType::RenameDlg, RenameDlg::DisplayNameType);
  Confirm("ab ");
  const auto shown = ShownPopUp();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->title, "خطا در نام نمایشی");
  EXPECT_EQ(shown->content, "نام نمایشی باید حداقل ۳ کاراکتر باشد.");
  EXPECT_FALSE(shown->hasCancelButton);
  EXPECT_TRUE(online.account->savedNames.empty());

  manager().CloseDialog(DialogType::GeneralPopUpDlg, false, true);
  SettleAnimations();
  EXPECT_TRUE(IsOpen(DialogType::RenameDlg)) << "back for another try";
  EXPECT_EQ(input().text(), "ab ");
}

// The trimmed name must be what is sent and what listeners of the profile's event receive, once
// each. A success closes the dialog without any popup.
TEST_F(RenameDlgTest, ASavedNameIsTrimmedAnnouncedAndClosesTheDialog) {
  std::vector<std::string> announced;
  const int token = game::ProfileDlg::OnDisplayNameChangedEvent.Add(
      [&](const std::string& name) { announced.push_back(name); });
  ShowSettled(DialogType::RenameDlg, RenameDlg::DisplayNameType);
  Confirm("  Roya ");
  game::ProfileDlg::OnDisplayNameChangedEvent.Remove(token);

  EXPECT_EQ(online.account->savedNames, std::vector<std::string>{"Roya"});
  EXPECT_EQ(announced, std::vector<std::string>{"Roya"});
  EXPECT_FALSE(IsOpen(DialogType::RenameDlg));
  EXPECT_EQ(ShownPopUp(), nullptr);
}

// One way for a save to go wrong: the first three fields after the name set up the faked server,
// the last two are the expected popup text and log line.
struct SaveFailure {
  const char* name;
  bool online;
  bool accepted;
  TaskEnd end;
  std::string message;
  std::string logLine;
};

std::ostream& operator<<(std::ostream& out, const SaveFailure& c) { return out << c.name; }

// Each row breaks one thing and leaves the others working, so the message can only come from that
// one cause. A refusal and a failed task show the player the same text and differ only in the log,
// where the failure adds the server's own words.
const SaveFailure kSaveFailures[] = {
    {"Offline", false, true, TaskEnd::Answer, "خطا در اتصال به سرور. لطفاً دوباره تلاش کنید.",
     "[RenameDlg] Nakama not authenticated, cannot save display name"},
    {"Refused", true, false, TaskEnd::Answer, "خطا در ذخیره نام نمایشی. لطفاً دوباره تلاش کنید.",
     "[RenameDlg] Failed to save display name to Nakama"},
    {"Fails", true, true, TaskEnd::Fails, "خطا در ذخیره نام نمایشی. لطفاً دوباره تلاش کنید.",
     "[RenameDlg] Error saving display name to Nakama: server said no"},
};

class RenameSaveFailures : public RenameDlgTest, public testing::WithParamInterface<SaveFailure> {};

TEST_P(RenameSaveFailures, ShowTheirMessageAndKeepTheDialogOpen) {
  const SaveFailure& c = GetParam();
  // Set before the dialog is shown, so both the loading of the current name and the save run under
  // these conditions.
  online.nakama->isOnline = c.online;
  online.account->saveAccepted = c.accepted;
  online.account->setEnd = c.end;
  int announced = 0;
  const int token = game::ProfileDlg::OnDisplayNameChangedEvent.Add([&](const std::string&) { ++announced; });
  ShowSettled(DialogType::RenameDlg, RenameDlg::DisplayNameType);
  Confirm("Roya");
  game::ProfileDlg::OnDisplayNameChangedEvent.Remove(token);

  const auto shown = ShownPopUp();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->content, c.message);
  EXPECT_EQ(announced, 0);
  EXPECT_TRUE(log.Contains(c.logLine));
  // The rename dialog is still at the front of the stack beneath the popup, so closing the message
  // brings the player back to it. A failed save must not be announced either, as the name has not
  // changed.
  EXPECT_EQ(manager().ReturnDialogStack.front()->type, DialogType::RenameDlg) << "only covered";
}

INSTANTIATE_TEST_SUITE_P(RenameDlg, RenameSaveFailures, testing::ValuesIn(kSaveFailures),
                         [](const testing::TestParamInfo<SaveFailure>& info) { return info.param.name; });

// Online, the name comes from the server and is read once. Offline, the second show uses the
// cached name, and the count staying at 1 proves that no further read was tried. The dialogs are
// closed in between so that the second show sets the field up anew.
TEST_F(RenameDlgTest, TheDisplayNameModeLoadsTheCurrentName) {
  online.account->serverName = "Sara";
  ShowSettled(DialogType::RenameDlg, RenameDlg::DisplayNameType);
  EXPECT_EQ(input().text(), "Sara");
  EXPECT_EQ(input().characterLimit(), RenameDlg::MaxDisplayNameLength);
  EXPECT_EQ(TitleKey(), "RenameDlg_DisplayName");
  manager().CloseAllDialogs();

  online.nakama->isOnline = false;
  online.account->cachedDisplayName = "Cached";
  ShowSettled(DialogType::RenameDlg, RenameDlg::DisplayNameType);
  EXPECT_EQ(input().text(), "Cached") << "offline: the last known name";
  EXPECT_EQ(online.account->nameReads, 1);
}

// Typing 21 letters leaves 20 through the field's own limit. A limit of 0 means none, so the
// second part reaches the dialog's own cut: 21 Persian letters are set in one go and the last one
// is dropped.
TEST_F(RenameDlgTest, ADisplayNameCannotGrowPastTwentyCharacters) {
  ShowSettled(DialogType::RenameDlg, RenameDlg::DisplayNameType);
  input().SetText("");
  input().ActivateInputField();
  input().TypeText("abcdefghijklmnopqrstu");
  EXPECT_EQ(input().text(), "abcdefghijklmnopqrst");

  // The guard also holds when the field's own limit is gone.
  input().SetCharacterLimit(0);
  input().SetText("ابجدهوزحطیکلمنسعفصقرش");
  EXPECT_EQ(input().text(), "ابجدهوزحطیکلمنسعفصقر");
}

TEST_F(RenameDlgTest, TheCatsNameIsSavedInTheRecordAndReportedToTheStory) {
  engine::GameObject& story = engine::GameObject::Create("Story");
  story.AddComponent<game::PlotManager>();  // the report reaches the rename step through the story player
  auto& plotRename = story.AddComponent<game::PlotRenameManager>();
  Step();
  int cached = 0;
  // Touches the record before the counter is attached, so loading it cannot be counted and the
  // expected 1 stands for the rename alone.
  UserDataManager::Instance().userData();
  UserDataManager::Instance().UserDataCached.Add([&] { ++cached; });
  // The whole round trip: the story step opens the dialog in cat mode, confirming stores the name
  // in the record, and the report back marks the step as finished. Without that report the story
  // would wait on this step.
  plotRename.StartRename(RenameDlg::CatNameType, 7);
  SettleAnimations();
  ASSERT_TRUE(IsOpen(DialogType::RenameDlg));
  EXPECT_EQ(TitleKey(), "RenameDlg_CatsName");
  EXPECT_EQ(input().text(), game::LanguageConfig::GetString("RenameDlg_CatDefaultName")) << "no name yet";

  Confirm("Milo");
  EXPECT_FALSE(IsOpen(DialogType::RenameDlg));
  EXPECT_TRUE(plotRename.isStepFinished);
  EXPECT_EQ(cached, 1) << "saved with notice";
  EXPECT_TRUE(UserDataManager::Instance().GetChanges().contains("catName"));

  // Drops the record held in memory, so the next read has to come from the save file. The name in
  // the live record alone would not prove that it was written.
  UserDataManager::Reset();
  EXPECT_EQ(UserDataManager::Instance().userData().catName, "Milo") << "read back from the save file";
}

// While a story is running, closing may not leave its rename step open. The close is therefore
// taken as a confirm: the default name in the field is stored although the player typed nothing,
// and the step finishes.
TEST_F(RenameDlgTest, ClosingDuringAStoryConfirmsWhatTheFieldShows) {
  UserDataManager::Instance().userData().tutorialProgress = 2;  // past the first-start story
  engine::GameObject& story = engine::GameObject::Create("Story");
  auto& plot = story.AddComponent<game::PlotManager>();
  auto& plotRename = story.AddComponent<game::PlotRenameManager>();
  Step();
  // Marks a story as running, which is what turns the close into a confirm. The test after this
  // one closes without it and the edit is thrown away.
  plot.isPlotFinish = false;
  plotRename.StartRename(RenameDlg::CatNameType, 3);
  SettleAnimations();
  rename().BtnCloseClicked();
  SettleAnimations();
  EXPECT_FALSE(IsOpen(DialogType::RenameDlg));
  EXPECT_EQ(UserDataManager::Instance().userData().catName, game::LanguageConfig::GetString("RenameDlg_CatDefaultName"));
  EXPECT_TRUE(plotRename.isStepFinished);
}

// The counterpart of the story case: with no story running, the back key drops the edited text and
// the stored name stays.
TEST_F(RenameDlgTest, ClosingOutsideAStoryKeepsTheOldName) {
  UserDataManager::Instance().SetCastleName("Dezh");
  ShowSettled(DialogType::RenameDlg, RenameDlg::CastleNameType);
  EXPECT_EQ(input().text(), "Dezh");
  input().SetText("Other");
  rename().PressEsc(game::MessageDispatcherType::PressEsc, {});
  SettleAnimations();
  EXPECT_FALSE(IsOpen(DialogType::RenameDlg));
  EXPECT_EQ(UserDataManager::Instance().userData().castleName, "Dezh");
}

// The first naming (the opening story's) asks under its title, with the field ready for typing.
TEST_F(RenameDlgTest, AnUnnamedCastleShowsItsTitleAndTheDefaultNameReadyToType) {
  ShowSettled(DialogType::RenameDlg, RenameDlg::CastleNameType);
  EXPECT_EQ(TitleKey(), "RenameDlg_CastlesName");
  EXPECT_FALSE(Title().empty());
  EXPECT_TRUE(input().isFocused());
  EXPECT_EQ(input().text(), game::LanguageConfig::GetString("RenameDlg_CastlesDefaultName"));
  Confirm("Dezh");
  EXPECT_EQ(UserDataManager::Instance().userData().castleName, "Dezh");

  // Shown once more now that the castle has a name, since the title must not depend on the name
  // being missing.
  ShowSettled(DialogType::RenameDlg, RenameDlg::CastleNameType);
  EXPECT_EQ(TitleKey(), "RenameDlg_CastlesName");
  EXPECT_FALSE(Title().empty());
}

// Castle mode leaves the character limit alone, so after display-name mode the field still has
// that mode's 20. Only a mode the dialog does not know sets it to 0, and there the confirm button
// neither saves nor closes.
TEST_F(RenameDlgTest, TheCastleModeRightAfterTheDisplayNameKeepsItsLimit) {
  ShowSettled(DialogType::RenameDlg, RenameDlg::DisplayNameType);
  manager().CloseAllDialogs();
  ShowSettled(DialogType::RenameDlg, RenameDlg::CastleNameType);
  EXPECT_EQ(input().characterLimit(), RenameDlg::MaxDisplayNameLength);
  manager().CloseAllDialogs();

  ShowSettled(DialogType::RenameDlg, 5);
  EXPECT_EQ(input().characterLimit(), 0) << "an unknown mode lifts it";
  Confirm("whatever");
  EXPECT_TRUE(IsOpen(DialogType::RenameDlg)) << "and confirms nothing";
}

// The mode must arrive as an integer. Text is refused even when it reads as a number, and the
// dialog is left closed and inactive, with the reason in the log.
TEST_F(RenameDlgTest, AShowWithoutAModeIsRefused) {
  manager().ShowDialog(DialogType::RenameDlg, std::string("2"), DialogType::None);
  SettleAnimations();
  EXPECT_FALSE(IsOpen(DialogType::RenameDlg));
  EXPECT_FALSE(rename().gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("RenameDlg: Show needs the rename mode as a whole number"));
}

}  // namespace
