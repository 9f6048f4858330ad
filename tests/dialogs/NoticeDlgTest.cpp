// The tap-to-close notice: taps in its first 0.7 s are ignored, the first later one closes it
// once, and a notice brought back after a cover waits again.
#include "dialogs/NoticeDlg.h"

#include <gtest/gtest.h>

#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "support/BusRecorder.h"
#include "support/DialogScene.h"

namespace {

using game::DialogType;
using Msg = game::MessageDispatcherType;

// Frame time that adds up exactly in binary.
constexpr float kDt = 0.125f;

class NoticeDlgTest : public testing_support::DialogScene {
 protected:
  game::NoticeDlg& notice() const { return dynamic_cast<game::NoticeDlg&>(dialog(DialogType::NoticeDlg)); }
  // A press anywhere on the screen, seen by the next frame.
  static void Tap() {
    engine::Input::InjectPointer({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.1f},
                                 engine::PointerState::Down);
    Step(1, kDt);
    engine::Input::InjectPointer({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.1f},
                                 engine::PointerState::Up);
    Step(1, kDt);
  }
};

TEST_F(NoticeDlgTest, ATapInTheFirstPointSevenSecondsDoesNothing) {
  manager().ShowDialog(DialogType::NoticeDlg, {}, DialogType::None);
  EXPECT_EQ(game::NoticeDlg::Instance(), &notice());
  Step(2, kDt);  // 0.25 s
  Tap();         // pressed at 0.375 s
  EXPECT_TRUE(notice().isOpenning);
  EXPECT_FALSE(notice().isCanCheck);
  Step(4, kDt);  // 1.0 s
  EXPECT_TRUE(notice().isCanCheck);
  EXPECT_TRUE(notice().isOpenning) << "the early tap was not kept for later";
}

TEST_F(NoticeDlgTest, ATapAfterPointSevenSecondsClosesItOnce) {
  auto& bus = testing_support::BusRecorder::Create({Msg::CloseAllDialogs});
  manager().ShowDialog(DialogType::NoticeDlg, {}, DialogType::None);
  Step(6, kDt);  // 0.75 s
  Tap();
  EXPECT_FALSE(notice().isOpenning);
  EXPECT_FALSE(notice().isCanCheck);
  EXPECT_TRUE(notice().gameObject().activeSelf()) << "closing with its animation";
  Tap();
  SettleAnimations();
  EXPECT_FALSE(notice().gameObject().activeSelf());
  EXPECT_EQ(bus.Count(Msg::CloseAllDialogs), 1);
}

TEST_F(NoticeDlgTest, ANoticeBroughtBackAfterACoverWaitsItsOwnPointSevenSeconds) {
  manager().ShowDialog(DialogType::NoticeDlg, {}, DialogType::None);
  Step(2, kDt);
  ShowSettled(DialogType::LostNetworkDlg);  // covers the notice before it may close
  manager().CloseDialog(DialogType::LostNetworkDlg, false, true);
  ASSERT_TRUE(notice().isOpenning);
  Step(2, kDt);
  Tap();
  EXPECT_TRUE(notice().isOpenning);
  Step(4, kDt);
  Tap();
  EXPECT_FALSE(notice().isOpenning);
}

}  // namespace
