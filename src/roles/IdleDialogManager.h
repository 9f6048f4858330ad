// The conversation part of an idle step: shows the entries one after another as speech
// bubbles, one per bubble time-out whoever speaks, and reports one frame after the last.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/IDConversationConfig.h"
#include "roles/IdleBubbleConfigData.h"
#include "roles/IdleManager.h"

namespace game {

class IdleDialogManager : public engine::Component, public SingletonComponent<IdleDialogManager> {
 public:
  static constexpr std::string_view kBubbleSound = "main_bubble";

  // The castle scene's manager; null elsewhere.
  static IdleDialogManager* Instance() { return Current(); }

  void StartConversationAction(const IDConversationConfig& config, int step, int owner);
  // Shows the owner's next entry a frame from now, or reports the part a frame from now when
  // the entries are used up or the next one is empty. An entry whose speaker is no character
  // in the castle is logged and passed over.
  void RunNextConversation(int owner);
  // Stops the pending entries and reports and removes every idle bubble.
  void StopIdle();

  // One key of an entry's list, drawn at random, and its speaker; nullopt (logged) when the
  // entry names no role type.
  static std::optional<IdleBubbleConfigData> DrawEntry(const std::string& entry);

  IdleManager::PerRole<int32_t> idleCurrStepArray{};
  IdleManager::PerRole<int32_t> idleCurrConversationIndexArray{};
  // The owner's conversation entries, a copy of the section's.
  IdleManager::PerRole<std::vector<std::string>> idleStepFinishConditionArrayList{};
  IdleManager::PerRole<IdleBubbleConfigData> idleBubbleConfigDataArray{};

 protected:
  void Awake() override { ClaimInstance(); }

 private:
  engine::Routine ShowNextFrame(int owner, IdleBubbleConfigData request, int index);
  engine::Routine ReportNextFrame(int owner, int step);
};

}  // namespace game
