// The dialog framework set up as start-up leaves it, for tests.
#include "support/DialogScene.h"

#include <gtest/gtest.h>

#include "core/app/GlobalVariables.h"
#include "core/text/TextLabel.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/DialogPrefabs.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "social/chat/AIChatBotDialogue.h"
#include "social/chat/NakamaGlobalChatDlg.h"
#include "store/ShopDlg.h"
#include "social/legacy/LegacySocialScreens.h"
#include "support/UiClicks.h"

namespace testing_support {

// Builds the dialog framework for a test and drives it through the manager. Templates are
// registered first, because the manager's tree is instantiated from its registered path and
// CreateDialog then makes one dialog of each type. Tests open dialogs with ShowSettled, which
// steps past the animation, and press buttons with ClickButton, which finds them by label text.
DialogScene::DialogScene() {
  game::GlobalVariables::Reset();
  game::DialogPrefabs::Register();
  game::AIChatBotDialogue::RegisterPrefab();
  game::NakamaGlobalChatDlg::RegisterPrefab();
  game::ShopDlg::RegisterPrefab();
  game::LegacySocialScreens::RegisterPrefabs();
  engine::GameObject* root = engine::Prefabs::Instantiate(game::DialogPrefabs::kManagerPath);
  engine::Object::DontDestroyOnLoad(root);
  engine::GameObject& events = engine::GameObject::Create("EventSystem");
  events.AddComponent<engine::EventSystem>();
  engine::Object::DontDestroyOnLoad(&events);
  for (game::DialogType type : game::kAllDialogTypes) manager().CreateDialog(type);
}

// Only the globals are reset here; the base fixture's destructor runs afterwards and resets the
// engine.
DialogScene::~DialogScene() { game::GlobalVariables::Reset(); }

game::DialogManagerTemp& DialogScene::manager() const {
  game::DialogManagerTemp* manager = game::DialogManagerTemp::Instance();
  EXPECT_NE(manager, nullptr);
  return *manager;
}

// Looks the dialog up on each call and names the type in the failure message, so a missing
// registration is easy to trace.
game::BaseDialog& DialogScene::dialog(game::DialogType type) const {
  game::BaseDialog* found = manager().GetDialog(type);
  EXPECT_NE(found, nullptr) << game::DialogTypeName(type);
  return *found;
}

// The steps run on virtual time, so waiting out the animation costs frames and no real delay.
void DialogScene::ShowSettled(game::DialogType type, std::any obj, game::DialogType closeType) {
  manager().ShowDialog(type, std::move(obj), closeType);
  SettleAnimations();
}

void DialogScene::SettleAnimations() {
  // The animations last one hide clip; a few frames more let the last delayed task run.
  Step(static_cast<int>(game::DialogLook::kAnimationSeconds / kFrameTime) + 4);
}

engine::Button* DialogScene::FindButton(const game::BaseDialog& dialog, const std::string& label) {
  for (engine::Button* button : dialog.GetComponentsInChildren<engine::Button>()) {
    // A button may have no label, so the null check comes before the text is compared. The match
    // is exact, and the first button found wins when two share a text.
    const game::TextLabel* text = game::DialogLook::LabelOf(*button);
    if (text != nullptr && text->rawText() == label) return button;
  }
  return nullptr;
}

// False can also come from Click itself, when the button was found but the click did not succeed.
bool DialogScene::ClickButton(game::DialogType type, const std::string& label) const {
  engine::Button* button = FindButton(dialog(type), label);
  if (button == nullptr) return false;
  return Click(*button);
}

}  // namespace testing_support
