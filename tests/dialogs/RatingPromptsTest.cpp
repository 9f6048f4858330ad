// The having-fun, rating and feedback prompts: the opening slide, where each answer leads, what
// is stored, the store page and the feedback mail, and the castle given back however the prompts
// are left.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/FeedbackDlg.h"
#include "dialogs/Function.h"
#include "dialogs/HavingFunDlg.h"
#include "dialogs/RateDlg.h"
#include "dialogs/SettingDlg.h"
#include "engine/render/Screen.h"
#include "support/UiClicks.h"
#include "support/CastleDialogScene.h"

namespace {

using game::DialogType;
using Msg = game::MessageDispatcherType;

// Compared as a whole with the list of opened addresses, so a change of scheme, path or package
// name fails the rating test.
constexpr const char* kRatingPage = "myket://comment?id=com.qemragames.gildmere";

class RatingPromptsTest : public testing_support::CastleDialogScene {
 protected:
  game::HavingFunDlg& fun() const { return dynamic_cast<game::HavingFunDlg&>(dialog(DialogType::HavingFunDlg)); }
  game::RateDlg& rate() const { return dynamic_cast<game::RateDlg&>(dialog(DialogType::RateDlg)); }
  game::FeedbackDlg& feedback() const { return dynamic_cast<game::FeedbackDlg&>(dialog(DialogType::FeedbackDlg)); }
  // The division is cut down to whole frames and one is added, so the time run does not fall short
  // of the time asked for. With frames of 1/60 s, 0.12 s gives 7.2, cut to 7, plus 1: 8 frames or
  // about 0.133 s.
  static void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrameTime) + 1); }
  // The prompt chain as the castle leaves it after the having-fun prompt has slid in.
  void OpenFunFully() {
    ShowSettled(DialogType::HavingFunDlg);
    // Long enough for the whole chain that the first test below follows step by step: roles
    // hidden, mask shown, canvas raised, content slid in. Tests that close the prompt need it to
    // end there, or they would find little to give back.
    StepSeconds(1.6f);
  }
  // These are the three things the prompt changes behind itself: the sorting order of the dialog
  // canvas (200 at rest, 302 while the prompt is up), the castle's mask and the roles. All three
  // must be back.
  bool CastleRestored() const {
    return DialogCanvasOrder() == 200 && !castle->isPlotMaskShow && RolesShown();
  }
};

// The checks follow one timeline. Before any frame the parts stand at their start; after 0.12 s
// the roles are gone but the mask is not there yet; about a second later the mask is up with the
// canvas still at 200; 0.2 s more and it is at 302; after another 0.3 s everything has arrived.
// The waits add up, so changing one of them shifts all the later checks.
TEST_F(RatingPromptsTest, TheHavingFunPromptHidesTheCastleThenSlidesInAboveTheBars) {
  manager().ShowDialog(DialogType::HavingFunDlg, {}, DialogType::None);
  EXPECT_FALSE(fun().detail->activeSelf());
  EXPECT_FALSE(fun().leftRoleName->transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(fun().contentBg->transform().localScale().x, 0.0f);
  EXPECT_EQ(fun().leftRoleImage->transform().localPosition().x, fun().leftStartPosition->transform().localPosition().x);
  EXPECT_TRUE(RolesShown());
  StepSeconds(0.12f);
  EXPECT_TRUE(RolesHidden());
  EXPECT_FALSE(castle->isPlotMaskShow);
  StepSeconds(1.0f);
  EXPECT_TRUE(castle->isPlotMaskShow);
  EXPECT_TRUE(castle->topMask->gameObject().activeSelf());
  EXPECT_EQ(DialogCanvasOrder(), 200);
  StepSeconds(0.2f);
  EXPECT_EQ(DialogCanvasOrder(), 302);
  StepSeconds(0.3f);
  EXPECT_TRUE(fun().detail->activeSelf());
  EXPECT_TRUE(fun().leftRoleName->transform().parent()->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(fun().contentBg->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(fun().leftRoleImage->transform().localPosition().x, fun().leftEndPosition->transform().localPosition().x);
  // The top bar's resting height while it is in. The closing test expects 300 once it has moved
  // out again.
  EXPECT_FLOAT_EQ(castle->topMask->transform().localPosition().y, 200.0f);
}

// The back key counts as the answer "no" here and not as a plain close: it leads to the same
// dialog as CancelBtnClick, while the X button ends the chain.
TEST_F(RatingPromptsTest, TheBackKeyOnTheHavingFunPromptLeadsToFeedback) {
  OpenFunFully();
  fun().PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::HavingFunDlg));
  EXPECT_TRUE(Up(DialogType::FeedbackDlg));
}

TEST_F(RatingPromptsTest, YesLeadsToTheRatingPrompt) {
  OpenFunFully();
  ASSERT_TRUE(ClickButton(DialogType::HavingFunDlg, "آره!"));
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::HavingFunDlg));
  EXPECT_TRUE(Up(DialogType::RateDlg));
  // One entry means the rating prompt has replaced the having-fun prompt and does not lie on top
  // of it. Closing it therefore cannot bring the first question back.
  EXPECT_EQ(manager().ReturnDialogStack.size(), 1u);
}

TEST_F(RatingPromptsTest, ClosingTheHavingFunPromptGivesTheCastleBack) {
  OpenFunFully();
  // These two checks make sure the castle really was changed before the close. Without them
  // CastleRestored could pass on a prompt that had never hidden anything.
  ASSERT_EQ(DialogCanvasOrder(), 302);
  ASSERT_TRUE(RolesHidden());
  ASSERT_TRUE(ClickButton(DialogType::HavingFunDlg, "X"));
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::HavingFunDlg));
  EXPECT_TRUE(CastleRestored());
  EXPECT_FLOAT_EQ(castle->topMask->transform().localPosition().y, 300.0f);
}

// The close comes while later steps of the opening are still waiting. The 1.5 s run past the time
// when mask and canvas would have changed; a step left pending would bring the bars in over the
// castle with no prompt left to take them out.
TEST_F(RatingPromptsTest, ClosingBeforeTheBarsCameInKeepsThemOut) {
  ShowSettled(DialogType::HavingFunDlg);
  fun().BtnCloseClick();
  StepSeconds(1.5f);
  EXPECT_TRUE(CastleRestored());
}

TEST_F(RatingPromptsTest, RatingStoresTheVersionSavesThenOpensTheStorePageAndGivesTheCastleBack) {
  std::vector<std::size_t> urlsAtSave;
  // Notes, at each save, how many pages had been opened so far. The expected {0} therefore says
  // two things: there was exactly one save, and it came before the store page. The handler holds a
  // local by reference, so it is removed by its token once the click is done.
  const int token = game::UserDataManager::Instance().UserDataCached.Add(
      [&] { urlsAtSave.push_back(engine::Application::OpenedURLs().size()); });
  OpenFunFully();
  fun().RateBtnClick();
  SettleAnimations();
  ASSERT_TRUE(ClickButton(DialogType::RateDlg, "امتیاز می‌دهم"));
  game::UserDataManager::Instance().UserDataCached.Remove(token);

  // Checked in the live record and again in the saved one, since setting the field without saving
  // it would satisfy only the first.
  EXPECT_EQ(record().rateVersion, "1.2.3");
  EXPECT_EQ(SavedRecord().rateVersion, "1.2.3");
  EXPECT_EQ(urlsAtSave, std::vector<std::size_t>{0}) << "saved before the store page opens";
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{kRatingPage});
  EXPECT_FALSE(rate().gameObject().activeSelf()) << "hidden at once";
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_TRUE(CastleRestored());
}

// The castle and the hidden prompt are checked straight after the back key, without waiting for an
// animation. Opening the prompt again then shows that this sudden end left no closing state behind
// and that the star icon comes back too.
TEST_F(RatingPromptsTest, DismissingTheRatingPromptStoresNothingAndItCanOpenAgain) {
  OpenFunFully();
  fun().RateBtnClick();
  SettleAnimations();
  rate().PressEsc(Msg::PressEsc, {});
  EXPECT_TRUE(CastleRestored());
  EXPECT_FALSE(rate().gameObject().activeSelf());
  EXPECT_EQ(record().rateVersion, "");
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
  SettleAnimations();
  ShowSettled(DialogType::RateDlg);
  EXPECT_TRUE(Up(DialogType::RateDlg)) << "the close that was cut short left it able to open";
  EXPECT_TRUE(rate().starImage->activeSelf());
}

TEST_F(RatingPromptsTest, TheRatingPromptOpenedFromTheSettingsGoesBackToThemAndGivesTheCastleBack) {
  ShowSettled(DialogType::SettingDlg);
  dynamic_cast<game::SettingDlg&>(dialog(DialogType::SettingDlg)).OnClickRate_Btn();
  SettleAnimations();
  ASSERT_TRUE(Up(DialogType::RateDlg));
  // On this way in the having-fun prompt never ran, so nothing has masked the castle. The test
  // does it by hand to prove that the rating prompt gives the castle back by itself, whoever
  // changed it, and still returns to the settings.
  castle->ShowMask();
  roles->HideAllRoles();
  rate().BtnCloseClick();
  SettleAnimations();
  EXPECT_TRUE(CastleRestored());
  EXPECT_TRUE(Up(DialogType::SettingDlg));
  EXPECT_FALSE(rate().gameObject().activeSelf());
}

TEST_F(RatingPromptsTest, TheRatingAndFeedbackPromptsSlideInWithTheirIcon) {
  ShowSettled(DialogType::FeedbackDlg);
  EXPECT_FALSE(feedback().anim->enabled()) << "its own slide replaces the show animation";
  StepSeconds(0.1f);
  EXPECT_TRUE(feedback().mailImage->activeSelf());
  EXPECT_TRUE(feedback().detail->activeSelf());
  EXPECT_FLOAT_EQ(feedback().contentBg->transform().localScale().x, 1.0f);
}

// Follows the "no" answer from the first question to the mail. The address is compared with what
// FeedbackMailUrl builds, and its beginning is checked on its own as well, because the comparison
// would still hold if both sides lacked the recipient.
TEST_F(RatingPromptsTest, SendingFeedbackOpensTheMailAndGivesTheCastleBack) {
  engine::Settings::SetFlag(std::string(game::Function::kSupportMailSetting), "support@example.org");
  OpenFunFully();
  fun().CancelBtnClick();
  SettleAnimations();
  ASSERT_TRUE(Up(DialogType::FeedbackDlg));
  ASSERT_TRUE(ClickButton(DialogType::FeedbackDlg, "ارسال نامه"));
  EXPECT_FALSE(feedback().gameObject().activeSelf()) << "closed without animation";
  EXPECT_TRUE(CastleRestored());
  ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedURLs()[0], game::Function::FeedbackMailUrl());
  EXPECT_TRUE(engine::Application::OpenedURLs()[0].starts_with("mailto:support@example.org?subject="));
}

// The X button has to give back the castle just as sending does, but must open no address.
TEST_F(RatingPromptsTest, DismissingFeedbackSendsNothing) {
  OpenFunFully();
  fun().CancelBtnClick();
  SettleAnimations();
  ASSERT_TRUE(ClickButton(DialogType::FeedbackDlg, "X"));
  EXPECT_TRUE(CastleRestored());
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
}

TEST_F(RatingPromptsTest, WithoutTheMailHelperTheFeedbackPromptStillCloses) {
  engine::Object::DestroyImmediate(&function->gameObject());
  ShowSettled(DialogType::FeedbackDlg);
  // Cleared so that the count covers the send alone: the missing helper has to be reported exactly
  // once, and the prompt must close in spite of it.
  log.Clear();
  feedback().BtnSendClick();
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_FALSE(Up(DialogType::FeedbackDlg));
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
}

// Runs without the dialog fixture, so everything the mail quotes from the device, the app and the
// player is set here first, and the shared state is reset at the end. The level, stage and task
// numbers all differ, so two swapped fields would show. In the expected text a line break is %0A,
// a slash %2F, and the curly apostrophe takes three escapes, one per UTF-8 byte.
TEST(FunctionMail, TheFeedbackAddressIsExact) {
  testing_support::ScopedDataDir data;
  engine::Application::Reset();
  engine::Application::SetVersion("1.2.3");
  engine::Application::SetOperatingSystem("Android OS 13 / API-33");
  engine::Application::SetDeviceModel("Pixel 7");
  engine::Application::SetTimeZoneName("Iran Standard Time");
  engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  engine::Screen::SetResolution(1080, 2400);
  engine::Settings::SetFlag(std::string(game::Function::kSupportMailSetting), "support@example.org");
  game::UserDataManager::Reset();
  game::UserData record;
  record.level = 41;
  record.LastFinishTaskStage = 3;
  record.LastFinishTaskID = 12;
  game::UserDataManager::Instance().SetUserData(record);

  const std::string url = game::Function::FeedbackMailUrl();
  EXPECT_EQ(url,
            "mailto:support@example.org?subject=Gildmere%20Feedback&body=My%20suggestion%20is%3A%20"
            "%0A%0A%0A%0A%0A%0A%0A%0A%0A%0A%0A"
            "Please%20don%E2%80%99t%20delete%20the%20important%20info%20below%21%0AGame%20Version%3A%201.2.3"
            "%0ASystem%20Info%3A%20Android%20OS%2013%20%2F%20API-33"
            "%0ADevice%20Info%3A%20Pixel%207"
            "%0ATimezone%3A%20Iran%20Standard%20Time"
            "%0AScreen%20Resolution%3A%201080%20x%202400"
            "%0AUserLevel%3A%2041"
            "%0AUserStage%3A%203UserTask%3A12"
            "%0ASystem%20Language%3A%20English");

  game::UserDataManager::Reset();
  engine::Screen::Reset();
  engine::Settings::Reset();
  engine::Application::Reset();
}

struct EscapeCase {
  const char* text;
  const char* escaped;
};

class FunctionEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(FunctionEscape, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(game::Function::EscapeUrl(GetParam().text), GetParam().escaped);
}

// Letters, digits and - _ . ~ pass unchanged; everything else is escaped byte by byte. A space
// becomes %20 and not a plus sign, a percent sign becomes %25, so text that is already escaped
// would be escaped again, and the four Persian letters give eight escapes because each takes two
// bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(Texts, FunctionEscape,
                         testing::Values(EscapeCase{"", ""}, EscapeCase{"Az09-_.~", "Az09-_.~"},
                                         EscapeCase{"a b+c&d=e?f#g", "a%20b%2Bc%26d%3De%3Ff%23g"},
                                         EscapeCase{"100%", "100%25"}, EscapeCase{"line\nnext", "line%0Anext"},
                                         EscapeCase{"سلام", "%D8%B3%D9%84%D8%A7%D9%85"}));

}  // namespace
