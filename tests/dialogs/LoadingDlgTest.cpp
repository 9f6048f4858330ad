// The loading cover ignores the back-key operation, and a server's fast answer still closes it.
#include "dialogs/LoadingDlg.h"

#include <gtest/gtest.h>

#include "core/hooks/DialogOpener.h"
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

// A purchase delivered at start-up opens the cover and its server calls are done before the
// show has played: the cover still goes, so it cannot stay over the start menu and take its taps.
TEST_F(LoadingDlgTest, ClosingThroughTheHookWhileItsShowPlaysTakesItDown) {
  game::DialogOpener* dialogs = game::DialogOpener::Instance();
  ASSERT_NE(dialogs, nullptr);
  dialogs->ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  ASSERT_TRUE(dialog(DialogType::LoadingDlg).gameObject().activeSelf());
  dialogs->CloseLoading(true);
  SettleAnimations();
  EXPECT_FALSE(dialog(DialogType::LoadingDlg).isOpenning);
  EXPECT_FALSE(dialog(DialogType::LoadingDlg).gameObject().activeSelf());
}

}  // namespace
