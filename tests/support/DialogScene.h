// Test fixture for dialogs: a fresh engine with the dialog templates registered, the dialog
// manager's tree (kept across scene loads, as the start scene keeps it), an event system for
// clicks and one hidden instance of every dialog kind, as start-up leaves them.
//
//   class NoticeDlgTest : public testing_support::DialogScene {};
//   TEST_F(NoticeDlgTest, OkCloses) {
//     ShowSettled(game::DialogType::NoticeDlg, std::string("text"));
//     ASSERT_TRUE(ClickButton(game::DialogType::NoticeDlg, "تایید"));
//     SettleAnimations();
//     EXPECT_FALSE(manager().IsDialogShowing());
//   }
#pragma once

#include <any>
#include <string>

#include "core/types/DialogType.h"
#include "support/EngineFixture.h"

namespace engine {
class Button;
}

namespace game {
class BaseDialog;
class DialogManagerTemp;
}  // namespace game

namespace testing_support {

class DialogScene : public EngineFixture {
 protected:
  DialogScene();
  ~DialogScene() override;

  game::DialogManagerTemp& manager() const;
  // The registered dialog of a kind (fails the test when there is none).
  game::BaseDialog& dialog(game::DialogType type) const;
  // Opens through the manager and steps until the show animation is over.
  void ShowSettled(game::DialogType type, std::any obj = {},
                   game::DialogType closeType = game::DialogType::None);
  // Steps past any show or close animation.
  static void SettleAnimations();
  // The active button of the dialog whose label's text is `label`; null when there is none.
  static engine::Button* FindButton(const game::BaseDialog& dialog, const std::string& label);
  // Taps that button through the event system, as a player would; false when it is not there.
  bool ClickButton(game::DialogType type, const std::string& label) const;
};

}  // namespace testing_support
