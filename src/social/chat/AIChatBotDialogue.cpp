// The companion dialog's template.
#include "social/chat/AIChatBotDialogue.h"

#include "dialogs/DialogPrefabs.h"
#include "engine/objects/Prefabs.h"

namespace game {

void AIChatBotDialogue::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::ChatBotDlg), [](engine::Transform& parent) -> engine::GameObject& {
    return DialogPrefabs::BuildEmpty<AIChatBotDialogue>(parent, DialogType::ChatBotDlg);
  });
}

}  // namespace game
