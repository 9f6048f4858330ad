// The lost-connection notice closes with its animation from its button and the back key.
#include "dialogs/LostNetworkDlg.h"

#include <gtest/gtest.h>

#include "core/text/LanguageConfig.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "support/DialogScene.h"

namespace {

using game::DialogType;

// Shows the lost-connection notice and closes it in three ways, expecting the same animated close
// from each. The checks run at two moments: right after the gesture, when the notice is closing
// but still visible, and after the animations have settled, when it is gone.
class LostNetworkDlgTest : public testing_support::DialogScene {
 protected:
  game::LostNetworkDlg& notice() const {
    return dynamic_cast<game::LostNetworkDlg&>(dialog(DialogType::LostNetworkDlg));
  }
};

// The last value calls Close with false, which asks for no animation; the notice is expected to
// animate all the same.
enum class Gesture { BackKey, Button, CloseWithoutAnimationAsked };

class LostNetworkGestures : public LostNetworkDlgTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(LostNetworkGestures, CloseTheNoticeWithItsAnimation) {
  ShowSettled(DialogType::LostNetworkDlg);
  switch (GetParam()) {
    case Gesture::BackKey: notice().PressEsc(game::MessageDispatcherType::PressEsc, {}); break;
    case Gesture::Button:
      // Finds the button by its text in the current language, so the test does not depend on a
      // fixed wording.
      ASSERT_TRUE(ClickButton(DialogType::LostNetworkDlg, game::LanguageConfig::GetString("LostNetworkDlg_Ok")));
      break;
    case Gesture::CloseWithoutAnimationAsked: notice().Close(false); break;
  }
  // The state in mid-close: no longer counted as open, still animating and still active. An
  // immediate close would fail the next two checks.
  EXPECT_FALSE(notice().isOpenning);
  EXPECT_TRUE(notice().isAniming) << "animated";
  EXPECT_TRUE(notice().gameObject().activeSelf());
  SettleAnimations();
  EXPECT_FALSE(notice().gameObject().activeSelf());
}

// No name function is given, so the cases are numbered 0 to 2 in this order.
INSTANTIATE_TEST_SUITE_P(Gestures, LostNetworkGestures,
                         ::testing::Values(Gesture::BackKey, Gesture::Button, Gesture::CloseWithoutAnimationAsked));

}  // namespace
