// The dialog base: the flags through a show and a close, with and without an animator or a hide
// clip, the sounds, the click sound on every button, covering and bringing back, and what the
// player sees of the animations.
#include "dialogs/BaseDialog.h"

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/assets/AudioManager.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseUIManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/DialogMotion.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "support/BusRecorder.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"
#include "support/UiClicks.h"

namespace {

using game::BaseDialog;
using game::DialogType;
using Msg = game::MessageDispatcherType;

// Which of its animation parts a dialog has.
enum class Parts { AnimatorAndClip, AnimatorOnly, Nothing };

// Remembers which show ran, and with what.
class ProbeDialog : public BaseDialog {
 public:
  // The recorded text tells the two overloads apart. The record is made before the base call, so
  // it is there even if the base show ends early.
  void Show() override {
    shows.emplace_back("Show()");
    BaseDialog::Show();
  }
  void Show(const std::any& obj) override {
    shows.emplace_back("Show(obj)");
    BaseDialog::Show(obj);
  }
  std::vector<std::string> shows;
};

// MakeProbe replaces the dialog of this kind; kOther serves to cover it.
constexpr DialogType kProbe = DialogType::NoticeDlg;
constexpr DialogType kOther = DialogType::HelpDlg;

// The three flags the manager reads.
struct Flags {
  // FlagsOf and the constants below fill these by position, so changing the order here silently
  // changes their meaning.
  bool isAniming, isCanClose, isCanOpen;
  bool operator==(const Flags&) const = default;
};

// Sounds come from the shipped clip table through the audio service.
class BaseDialogTest : public testing_support::DialogScene {
 protected:
  // A member, so it is set up before the constructor body writes the user record and is still
  // there when the destructor body resets it.
  testing_support::ScopedDataDir data;

  // The audio log and the user data are static and outlive a test, so both are cleared first;
  // exact play counts depend on it. The record with sound enabled is set before the AudioManager
  // is added, and the closing Step gives the new components a frame.
  BaseDialogTest() {
    engine::AudioLog::Clear();
    game::UserDataManager::Reset();
    engine::GameObject& boot = engine::GameObject::Create("InitGame");
    boot.AddComponent<game::UpdateManager>();
    game::UserData record;
    record.soundEnabled = true;
    game::UserDataManager::Instance().SetUserData(record);
    engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
    Step();
  }
  ~BaseDialogTest() override { game::UserDataManager::Reset(); }

  // Replaces the probe kind's dialog with one that has the given parts.
  ProbeDialog& MakeProbe(Parts parts) {
    // The present dialog is destroyed and a frame passes before CreateDialog runs the newly
    // registered builder for the same kind.
    manager().DestroyDialog(kProbe);
    Step();
    engine::Prefabs::Register(game::DialogResourcePath(kProbe), [parts](engine::Transform& parent) -> engine::GameObject& {
      game::DialogLook look(parent, kProbe);
      ProbeDialog& dialog = look.AddDialog<ProbeDialog>();
      // Parts::Nothing passes through both conditions and loses clip and animator; AnimatorOnly
      // loses just the clip.
      if (parts != Parts::AnimatorAndClip) dialog.hidingAnimation.reset();
      if (parts == Parts::Nothing) {
        // The component and the dialog's own reference to it both go, so anim is not left pointing
        // at a destroyed animator.
        engine::Object::DestroyImmediate(look.root().GetComponent<engine::Animator>());
        dialog.anim.reset();
      }
      look.AddButton("OK", game::ButtonStyle::Primary);
      return look.root();
    });
    manager().CreateDialog(kProbe);
    // The cast to a reference throws if the created dialog is not a ProbeDialog, so a test cannot
    // go on with the wrong one.
    return dynamic_cast<ProbeDialog&>(dialog(kProbe));
  }

  static Flags FlagsOf(const BaseDialog& d) { return {d.isAniming, d.isCanClose, d.isCanOpen}; }
};

// In the order isAniming, isCanClose, isCanOpen. At rest, a hidden dialog may be opened and a
// shown one may not; while an animation runs, neither opening nor closing is allowed. kShowing and
// kClosing hold equal values, so a test tells them apart by the step it has reached.
constexpr Flags kHidden{false, true, true};
constexpr Flags kShowing{true, false, false};
constexpr Flags kShown{false, true, false};
constexpr Flags kClosing{true, false, false};

void PrintTo(const Flags& f, std::ostream* os) {
  *os << "{isAniming " << f.isAniming << ", isCanClose " << f.isCanClose << ", isCanOpen " << f.isCanOpen << "}";
}

TEST_F(BaseDialogTest, AnAnimatedDialogPassesThroughEveryStateOfItsFlags) {
  BaseDialog& d = MakeProbe(Parts::AnimatorAndClip);
  EXPECT_EQ(FlagsOf(d), kHidden);
  manager().ShowDialog(kProbe, {}, DialogType::None);
  EXPECT_EQ(FlagsOf(d), kShowing);
  // The show lasts the hide clip's length.
  const int frames = static_cast<int>(game::DialogLook::kAnimationSeconds / kFrameTime);
  // With N frames in the clip, the checks fall at N - 2 and N + 2. The margin absorbs the rounding
  // of the division and the frame on which the animation starts.
  Step(frames - 2);
  EXPECT_EQ(FlagsOf(d), kShowing);
  Step(4);
  EXPECT_EQ(FlagsOf(d), kShown);
  manager().CloseDialog(kProbe, true, true);
  EXPECT_EQ(FlagsOf(d), kClosing);
  // The object has to stay active while the hide clip plays, or the player would not see it; it is
  // deactivated when the clip ends.
  EXPECT_TRUE(d.gameObject().activeSelf());
  Step(frames - 2);
  EXPECT_TRUE(d.gameObject().activeSelf());
  Step(4);
  EXPECT_EQ(FlagsOf(d), kHidden);
  EXPECT_FALSE(d.gameObject().activeSelf());
}

struct InstantCase {
  const char* name;
  Parts parts;
};

class InstantDialog : public BaseDialogTest, public testing::WithParamInterface<InstantCase> {};

TEST_P(InstantDialog, ShowsAndHidesAtOnceWithTheOpeningSoundOnly) {
  BaseDialog& d = MakeProbe(GetParam().parts);
  // One missing part is enough: the WithoutHideClip case still has its animator and cannot animate
  // either.
  EXPECT_FALSE(d.CanAnimate());
  manager().ShowDialog(kProbe, {}, DialogType::None);
  // No Step comes between the request and this check, so the shown state must be reached inside
  // ShowDialog itself.
  EXPECT_EQ(FlagsOf(d), kShown);
  EXPECT_TRUE(d.gameObject().activeSelf());
  manager().CloseDialog(kProbe, true, true);
  EXPECT_EQ(FlagsOf(d), kHidden);
  EXPECT_FALSE(d.gameObject().activeSelf());
  EXPECT_EQ(engine::AudioLog::CountPlays("window_open"), 1u);
  EXPECT_EQ(engine::AudioLog::CountPlays("window_close"), 0u);
}

// The case name becomes part of the test name, where GoogleTest accepts letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P(Parts, InstantDialog,
                         testing::Values(InstantCase{"WithoutAnimator", Parts::Nothing},
                                         InstantCase{"WithoutHideClip", Parts::AnimatorOnly}),
                         [](const testing::TestParamInfo<InstantCase>& info) { return std::string(info.param.name); });

TEST_F(BaseDialogTest, AnAnimatedCloseSoundsOnceAndAShowAlways) {
  MakeProbe(Parts::AnimatorAndClip);
  ShowSettled(kProbe);
  manager().CloseDialog(kProbe, true, true);
  SettleAnimations();
  EXPECT_EQ(engine::AudioLog::CountPlays("window_open"), 1u);
  EXPECT_EQ(engine::AudioLog::CountPlays("window_close"), 1u);
}

TEST_F(BaseDialogTest, EveryButtonClicksWithTheSharedSoundExactlyOnce) {
  MakeProbe(Parts::AnimatorAndClip);
  for (int round = 0; round < 2; ++round) {  // the sound is added once, on the first frame
    ShowSettled(kProbe);
    // Compared with a count taken just before the click. If the sound were added again on the
    // second show, round 1 would give before + 2.
    const auto before = engine::AudioLog::CountPlays("general_button");
    ASSERT_TRUE(ClickButton(kProbe, "OK"));
    EXPECT_EQ(engine::AudioLog::CountPlays("general_button"), before + 1) << "round " << round;
    manager().CloseDialog(kProbe, false, true);
  }
}

TEST_F(BaseDialogTest, ABroughtBackDialogIsShownWithoutItsArgument) {
  ProbeDialog& probe = MakeProbe(Parts::AnimatorAndClip);
  ShowSettled(kProbe, std::string("HideDown"));
  ShowSettled(kOther);
  EXPECT_FALSE(probe.gameObject().activeSelf()) << "covering hides it";
  manager().CloseDialog(kOther, true, true);
  SettleAnimations();
  // The first show had the text argument and the return has none, so a dialog that depends on its
  // argument must keep what it needs from the first show.
  EXPECT_EQ(probe.shows, (std::vector<std::string>{"Show(obj)", "Show()"}));
  EXPECT_TRUE(probe.gameObject().activeSelf());
}

TEST_F(BaseDialogTest, AShowDrawsOverTheOtherDialogsAndTakesTheBoardInput) {
  auto& bus = testing_support::BusRecorder::Create({Msg::PlayerCanPlay});
  BaseDialog& d = MakeProbe(Parts::Nothing);
  // Called on the dialog and not through the manager, so the drawing order and the message come
  // from the dialog's own show.
  d.Show();
  // Later siblings are drawn over earlier ones. With five children the dialog must be at index 4.
  EXPECT_EQ(d.transform().GetSiblingIndex(), d.transform().parent()->childCount() - 1);
  ASSERT_EQ(bus.Count(Msg::PlayerCanPlay), 1);
  EXPECT_FALSE(std::any_cast<bool>(bus.messages()[0].arg));
}

TEST_F(BaseDialogTest, TheBackKeyOperationClosesThroughTheManager) {
  BaseDialog& d = MakeProbe(Parts::AnimatorAndClip);
  ShowSettled(kProbe);
  d.PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  EXPECT_FALSE(d.isOpenning);
  // isOpenning alone would not prove that the manager took part; its own view has to agree that
  // nothing is open.
  EXPECT_FALSE(manager().IsDialogShowing());
}

TEST_F(BaseDialogTest, ThePlayerSeesThePanelPopInAndFadeOut) {
  BaseDialog& d = MakeProbe(Parts::AnimatorAndClip);
  auto* group = d.GetComponent<engine::CanvasGroup>();
  auto* panel = d.transform().Find("Panel");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(panel, nullptr);
  manager().ShowDialog(kProbe, {}, DialogType::None);
  Step(3);  // early on: the panel overshoots later in its pop
  // Bounds on both sides prove the fade is under way: a dialog that skipped it would be at 0 or 1.
  EXPECT_GT(group->alpha(), 0.05f);
  EXPECT_LT(group->alpha(), 0.95f);
  EXPECT_LT(panel->localScale().x, 1.0f);
  SettleAnimations();
  // Whatever the pop did on its way, the panel has to come to rest at full opacity and exactly its
  // normal size.
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);
  manager().CloseDialog(kProbe, true, true);
  Step(14);  // late on: the panel first gathers itself before it shrinks
  EXPECT_LT(group->alpha(), 0.95f);
  EXPECT_LT(panel->localScale().x, 1.0f);
}

TEST_F(BaseDialogTest, ASceneDisplayMovesUnderTheSceneInterfaceAndSoundsItsButtonsOnce) {
  engine::GameObject& ui = engine::GameObject::Create("UI");
  engine::GameObject& display = engine::GameObject::Create<engine::RectTransform>("Display");
  // A position other than the expected one, so the check below proves that it is set and not
  // merely kept.
  display.transform().SetLocalPosition({5, 5, 5});
  // The display is put together while inactive, so the button is already in place when activation
  // starts the BaseUIManager.
  display.SetActive(false);
  engine::GameObject& button = engine::GameObject::Create<engine::RectTransform>("Button", &display.transform());
  auto& clickable = button.AddComponent<engine::Button>();
  display.AddComponent<game::BaseUIManager>();
  display.SetActive(true);
  Step(2);
  EXPECT_EQ(display.transform().parent(), &ui.transform());
  EXPECT_EQ(display.transform().localPosition(), (engine::Vector3{0, 0, 1}));
  // Two frames have passed, so a sound added per frame would show up as a second listener.
  EXPECT_EQ(clickable.onClick.listenerCount(), 1);
}

}  // namespace
