// The quit question: leaving closes it first and ends the app through the lifecycle's quit;
// staying and the back key only close it.
#include "dialogs/QuitGameDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "core/app/ApplicationLifecycleManager.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using game::DialogType;
using game::UserDataManager;

class QuitGameDlgTest : public testing_support::DialogScene {
 protected:
  // The quit handler passes the application's quit on to the runtime, which is how a test can see
  // the app end. The fresh record starts with LastQuitTime at 0, so a later value other than 0 can
  // only come from a quit that ran through the lifecycle component added here.
  QuitGameDlgTest() {
    engine::Application::Reset();
    engine::Application::SetQuitHandler([] { engine::Runtime::Quit(); });
    UserDataManager::Reset();
    UserDataManager::Instance().SetUserData(game::UserData{});
    UserDataManager::Instance().InitDesEncrypt({});
    engine::GameObject& boot = engine::GameObject::Create("InitGame");
    boot.AddComponent<game::ApplicationLifecycleManager>();
  }
  ~QuitGameDlgTest() override {
    UserDataManager::Reset();
    engine::Application::Reset();
  }
  // Both halves are needed: isOpenning drops as soon as a close begins, while the object may stay
  // active until the closing animation is over.
  bool Up() const {
    return dialog(DialogType::QuitGameDlg).isOpenning && dialog(DialogType::QuitGameDlg).gameObject().activeSelf();
  }
  static std::string Text(const char* key) { return game::LanguageConfig::GetString(key); }

  // As a member it is built before the constructor's body and destroyed after the destructor's, so
  // both resets of the user data happen while the directory is in place.
  testing_support::ScopedDataDir dataDir;
};

TEST_F(QuitGameDlgTest, LeavingClosesTheDialogAndQuitsThroughTheLifecycle) {
  ShowSettled(DialogType::QuitGameDlg);
  EXPECT_NE(game::QuitGameDlg::Instance(), nullptr);
  ASSERT_TRUE(ClickButton(DialogType::QuitGameDlg, Text("QuitGameDlg_Quit")));
  // Read before the next frame: the click alone has closed the dialog and requested the quit. The
  // runtime's own flag is checked after a step.
  EXPECT_FALSE(dialog(DialogType::QuitGameDlg).isOpenning) << "closed before leaving";
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  Step();
  EXPECT_TRUE(engine::Runtime::isQuitting());
  EXPECT_NE(UserDataManager::Instance().userData().LastQuitTime, 0) << "the lifecycle's quit ran";
}

// The dialog is opened twice, so the second half also shows that it can come back after a close. A
// LastQuitTime still at 0 proves that neither way out touched the lifecycle's quit.
TEST_F(QuitGameDlgTest, StayingAndTheBackKeyOnlyCloseIt) {
  ShowSettled(DialogType::QuitGameDlg);
  ASSERT_TRUE(ClickButton(DialogType::QuitGameDlg, Text("QuitGameDlg_Stay")));
  SettleAnimations();
  EXPECT_FALSE(Up());

  ShowSettled(DialogType::QuitGameDlg);
  game::QuitGameDlg::Instance()->PressEsc(game::MessageDispatcherType::PressEsc, {});
  SettleAnimations();
  EXPECT_FALSE(Up());
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  EXPECT_EQ(UserDataManager::Instance().userData().LastQuitTime, 0);
}

}  // namespace
