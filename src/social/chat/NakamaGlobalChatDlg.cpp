// The chat dialog's template.
#include "social/chat/NakamaGlobalChatDlg.h"

#include "dialogs/DialogPrefabs.h"
#include "engine/objects/Prefabs.h"

namespace game {

void NakamaGlobalChatDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::GlobalChatDlg), [](engine::Transform& parent) -> engine::GameObject& {
    return DialogPrefabs::BuildEmpty<NakamaGlobalChatDlg>(parent, DialogType::GlobalChatDlg);
  });
}

}  // namespace game
