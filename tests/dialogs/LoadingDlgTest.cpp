// The loading cover ignores the back-key operation.
#include "dialogs/LoadingDlg.h"

#include <gtest/gtest.h>

#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "support/DialogScene.h"

namespace {

using game::DialogType;

class LoadingDlgTest : public testing_support::DialogScene {};

TEST_F(LoadingDlgTest, TheBackKeyLeavesTheCoverUp) {
  ShowSettled(DialogType::LoadingDlg);
  ASSERT_NE(game::LoadingDlg::Instance(), nullptr);
  game::LoadingDlg::Instance()->PressEsc(game::MessageDispatcherType::PressEsc, {});
  SettleAnimations();
  EXPECT_TRUE(dialog(DialogType::LoadingDlg).isOpenning);
  EXPECT_TRUE(dialog(DialogType::LoadingDlg).gameObject().activeSelf());
  manager().CloseDialog(DialogType::LoadingDlg, false, true);
  EXPECT_FALSE(dialog(DialogType::LoadingDlg).gameObject().activeSelf()) << "the manager still closes it";
}

}  // namespace
