// The support pop-up: the user id in its text, and OK copying the id and opening the support
// page; the banned-account dialog's one action opens it.
#include "dialogs/SupportPopUpFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "dialogs/BanAccountDlg.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/GeneralPopUpDlg.h"
#include "engine/system/Application.h"
#include "engine/objects/Runtime.h"
#include "engine/system/Settings.h"
#include "support/DialogScene.h"

namespace {

using game::DialogType;
using game::GeneralPopUpDlg;

// Opens the support pop-up on the shared general pop-up dialog and checks its texts and what its
// OK button does to the clipboard and the opened pages. The application state and settings outlive
// a single test, so the fixture resets the application before each one and both afterwards. The
// quit handler and clipboard are set after that reset, so it cannot wipe them.
class SupportPopUpFlowTest : public testing_support::DialogScene {
 protected:
  SupportPopUpFlowTest() {
    engine::Application::Reset();
    engine::Application::SetQuitHandler([] { engine::Runtime::Quit(); });
    // A known text, so an empty clipboard after OK proves that the copy took place.
    engine::Application::SetClipboard("old");
  }
  ~SupportPopUpFlowTest() override {
    engine::Application::Reset();
    engine::Settings::Reset();
  }
  GeneralPopUpDlg& popUp() const { return dynamic_cast<GeneralPopUpDlg&>(dialog(DialogType::GeneralPopUpDlg)); }
};

// With a null account the shown and copied ids differ: the dash is for reading only, and the
// clipboard gets an empty text.
TEST_F(SupportPopUpFlowTest, WithoutAnAccountTheIdShowsAsADashAndAnEmptyTextIsCopied) {
  game::SupportPopUpFlow::ShowFrom(nullptr);
  SettleAnimations();
  ASSERT_TRUE(popUp().isOpenning);
  EXPECT_EQ(popUp()._titleText->rawText(), "پشتیبانی");
  EXPECT_EQ(popUp()._contentText->rawText(),
            "برای پشتیبانی بهتر شناسه خود را کپی کنید و همراه تیکت خود ارسال کنید.\n\nشناسه کاربر: —");
  EXPECT_FALSE(popUp()._cancelButton->gameObject().activeSelf());
  ASSERT_TRUE(ClickButton(DialogType::GeneralPopUpDlg, "کپی و ورد"));
  EXPECT_EQ(engine::Application::GetClipboard(), "");
  // Checked without settling, so the open flag has to fall within the click itself.
  EXPECT_FALSE(popUp().isOpenning);
}

TEST_F(SupportPopUpFlowTest, OkOpensTheSupportPageFromTheSettingsWhenThereIsOne) {
  engine::Settings::SetFlag("support.url", "https://support.example/ticket");
  game::SupportPopUpFlow::ShowFrom(nullptr);
  SettleAnimations();
  ASSERT_TRUE(ClickButton(DialogType::GeneralPopUpDlg, "کپی و ورد"));
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://support.example/ticket"});
  engine::Settings::Reset();  // the shipped default is empty
  game::SupportPopUpFlow::ShowFrom(nullptr);
  SettleAnimations();
  ASSERT_TRUE(ClickButton(DialogType::GeneralPopUpDlg, "کپی و ورد"));
  // The list is not cleared between the rounds, so the one entry is still the first round's page.
  EXPECT_EQ(engine::Application::OpenedURLs().size(), 1u) << "no address, nothing opened";
  EXPECT_TRUE(log.Contains("the support page address is not set"));
}

TEST_F(SupportPopUpFlowTest, TheBannedAccountDialogsButtonOpensTheSupportPopUpOverIt) {
  ShowSettled(DialogType::BanAccountDlg);
  ASSERT_TRUE(ClickButton(DialogType::BanAccountDlg, game::LanguageConfig::GetString("BanAccountDlg_Support")));
  SettleAnimations();
  EXPECT_TRUE(popUp().isOpenning);
  EXPECT_EQ(popUp()._titleText->rawText(), "پشتیبانی");
  ASSERT_TRUE(ClickButton(DialogType::GeneralPopUpDlg, "کپی و ورد"));
  // The ban dialog returns only after the pop-up has closed, so the animations must finish before
  // the check.
  SettleAnimations();
  EXPECT_TRUE(dialog(DialogType::BanAccountDlg).isOpenning) << "the banned notice comes back";
}

}  // namespace
