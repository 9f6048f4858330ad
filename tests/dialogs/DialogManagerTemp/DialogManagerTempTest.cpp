// The dialog manager: opening, covering, bringing back and closing by kind, the return stack,
// the open list, the bus messages in their order, refusals, masks and the canvas camera.
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/Recorder.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogLook.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "support/BusRecorder.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using game::BaseDialog;
using game::DialogType;
using Msg = game::MessageDispatcherType;

// Short names keep the expected lists readable: in a stack {A, B}, B is the top, because the
// newest dialog is at the back.
constexpr DialogType A = DialogType::SettingDlg;
constexpr DialogType B = DialogType::HelpDlg;
constexpr DialogType C = DialogType::RateDlg;

class DialogManagerTempTest : public testing_support::DialogScene {
 protected:
  // Records these four types in the order they arrive, so a test can compare the whole sequence
  // and not just the counts.
  testing_support::BusRecorder& bus =
      testing_support::BusRecorder::Create({Msg::OpenDlg, Msg::RecoverDlg, Msg::CloseAllDialogs, Msg::PlayerCanPlay});

  std::vector<DialogType> Stack() const {
    std::vector<DialogType> kinds;
    for (const auto& d : manager().ReturnDialogStack) kinds.push_back(d->type);
    return kinds;
  }
  // Oldest entry first. Unlike the stack it can name a kind twice: a covered dialog keeps its
  // entry and gets another when it comes back.
  std::vector<DialogType> OpenList() const {
    std::vector<DialogType> kinds;
    for (const auto& d : manager().OpenningDialog) kinds.push_back(d->type);
    return kinds;
  }
  // Looks at the object, not at isOpenning. The two differ during an animated close, when
  // isOpenning is already false and the object is still active.
  bool Visible(DialogType type) const { return dialog(type).gameObject().activeSelf(); }
  void Close(DialogType type) { manager().CloseDialog(type, true, true); }
};

TEST_F(DialogManagerTempTest, ClosingTheCoverBringsTheCoveredDialogBack) {
  ShowSettled(A);
  ShowSettled(B);
  EXPECT_FALSE(Visible(A)) << "covered";
  EXPECT_FALSE(dialog(A).isOpenning);
  EXPECT_EQ(Stack(), (std::vector{A, B}));
  EXPECT_EQ(OpenList(), (std::vector{A, B})) << "the covered dialog keeps its entry";
  // Drops the messages of the two shows, so the counts below belong to the close alone.
  bus.Clear();

  // The stack goes from {A, B} to {A}. In the open list, B's entry is removed and A's return
  // appends a second one, so {A, B} becomes {A} and then {A, A}.
  Close(B);
  SettleAnimations();
  EXPECT_TRUE(Visible(A));
  EXPECT_FALSE(Visible(B));
  EXPECT_TRUE(dialog(A).isOpenning);
  EXPECT_EQ(Stack(), (std::vector{A}));
  EXPECT_EQ(OpenList(), (std::vector{A, A}));
  ASSERT_EQ(bus.Count(Msg::RecoverDlg), 1);
  // The assert before this guarantees one match, so the iterator can be dereferenced.
  const auto recovered = std::find_if(bus.messages().begin(), bus.messages().end(),
                                      [](const auto& m) { return m.type == Msg::RecoverDlg; });
  EXPECT_EQ(std::get<DialogType>(recovered->arg), A);
  EXPECT_EQ(bus.Count(Msg::CloseAllDialogs), 0);
}

TEST_F(DialogManagerTempTest, ClosingTheLastDialogTellsTheSceneInOrder) {
  ShowSettled(A);
  ShowSettled(B);
  // Closing B first leaves A with two entries in the open list. Removing just one of them on A's
  // close would leave the manager reporting an open dialog.
  Close(B);
  SettleAnimations();
  bus.Clear();

  Close(A);
  SettleAnimations();
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(OpenList().empty()) << "both entries of A go";
  EXPECT_FALSE(manager().IsDialogShowing());
  // The order is part of the contract: listeners hear that the dialogs are gone before the board
  // gets its input back.
  ASSERT_EQ(bus.Types(), (std::vector{Msg::CloseAllDialogs, Msg::PlayerCanPlay}));
  EXPECT_TRUE(std::get<bool>(bus.messages()[1].arg));
}

TEST_F(DialogManagerTempTest, CloseAllDialogsSendsOnlyItsOwnMessage) {
  ShowSettled(A);
  ShowSettled(B);
  bus.Clear();
  manager().CloseAllDialogs();
  // The whole list is compared, so PlayerCanPlay is not sent here, unlike after closing the last
  // dialog with CloseDialog.
  EXPECT_EQ(bus.Types(), (std::vector{Msg::CloseAllDialogs}));
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(OpenList().empty());
  EXPECT_FALSE(Visible(A));
  EXPECT_FALSE(Visible(B));
}

TEST_F(DialogManagerTempTest, EveryShowTakesTheBoardInputAndAnnouncesTheKind) {
  manager().ShowDialog(A, {}, DialogType::None);
  // The board input is taken before the kind is announced, so a listener of OpenDlg finds the
  // board already blocked.
  ASSERT_EQ(bus.Types(), (std::vector{Msg::PlayerCanPlay, Msg::OpenDlg}));
  EXPECT_FALSE(std::get<bool>(bus.messages()[0].arg));
  EXPECT_EQ(std::get<DialogType>(bus.messages()[1].arg), A);
}

TEST_F(DialogManagerTempTest, AKindStillPlayingItsShowCannotBeOpenedOrClosed) {
  manager().ShowDialog(A, {}, DialogType::None);
  // Two frames leave the show unfinished; the assert makes sure the requests below really meet an
  // animating dialog.
  Step(2);
  ASSERT_TRUE(dialog(A).isAniming);
  bus.Clear();

  manager().ShowDialog(A, {}, DialogType::None);
  Close(A);
  EXPECT_TRUE(bus.messages().empty());
  EXPECT_EQ(Stack(), (std::vector{A}));
  EXPECT_EQ(OpenList(), (std::vector{A}));
  EXPECT_TRUE(Visible(A));

  SettleAnimations();
  EXPECT_FALSE(dialog(A).isAniming);
  // The animation is over, but a shown dialog has isCanOpen false. Without the refusal a second
  // entry for A would appear in the open list.
  manager().ShowDialog(A, {}, DialogType::None);
  EXPECT_EQ(OpenList(), (std::vector{A})) << "an open kind is refused too";
  Close(A);
  EXPECT_FALSE(dialog(A).isOpenning) << "once shown it closes";
}

TEST_F(DialogManagerTempTest, AnotherKindOpensOverOneStillAnimatingAndDropsItsShow) {
  manager().ShowDialog(A, {}, DialogType::None);
  Step(2);
  ASSERT_TRUE(dialog(A).isAniming);
  // The new show hides A in the middle of its animation. A must end with the flags of a hidden
  // dialog, otherwise the manager would refuse to open or close it later.
  ShowSettled(B);
  EXPECT_FALSE(Visible(A));
  // Hidden mid-show: its pending end of the show never sets the shown flags.
  EXPECT_FALSE(dialog(A).isAniming);
  EXPECT_TRUE(dialog(A).isCanOpen);
  EXPECT_TRUE(dialog(A).isCanClose);
  Close(B);
  SettleAnimations();
  EXPECT_TRUE(Visible(A));
}

TEST_F(DialogManagerTempTest, ACloseTypeClosesAtOnceAndComesBackAfterTheNewDialog) {
  ShowSettled(A);
  // The third argument names a dialog to close first. Covering alone would leave the open list at
  // {A, B}; here A loses its entry but keeps its place on the stack, which is why it can come
  // back.
  manager().ShowDialog(B, {}, A);
  EXPECT_FALSE(Visible(A)) << "closed without animation";
  EXPECT_FALSE(dialog(A).isOpenning);
  EXPECT_EQ(Stack(), (std::vector{A, B}));
  EXPECT_EQ(OpenList(), (std::vector{B}));
  SettleAnimations();
  Close(B);
  SettleAnimations();
  EXPECT_TRUE(Visible(A));
  EXPECT_TRUE(dialog(A).isOpenning);
}

TEST_F(DialogManagerTempTest, OnlyTheLastDialogOfTheStackClosesWithItsAnimation) {
  ShowSettled(A);
  ShowSettled(B);
  // No settling before the check, so B has to be inactive as soon as CloseDialog returns.
  Close(B);
  EXPECT_FALSE(Visible(B)) << "hands over to A: no animation";
  SettleAnimations();
  Close(A);
  // With nothing underneath to show, the close is animated: A stays active until the clip has
  // ended.
  EXPECT_TRUE(Visible(A)) << "the last one plays its hide";
  EXPECT_TRUE(dialog(A).isAniming);
  SettleAnimations();
  EXPECT_FALSE(Visible(A));
  EXPECT_TRUE(dialog(A).isCanOpen);
}

TEST_F(DialogManagerTempTest, AKindAlreadyOnTopIsNotPushedTwice) {
  ShowSettled(A);
  ShowSettled(B);
  // B is popped while A remains on the stack, hidden. That makes A the top entry when it is shown
  // again, and a second push would give {A, A}.
  manager().CloseDialog(B, false, false);  // no return handling: A stays covered
  EXPECT_EQ(Stack(), (std::vector{A}));
  EXPECT_FALSE(Visible(A));
  ShowSettled(A);
  EXPECT_EQ(Stack(), (std::vector{A}));
  EXPECT_TRUE(Visible(A));
}

TEST_F(DialogManagerTempTest, ADialogOffTheStackClosesAtOnceAndLeavesTheStack) {
  // Level 0 keeps the dialog off the return stack, though it still covers A and counts as open.
  dialog(B).level = 0;  // never pushed
  ShowSettled(A);
  ShowSettled(B);
  EXPECT_EQ(Stack(), (std::vector{A}));
  bus.Clear();
  Close(B);
  EXPECT_FALSE(Visible(B)) << "no animation off the top of the stack";
  // The top is A and not the dialog being closed, so the close must not pop it.
  EXPECT_EQ(Stack(), (std::vector{A}));
  EXPECT_TRUE(Visible(A)) << "return handling brings back the top";
  EXPECT_EQ(bus.Count(Msg::CloseAllDialogs), 0);
}

TEST_F(DialogManagerTempTest, CloseAllDialogsAlsoClosesOneStillPlayingItsShow) {
  ShowSettled(A);
  manager().ShowDialog(B, {}, DialogType::None);
  Step(2);
  ASSERT_TRUE(dialog(B).isAniming);
  manager().CloseAllDialogs();
  EXPECT_FALSE(Visible(B));
  EXPECT_FALSE(dialog(B).isOpenning);
  // Lets the time of the dropped animation run out, so a leftover callback would have its chance
  // to change B again.
  SettleAnimations();
  EXPECT_FALSE(Visible(B)) << "its pending end of the show went with it";
  ShowSettled(B);
  EXPECT_TRUE(Visible(B));
}

TEST_F(DialogManagerTempTest, RefusedRequestsChangeNothing) {
  ShowSettled(A);
  bus.Clear();
  // Removes the kind altogether, so the requests for C below meet a dialog that does not exist,
  // while those for B meet one that exists but is closed.
  manager().DestroyDialog(C);
  Step();
  manager().ShowDialog(C, {}, DialogType::None);  // no longer created
  manager().ShowDialog(DialogType::None, {}, DialogType::None);
  manager().CloseDialog(B, true, true);  // not open
  manager().CloseDialog(C, true, true);
  manager().RecoveryDialog(C);
  // A refusal has to come before the first side effect: no message, no change to either list, and
  // A stays on screen.
  EXPECT_TRUE(bus.messages().empty());
  EXPECT_EQ(Stack(), (std::vector{A}));
  EXPECT_EQ(OpenList(), (std::vector{A}));
  EXPECT_TRUE(Visible(A));
  EXPECT_EQ(manager().GetDialog(C), nullptr);
}

TEST_F(DialogManagerTempTest, AReturnKindOpensInsteadOfTheCoveredDialog) {
  ShowSettled(A);
  // The return kind takes precedence over the stack. When B closes, C is pushed above A, so A
  // stays hidden underneath: {A, B} becomes {A} and then {A, C}.
  dialog(B).returnType = C;
  ShowSettled(B);
  Close(B);
  SettleAnimations();
  EXPECT_TRUE(Visible(C));
  EXPECT_FALSE(Visible(A));
  EXPECT_EQ(Stack(), (std::vector{A, C}));
}

TEST_F(DialogManagerTempTest, ADialogMarkedForDestructionGoesAfterItsClose) {
  dialog(B).isDestroy = true;
  ShowSettled(B);
  manager().CloseDialog(B, false, true);
  // No frame has passed yet; the manager forgets the dialog within the close itself.
  EXPECT_EQ(manager().GetDialog(B), nullptr);
  Step();
  // ShowDialog does not create a missing dialog, so this request is refused until CreateDialog has
  // been called.
  manager().ShowDialog(B, {}, DialogType::None);
  EXPECT_FALSE(manager().IsDialogShowing());
  manager().CreateDialog(B);  // made again on demand
  ShowSettled(B);
  EXPECT_TRUE(manager().IsDialogShowing());
}

TEST_F(DialogManagerTempTest, ForceHideTakesOneKindOffTheStackQuietly) {
  ShowSettled(A);
  ShowSettled(B);
  ShowSettled(C);
  bus.Clear();
  // Takes B out of the middle: {A, B, C} becomes {A, C}. C remains shown on top, and later returns
  // skip straight from C to A.
  manager().ForceHideDialogFromStack(B);
  EXPECT_EQ(Stack(), (std::vector{A, C}));
  EXPECT_EQ(OpenList(), (std::vector{A, C}));
  EXPECT_FALSE(dialog(B).isOpenning);
  EXPECT_TRUE(bus.messages().empty());
  Close(C);
  SettleAnimations();
  EXPECT_TRUE(Visible(A)) << "B no longer comes back";
  EXPECT_FALSE(Visible(B));
}

TEST_F(DialogManagerTempTest, ShowDialogAndPopAllLeavesOnlyTheNewDialog) {
  ShowSettled(A);
  ShowSettled(B);
  // Both earlier dialogs leave the stack as well as the open list, so closing C would bring
  // nothing back.
  manager().ShowDialogAndPopAll(C, {});
  SettleAnimations();
  EXPECT_EQ(Stack(), (std::vector{C}));
  EXPECT_EQ(OpenList(), (std::vector{C}));
  EXPECT_FALSE(Visible(A));
  EXPECT_FALSE(Visible(B));
}

TEST_F(DialogManagerTempTest, TheMaskFollowsItsFlag) {
  // The mask is dereferenced from here on, so a missing one must stop the test.
  ASSERT_TRUE(manager().DlgMask);
  EXPECT_FALSE(manager().DlgMask->activeSelf()) << "hidden when the manager wakes";
  manager().MaskAllDlg();
  EXPECT_TRUE(game::GlobalVariables::IsMaskDialog);
  EXPECT_TRUE(manager().DlgMask->activeSelf());
  manager().CancelMaskAllDlg();
  EXPECT_FALSE(game::GlobalVariables::IsMaskDialog);
  EXPECT_FALSE(manager().DlgMask->activeSelf());
}

TEST_F(DialogManagerTempTest, TheCanvasDrawsThroughTheInterfaceCameraAfterASceneLoad) {
  auto* canvas = manager().GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // Called directly while no camera carries the tag, to show that the canvas falls back to drawing
  // without one.
  manager().UpdateCanvasCamera();
  EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceOverlay) << "no camera tagged UICamera";

  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {
    engine::GameObject& go = engine::GameObject::Create("UICamera");
    // The camera is looked up by its tag; the equal object name is just what the check further
    // down reads.
    go.SetTag("UICamera");
    go.AddComponent<engine::Camera>();
  });
  // The test does not call UpdateCanvasCamera again, so the manager has to find the new camera as
  // a result of the scene load.
  engine::SceneManager::LoadScene("CastleScene");
  Step();
  EXPECT_EQ(manager().SceneName, "CastleScene");
  EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
  ASSERT_NE(canvas->worldCamera(), nullptr);
  EXPECT_EQ(canvas->worldCamera()->gameObject().name(), "UICamera");
  EXPECT_FLOAT_EQ(canvas->planeDistance(), 3.5f);
  EXPECT_EQ(canvas->sortingLayerName(), "UI");
  EXPECT_EQ(canvas->sortingOrder(), 200);
  // The dialogs were created before the load, so the manager and its children must have survived
  // the change of scene.
  ShowSettled(A);
  EXPECT_TRUE(Visible(A)) << "the dialogs made at start-up work in the new scene";
}

// Shows only with a text argument, as the general pop-up shows only with its record.
class PickyDialog : public BaseDialog {
 public:
  // The pointer form of any_cast gives null for an empty argument and for another type, without
  // throwing. Returning before BaseDialog::Show leaves the dialog's flags and the bus untouched,
  // and the manager has to notice that nothing was shown.
  void Show(const std::any& obj) override {
    if (std::any_cast<std::string>(&obj) == nullptr) return;
    BaseDialog::Show(obj);
  }
};

class RefusedShowTest : public DialogManagerTempTest {
 protected:
  static constexpr DialogType kPicky = DialogType::GeneralPopUpDlg;
  // Destroys the existing dialog, lets a frame pass and registers a builder for the same path, so
  // the manager creates the PickyDialog in its place.
  RefusedShowTest() {
    manager().DestroyDialog(kPicky);
    Step();
    engine::Prefabs::Register(game::DialogResourcePath(kPicky), [](engine::Transform& parent) -> engine::GameObject& {
      game::DialogLook look(parent, kPicky);
      look.AddDialog<PickyDialog>();
      return look.root();
    });
    manager().CreateDialog(kPicky);
  }
};

TEST_F(RefusedShowTest, AShowWithoutItsArgumentLeavesNothingOpen) {
  // The empty argument makes the dialog refuse. The manager must then undo its own part: the stack
  // entry, the open entry and the active object.
  manager().ShowDialog(kPicky, {}, DialogType::None);
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(dialog(kPicky).isOpenning);
  EXPECT_FALSE(Visible(kPicky));
  EXPECT_TRUE(bus.messages().empty()) << "the board input was never taken, so it is not given back";

  // The argument must be a std::string; a bare literal would be held as a char pointer and fail
  // the cast.
  ShowSettled(kPicky, std::string("later pop-ups still open"));
  EXPECT_TRUE(Visible(kPicky));
  EXPECT_EQ(OpenList(), (std::vector{kPicky}));
}

TEST_F(RefusedShowTest, TheDialogItWouldHaveCoveredComesBack) {
  ShowSettled(A);
  bus.Clear();
  // An int is refused like an empty argument. By then A has been covered, so the manager has to
  // bring it back instead of leaving an empty screen.
  manager().ShowDialog(kPicky, 42, DialogType::None);
  EXPECT_TRUE(Visible(A));
  EXPECT_TRUE(dialog(A).isOpenning);
  EXPECT_EQ(Stack(), (std::vector{A}));
  // The first entry was kept while A was covered, the second comes from its return, as after an
  // ordinary close of a covering dialog.
  EXPECT_EQ(OpenList(), (std::vector{A, A}));
  EXPECT_EQ(bus.Count(Msg::OpenDlg), 0);
  SettleAnimations();
  Close(A);
  SettleAnimations();
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_EQ(bus.Count(Msg::PlayerCanPlay), 2) << "taken by A's return, given back by its close";
}

TEST_F(RefusedShowTest, TheDialogItClosedComesBack) {
  ShowSettled(A);
  // Here A was closed and not just covered, but it kept its place on the stack, and that is what
  // the return works from.
  manager().ShowDialog(kPicky, {}, A);
  EXPECT_TRUE(Visible(A));
  EXPECT_TRUE(dialog(A).isOpenning);
  EXPECT_EQ(Stack(), (std::vector{A}));
}

class DialogOpenerTest : public DialogManagerTempTest {
 protected:
  testing_support::ScopedDataDir data;
  // The recorder is shared by the whole process, so events of earlier tests would otherwise be
  // counted here; the destructor does the same for later ones.
  DialogOpenerTest() { analytics::Recorder::Main().Clear(); }
  ~DialogOpenerTest() override { analytics::Recorder::Main().Clear(); }
};

TEST_F(DialogOpenerTest, TheBankTappedNeedsTheServerElseTheLostNetworkNoticeOpens) {
  manager().MaskAllDlg();
  // The second argument says that the player tapped the bank. With false, the same refusal would
  // be reported but no notice would open.
  manager().OpenBankDlg(0, true, DialogType::None);
  EXPECT_FALSE(dialog(DialogType::BankDlg).isOpenning);
  EXPECT_TRUE(dialog(DialogType::LostNetworkDlg).isOpenning);
  const auto events = analytics::Recorder::Main().Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "bank_open_failed");
  EXPECT_EQ(events[0].attributes.at("reason"), "nakama_not_connected");
  EXPECT_TRUE(game::GlobalVariables::IsMaskDialog) << "a failed opener leaves the mask alone";
}

TEST_F(DialogOpenerTest, TheRewardOpensAtOnceBelowTheDelayThresholdAndLaterFromIt) {
  manager().MaskAllDlg();
  // The threshold is 0.05 s and itself counts as a delay: 0.049 opens inside the call, 0.05 needs
  // a few frames.
  manager().OpenGetRewardDlg(0.049f, std::string("gift"), DialogType::None);
  EXPECT_TRUE(dialog(DialogType::GetRewardDlg).isOpenning);
  EXPECT_FALSE(game::GlobalVariables::IsMaskDialog);
  SettleAnimations();
  manager().CloseAllDialogs();

  manager().OpenGetRewardDlg(0.05f, std::string("gift"), DialogType::None);
  EXPECT_FALSE(dialog(DialogType::GetRewardDlg).isOpenning) << "goes through the delayed task";
  Step(5);
  EXPECT_TRUE(dialog(DialogType::GetRewardDlg).isOpenning);
}

}  // namespace
