// Showing and timing the idle conversations' speech bubbles.
#include "roles/IdleBubbleManager.h"

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Debug.h"
#include "roles/IdleDialogManager.h"
#include "roles/Role.h"
#include "roles/RoleManager.h"

namespace game {

// Puts speech bubbles over characters and hands control back to the conversation behind a bubble
// once it is done. Slots are indexed by speaker, while the stored owner is the character whose
// conversation is running; the two can differ. ShowBubble fills a slot, FinishStep empties it and
// moves its owner's conversation on, and StopIdle removes bubbles without moving any conversation.
// A slot is rewritten before the dialog manager is called, so code reached from there sees the new
// state.
bool IdleBubbleManager::ShowBubble(const IdleBubbleConfigData& request, int index, int owner) {
  const int speaker = static_cast<int>(request.roleType);
  const std::string where = "IdleBubbleManager: entry " + std::to_string(index) + " (\"" + request.Key + "\")";
  if (!IdleManager::IsRole(speaker, "IdleBubbleManager")) return false;
  const RoleManager* roles = RoleManager::Instance();
  Role* role = roles != nullptr ? roles->GetRole(request.roleType) : nullptr;
  if (role == nullptr) {
    engine::Debug::LogError(where + ": " + std::string(RoleTypeName(request.roleType)) + " is not in the castle");
    return false;
  }
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  engine::GameObject* go = display != nullptr ? engine::Prefabs::Instantiate(bubble, &display->transform()) : nullptr;
  BubbleManager* shown = go != nullptr ? go->GetComponent<BubbleManager>() : nullptr;
  if (shown == nullptr) {
    // The template can be instantiated and still lack a BubbleManager; the object is destroyed so
    // that none is left under the display.
    if (go != nullptr) engine::Object::Destroy(go);
    engine::Debug::LogError(where + ": no castle display or bubble template \"" + bubble + "\"");
    return false;
  }
  go->SetActive(true);

  // The speaker's bubble of another conversation makes way; that conversation goes on as if
  // its bubble had timed out, so neither owner's routine waits for ever.
  const ShownBubble previous = showBubbleArray[speaker];
  // If owner 1 takes the slot of owner 2, owner 2 must move on, as its bubble will no longer
  // report. If owner 1 replaces its own bubble, moving on would start a second entry beside the
  // one now shown.
  const bool replaced = previous.bubble && previous.owner != owner;
  showBubbleArray[speaker] = {shown, owner};
  shown->Enter(role, LanguageConfig::GetString(request.Key));
  role->SetBubble(go);
  engine::Debug::Log("IdleBubbleManager: bubble " + request.Key + " shown over " +
                     std::string(RoleTypeName(request.roleType)));
  if (replaced && IdleManager::IsRole(previous.owner, "IdleBubbleManager")) {
    if (IdleDialogManager* dialogs = IdleDialogManager::Instance()) dialogs->RunNextConversation(previous.owner);
  }
  return true;
}

void IdleBubbleManager::FinishStep(int speaker) {
  if (!IdleManager::IsRole(speaker, "IdleBubbleManager")) return;
  const ShownBubble shown = showBubbleArray[speaker];
  showBubbleArray[speaker] = {};
  // A slot without a bubble holds owner -1, which IsRole refuses and logs, so no conversation
  // moves.
  if (IdleManager::IsRole(shown.owner, "IdleBubbleManager")) {
    if (IdleDialogManager* dialogs = IdleDialogManager::Instance()) dialogs->RunNextConversation(shown.owner);
  }
  if (BubbleManager* bubbleShown = shown.bubble.get()) bubbleShown->DestoryBubble();
}

void IdleBubbleManager::StopIdle() {
  for (ShownBubble& shown : showBubbleArray) {
    if (BubbleManager* bubbleShown = shown.bubble.get()) {
      engine::Debug::Log("IdleBubbleManager: bubble over " + std::string(RoleTypeName(bubbleShown->speaker())) +
                         " removed");
      bubbleShown->DestoryBubble();
    }
    shown = {};
  }
}

}  // namespace game
