// The story step that speaks a conversation: walks the section's entries
// "<mark><text key>|<name key>|<speaker>|<portrait>|<side>", hands each line to the speech
// panel and reports the step once after the last line has been tapped away.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "chapter/CDConversationConfig.h"
#include "story/DialogConfigData.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotDialogManager : public PlotStepManager {
 public:
  static constexpr std::string_view DialogConfigPath = "Config/Plot/DialogConfig";
  static constexpr std::string_view kBubbleSound = "main_bubble";
  // The cinema bars take this long to come in before the first line shows.
  static constexpr float kMaskSeconds = 0.2f;

  // The castle scene's manager; null elsewhere.
  static PlotDialogManager* Instance() { return instance.get(); }

  void StartConversationAction(const CDConversationConfig& config, int32_t currStep);
  // Ends the current line and plays the next entry (the step reports after the last).
  void FinishStep() override;
  // Drops the conversation at once, with no report, and takes the panel down.
  void StopStep() override;
  // Whether an entry to speak follows the current one.
  bool JudgeNextHaveDialog() const;
  // Legacy plots: speaks the last table row with that key as a one-line conversation.
  void StartDialog(const std::string& dialogID);
  // The first table row with that key.
  const DialogConfigData* GetConversation(const std::string& dialogID) const;

  // An entry as the line it speaks; nothing (logged) when it has fewer than five fields.
  static std::optional<DialogConfigData> ParseEntry(std::string_view entry);

  std::vector<DialogConfigData> dialogConfig;
  std::optional<DialogConfigData> currDialogData;
  std::vector<std::string> conversationList;
  std::size_t _conversationIndex = 0;

 protected:
  void Awake() override;

 private:
  void RunNextConversation();
  engine::Routine DealDialog();
  engine::Routine ReportEnd();

  static inline engine::Handle<PlotDialogManager> instance;
};

}  // namespace game
