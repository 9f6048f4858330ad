// The update dialogs: the store button opens the game's store page and leaves the dialog up;
// the optional one closes by the back key and its later button, the forced one by nothing.
#include "dialogs/UpdateDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/LanguageConfig.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/ForceUpdateDlg.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Runtime.h"
#include "engine/render/Screen.h"
#include "store/MyketStore.h"
#include "store/Purchaser.h"
#include "support/BusRecorder.h"
#include "support/DialogScene.h"

namespace {

using game::DialogType;
using Msg = game::MessageDispatcherType;

// Shows the optional and the forced update dialog and checks which actions open the store page and
// which close the dialog. The fixture puts a purchaser and its store back-end on one object,
// because the update button reaches the store page through them. Since the player cannot close the
// forced dialog, tests that need it gone remove it with ForceHideDialogFromStack. Opened pages are
// kept in application state, which is reset before each test.
const std::vector<std::string> kStorePage{"myket://download/com.qemragames.gildmere"};

class UpdateDlgTest : public testing_support::DialogScene {
 protected:
  UpdateDlgTest() {
    engine::Application::Reset();
    engine::Application::SetQuitHandler([] { engine::Runtime::Quit(); });
    engine::GameObject& store = engine::GameObject::Create("Purchaser");
    purchaser = &store.AddComponent<game::Purchaser>();
    // GetStore is a pointer member rather than a call; assigning it gives the purchaser the
    // back-end the button will use.
    purchaser->GetStore = &store.AddComponent<game::MyketStore>();
  }
  // Both conditions are needed, because a dialog covered by another can still count as open while
  // its object is switched off.
  bool Up(DialogType type) const { return dialog(type).isOpenning && dialog(type).gameObject().activeSelf(); }
  // Buttons are found by the text they show, so the lookup follows the current language.
  static std::string Text(const char* key) { return game::LanguageConfig::GetString(key); }

  game::Purchaser* purchaser = nullptr;
};

TEST_F(UpdateDlgTest, TheStoreButtonOfEitherDialogOpensTheStorePageAndLeavesItUp) {
  for (DialogType type : {DialogType::UpdateDlg, DialogType::ForceUpdateDlg}) {
    // Clears the page opened in the previous round; otherwise the second comparison would see two
    // entries.
    engine::Application::Reset();
    ShowSettled(type);
    ASSERT_TRUE(ClickButton(type, Text("UpdateDlg_Update"))) << game::DialogTypeName(type);
    SettleAnimations();
    EXPECT_EQ(engine::Application::OpenedURLs(), kStorePage);
    EXPECT_TRUE(Up(type)) << "coming back from the store shows it again";
    // Takes the dialog off the stack so the second type is not opened over the first.
    manager().ForceHideDialogFromStack(type);
  }
}

TEST_F(UpdateDlgTest, WithoutAStoreBackEndTheButtonWarnsAndOpensNothing) {
  // The facade makes its back-end as it starts; this one has none.
  Step(1);
  // The step above has let the purchaser start, so a back-end made at start is removed here too.
  // Clearing the pointer earlier would let the start fill it again.
  if (game::AbstractStore* made = purchaser->GetStore.get()) engine::Object::DestroyImmediate(made);
  purchaser->GetStore = nullptr;
  ShowSettled(DialogType::ForceUpdateDlg);
  ASSERT_TRUE(ClickButton(DialogType::ForceUpdateDlg, Text("UpdateDlg_Update")));
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
  EXPECT_TRUE(log.Contains("no store back-end yet"));
  EXPECT_TRUE(Up(DialogType::ForceUpdateDlg));
}

TEST_F(UpdateDlgTest, TheOptionalUpdateClosesByTheBackKeyAndByItsLaterButton) {
  ShowSettled(DialogType::UpdateDlg);
  ASSERT_NE(game::UpdateDlg::Instance(), nullptr);
  game::UpdateDlg::Instance()->PressEsc(Msg::PressEsc, {});
  // Read before settling: the flag is true only while the closing animation runs, so an instant
  // close would fail here.
  EXPECT_TRUE(dialog(DialogType::UpdateDlg).isAniming) << "with its animation";
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::UpdateDlg));

  ShowSettled(DialogType::UpdateDlg);
  ASSERT_TRUE(ClickButton(DialogType::UpdateDlg, Text("UpdateDlg_Later")));
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::UpdateDlg));
  // Neither way of closing may open the store page.
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
}

TEST_F(UpdateDlgTest, TheForcedUpdateCannotBeClosedByThePlayer) {
  ShowSettled(DialogType::ForceUpdateDlg);
  ASSERT_NE(game::ForceUpdateDlg::Instance(), nullptr);
  game::ForceUpdateDlg::Instance()->PressEsc(Msg::PressEsc, {});
  // Taps at half the width and 5% of the height, which is (500, 100) on a 1000 by 2000 screen.
  // Press and release each get their own frame so that both are processed.
  for (const auto state : {engine::PointerState::Down, engine::PointerState::Up}) {
    engine::Input::InjectPointer({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.05f}, state);
    Step();
  }
  ASSERT_TRUE(ClickButton(DialogType::ForceUpdateDlg, Text("UpdateDlg_Update")));
  SettleAnimations();
  EXPECT_TRUE(Up(DialogType::ForceUpdateDlg));
  EXPECT_EQ(DialogScene::FindButton(dialog(DialogType::ForceUpdateDlg), "X"), nullptr) << "no close button";
}

// Runs both stacking orders, since closing from the top could otherwise stop at the forced dialog
// or lose it when it is covered.
TEST_F(UpdateDlgTest, ClosingAllDialogsLeavesTheForcedUpdateUpAndClosesTheRest) {
  // On top, or covered by a dialog opened over it: either way it is what stays.
  const std::pair<DialogType, DialogType> orders[] = {
      {DialogType::UpdateDlg, DialogType::ForceUpdateDlg},
      {DialogType::ForceUpdateDlg, DialogType::UpdateDlg},
  };
  for (const auto& [first, second] : orders) {
    SCOPED_TRACE(game::DialogTypeName(second) + " on top");
    ShowSettled(first);
    ShowSettled(second);
    // Created anew in each round and destroyed at its end, so the count of 1 covers only this
    // round's call.
    auto& bus = testing_support::BusRecorder::Create({Msg::CloseAllDialogs});
    manager().CloseAllDialogs();
    SettleAnimations();
    EXPECT_EQ(bus.Count(Msg::CloseAllDialogs), 1);
    EXPECT_FALSE(Up(DialogType::UpdateDlg));
    EXPECT_TRUE(Up(DialogType::ForceUpdateDlg));
    // Despite its name this returns a number. A value of 2 would mean that bringing the forced
    // dialog back had counted it again.
    EXPECT_EQ(manager().IsDialogOpening(), 1) << "counted as open, once";
    ASSERT_EQ(manager().ReturnDialogStack.size(), 1u);
    EXPECT_EQ(manager().ReturnDialogStack[0].get(), &dialog(DialogType::ForceUpdateDlg));
    engine::Object::DestroyImmediate(&bus.gameObject());
    // CloseAllDialogs leaves the forced dialog up by design, so it is removed by hand before the
    // next order.
    manager().ForceHideDialogFromStack(DialogType::ForceUpdateDlg);
    SettleAnimations();
  }

  // Without the forced update, closing all still empties everything.
  ShowSettled(DialogType::UpdateDlg);
  manager().CloseAllDialogs();
  SettleAnimations();
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_TRUE(manager().ReturnDialogStack.empty());
}

TEST_F(UpdateDlgTest, LoadDataAsksTheBootObjectToGoOnLoading) {
  // The recorder must be listening before LoadData sends, as the message is checked right after
  // the call.
  auto& bus = testing_support::BusRecorder::Create({Msg::StartLoadData});
  ShowSettled(DialogType::UpdateDlg);
  game::UpdateDlg::Instance()->LoadData();
  ASSERT_EQ(bus.Count(Msg::StartLoadData), 1);
  // The count asserted above guarantees that the first message exists; monostate is the variant's
  // empty alternative.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bus.messages()[0].arg)) << "no argument";
}

}  // namespace
