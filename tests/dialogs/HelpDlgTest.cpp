// The castle's help page: it hides the characters while it shows, and any tap brings them back
// and closes it.
#include "dialogs/HelpDlg.h"

#include <gtest/gtest.h>

#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "roles/Role.h"
#include "roles/RoleManager.h"
#include "support/DialogScene.h"
#include "support/UiClicks.h"

namespace {

using engine::GameObject;
using game::DialogType;

// Shows the help page over two stand-alone characters and checks that they vanish with it and
// return when it closes. Taps are injected as raw pointer states and processed one frame at a
// time, so press and release can be checked apart. The manager's role dictionary is the shared
// state: the fixture fills it, the dialog acts on it and the helpers read it back.
class HelpDlgTest : public testing_support::DialogScene {
 protected:
  HelpDlgTest() {
    roles = &GameObject::Create("RoleManager").AddComponent<game::RoleManager>();
    for (auto type : {game::RoleType::Brena, game::RoleType::Cat}) {
      auto& role = GameObject::Create("Role").AddComponent<game::Role>();
      role.roleType = type;
      // Starts as false, so finding it true after the close proves that the dialog set it.
      role.isIdleActionFinish = false;
      roles->roleDictionary[type] = &role;
    }
  }
  // Not simply the opposite of RolesHidden: with one character shown and one hidden, both return
  // false. With no characters both would return true, which the two added by the constructor
  // prevent.
  bool RolesShown() const {
    for (const auto& [type, role] : roles->roleDictionary) {
      if (!role->gameObject().activeSelf()) return false;
    }
    return true;
  }
  bool RolesHidden() const {
    for (const auto& [type, role] : roles->roleDictionary) {
      if (role->gameObject().activeSelf()) return false;
    }
    return true;
  }
  game::HelpDlg& help() const { return dynamic_cast<game::HelpDlg&>(dialog(DialogType::HelpDlg)); }
  // Injects one state at the centre of the screen and runs one frame so that it is handled. A full
  // tap takes two calls, Down and then Up.
  static void Press(engine::PointerState state) {
    engine::Input::InjectPointer({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}, state);
    Step();
  }

  game::RoleManager* roles = nullptr;
};

TEST_F(HelpDlgTest, ShowingHidesTheCharactersAndATapAnywhereBringsThemBackAndCloses) {
  ShowSettled(DialogType::HelpDlg);
  EXPECT_TRUE(RolesHidden());
  Press(engine::PointerState::Down);
  EXPECT_TRUE(help().isOpenning) << "the release closes it, not the press";
  bool shownBeforeClose = false;
  Press(engine::PointerState::Up);
  // Read before the closing animation is settled, so the characters must be back by the frame of
  // the release and not at the animation's end.
  shownBeforeClose = RolesShown();
  EXPECT_TRUE(shownBeforeClose);
  EXPECT_FALSE(help().isOpenning);
  for (const auto& [type, role] : roles->roleDictionary) EXPECT_TRUE(role->isIdleActionFinish);
  SettleAnimations();
  EXPECT_FALSE(help().gameObject().activeSelf());
}

TEST_F(HelpDlgTest, TheBackKeyDoesTheSame) {
  ShowSettled(DialogType::HelpDlg);
  // The checks follow without settling, so characters and open flag must change within this call.
  help().PressEsc(game::MessageDispatcherType::PressEsc, {});
  EXPECT_TRUE(RolesShown());
  EXPECT_FALSE(help().isOpenning);
}

// The release that clicks the button is also the kind of event that closes the page. The page
// opens during that release and must not take it as its own closing tap.
TEST_F(HelpDlgTest, TheTapOnTheButtonThatOpensItDoesNotCloseIt) {
  GameObject& canvas = GameObject::Create<engine::RectTransform>("CastleUI");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::GraphicRaycaster>();
  GameObject& buttonObject = GameObject::Create<engine::RectTransform>("ScrollButton", &canvas.transform());
  // Made very large so that the tap at the centre of the screen lands on it.
  static_cast<engine::RectTransform&>(buttonObject.transform()).SetSizeDelta({4000, 4000});
  buttonObject.AddComponent<engine::Image>();
  auto& button = buttonObject.AddComponent<engine::Button>();
  button.onClick.AddListener([this] { manager().ShowDialog(DialogType::HelpDlg, {}, DialogType::None); });
  Press(engine::PointerState::Down);
  Press(engine::PointerState::Up);
  ASSERT_TRUE(help().isOpenning);
  // Runs the show to its end and checks again, so a close that came a little later would be
  // noticed as well.
  SettleAnimations();
  EXPECT_TRUE(help().isOpenning);
  EXPECT_TRUE(RolesHidden());
}

}  // namespace
