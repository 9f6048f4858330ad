// The conversation's part of a story.
#include "story/PlotDialogManager.h"

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/log/DebugUtils.h"
#include "core/config/JsonAsset.h"
#include "core/text/LanguageConfig.h"
#include "dialogs/BaseUI.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "chapter/ChapterFormat.h"
#include "story/Dialog.h"
#include "story/DialogUIManager.h"
#include "story/PlotManager.h"

namespace game {

namespace {

// The match is exact and case-sensitive: "Luna" gives 3, while "luna" falls through to 0.
int32_t SpeakerType(std::string_view speaker) {
  if (speaker == "John") return 1;
  if (speaker == "Arthur") return 2;
  if (speaker == "Luna") return 3;
  if (speaker == "Dezu") return 4;
  return 0;  // "Brena", and anyone the table does not know
}

}  // namespace

// A table that is missing or does not load leaves dialogConfig empty. That affects only the legacy
// lookups, StartDialog and GetConversation, since conversation sections bring their own entries.
void PlotDialogManager::Awake() {
  instance = this;
  if (!engine::Resources::Exists(DialogConfigPath)) return;
  if (auto rows = JsonAsset::LoadRecords<DialogConfigData>(DialogConfigPath)) dialogConfig = std::move(*rows);
}

// "*hello|n1|Luna|p1|Left" gives Key "hello", roleType 3, Image "p1" and LeftOrRight 0; RoleName
// is the text found for "n1". Fields after the fifth are ignored.
std::optional<DialogConfigData> PlotDialogManager::ParseEntry(std::string_view entry) {
  const std::vector<std::string> fields = ChapterFormat::Split(entry, '|');
  if (fields.size() < 5) {
    DebugUtils::LogError(DebugType::Plot, "PlotDialogManager: conversation entry \"" + std::string(entry) +
                                              "\" has fewer than five fields; skipped");
    return std::nullopt;
  }
  DialogConfigData line;
  // The mark is dropped whatever character it is. A first field that is empty or holds just the
  // mark leaves Key empty, and DealDialog passes over such a line without showing it.
  line.Key = fields[0].empty() ? std::string() : fields[0].substr(1);
  line.roleType = SpeakerType(fields[2]);
  line.RoleName = LanguageConfig::GetString(fields[1]);
  line.Image = fields[3];
  line.LeftOrRight = fields[4] == "Left" ? 0 : 1;
  return line;
}

void PlotDialogManager::StartConversationAction(const CDConversationConfig& config, int32_t currStep) {
  plotStep = currStep;
  _conversationIndex = 0;
  conversationList = config.convList;
  // A section without lines still ends its step.
  if (conversationList.empty()) {
    StartCoroutine(ReportEnd());
    return;
  }
  RunNextConversation();
}

// _conversationIndex names the next entry to play, not the one being spoken. An empty entry ends
// the conversation even when others follow it, while a malformed one is passed over and the loop
// tries the next.
void PlotDialogManager::RunNextConversation() {
  while (true) {
    if (_conversationIndex >= conversationList.size() || conversationList[_conversationIndex].empty()) {
      StartCoroutine(ReportEnd());
      return;
    }
    std::optional<DialogConfigData> line = ParseEntry(conversationList[_conversationIndex]);
    // Advancing before the check matters: a malformed entry would otherwise be parsed again
    // without end.
    ++_conversationIndex;
    if (!line) continue;
    currDialogData = std::move(line);
    StartCoroutine(DealDialog());
    return;
  }
}

// The frame's wait keeps a conversation with nothing to say from reporting while
// PlotManager::StartNewAction is still adding the step's later conditions, such as the one for its
// sound.
engine::Routine PlotDialogManager::ReportEnd() {
  co_await engine::NextFrame{};
  if (PlotManager* plot = PlotManager::Instance()) plot->FinishOneCondition(plotStep);
}

engine::Routine PlotDialogManager::DealDialog() {
  co_await engine::NextFrame{};
  isStepFinished = false;
  if (!currDialogData || currDialogData->Key.empty()) {
    FinishStep();
    co_return;
  }
  Dialog dialog{currDialogData->Key, currDialogData->LeftOrRight, currDialogData->RoleName, currDialogData->Image};
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display != nullptr && !display->isPlotMaskShow) {
    display->ShowMask();
    co_await engine::WaitForSeconds{kMaskSeconds};
  }
  if (DialogUIManager* panel = DialogUIManager::Instance()) {
    panel->ShowDialog(dialog);
  } else {
    // Nobody could tap the line away: it ends by itself.
    DebugUtils::LogError(DebugType::Plot, "PlotDialogManager: no speech panel for line " + dialog.content);
    FinishStep();
    co_return;
  }
  // Fetched again because the display may have gone during the mask's wait.
  display = CastleSceneUIManager::Instance();
  if (display != nullptr) display->ShowPlotBubble();
  BaseUI::PlayEffect(kBubbleSound);
}

// This ends a line, not the whole step: RunNextConversation decides whether another line follows
// or ReportEnd runs.
void PlotDialogManager::FinishStep() {
  isStepFinished = true;
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ClearBubble();
  RunNextConversation();
}

// Stopping the coroutines also cancels a waiting DealDialog or ReportEnd, so the dropped
// conversation neither shows another line nor reports. Bubble and panel are cleared here because
// FinishStep, which would play on, is not called.
void PlotDialogManager::StopStep() {
  conversationList.clear();
  _conversationIndex = 0;
  currDialogData.reset();
  isStepFinished = true;
  StopAllCoroutines();
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ClearBubble();
  if (DialogUIManager* panel = DialogUIManager::Instance()) panel->ForceHide();
}

bool PlotDialogManager::JudgeNextHaveDialog() const {
  return _conversationIndex < conversationList.size() && !conversationList[_conversationIndex].empty();
}

void PlotDialogManager::StartDialog(const std::string& dialogID) {
  for (const DialogConfigData& row : dialogConfig) {
    if (row.Key == dialogID) currDialogData = row;
  }
  // One line and no entries after it: the tap that ends the line reports the step.
  conversationList.clear();
  _conversationIndex = 0;
  isStepFinished = false;
  StartCoroutine(DealDialog());
}

// The pointer leads into dialogConfig, so it holds only as long as that vector is not changed. It
// is null when no row has the key.
const DialogConfigData* PlotDialogManager::GetConversation(const std::string& dialogID) const {
  for (const DialogConfigData& row : dialogConfig) {
    if (row.Key == dialogID) return &row;
  }
  return nullptr;
}

}  // namespace game
