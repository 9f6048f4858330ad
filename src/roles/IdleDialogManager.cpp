// The conversation part of the idle steps.
#include "roles/IdleDialogManager.h"

#include "dialogs/BaseUI.h"
#include "engine/loop/Waits.h"
#include "engine/math/Random.h"
#include "engine/system/Debug.h"
#include "roles/IdleBubbleManager.h"

namespace game {

namespace {

// Plays a conversation's entries one at a time and reports to IdleManager when they are through.
// StartConversationAction copies the entries and sets the index to 0; RunNextConversation moves
// the index and starts a routine that shows a bubble or reports a frame later. When a bubble ends,
// IdleBubbleManager calls RunNextConversation again, which closes the loop. Entries, index and
// step are kept by owner, so conversations of several characters can run side by side.
std::vector<std::string> SplitAt(const std::string& text, char mark) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

}  // namespace

void IdleDialogManager::StartConversationAction(const IDConversationConfig& config, int step, int owner) {
  if (!IdleManager::IsRole(owner, "IdleDialogManager")) return;
  idleCurrStepArray[owner] = step;
  idleStepFinishConditionArrayList[owner] = config.convList;
  idleCurrConversationIndexArray[owner] = 0;
  // Also with no entries: the scheduler counts the part, so it must report.
  RunNextConversation(owner);
}

std::optional<IdleBubbleConfigData> IdleDialogManager::DrawEntry(const std::string& entry) {
  // An entry is keys joined by ',', then '|' and the speaker's name. In "k1,k2|" plus a name the
  // bar is at 5, so the first five characters split into two keys and either may be drawn.
  const std::size_t bar = entry.find('|');
  const std::optional<RoleType> speaker =
      bar == std::string::npos ? std::nullopt : RoleTypeFromName(std::string_view(entry).substr(bar + 1));
  if (!speaker || static_cast<int>(*speaker) < 0 || static_cast<int>(*speaker) >= GeneralConfig::RoleNumber) {
    engine::Debug::LogError("IdleDialogManager: entry \"" + entry + "\" names no character; skipped");
    return std::nullopt;
  }
  // SplitAt returns at least one part even for empty text, so the draw has something to choose
  // from and the index is valid.
  const std::vector<std::string> keys = SplitAt(entry.substr(0, bar), ',');
  return IdleBubbleConfigData{keys[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))],
                              *speaker};
}

void IdleDialogManager::RunNextConversation(int owner) {
  if (!IdleManager::IsRole(owner, "IdleDialogManager")) return;
  const std::vector<std::string>& entries = idleStepFinishConditionArrayList[owner];
  int32_t& index = idleCurrConversationIndexArray[owner];
  while (index >= 0 && static_cast<std::size_t>(index) < entries.size() && !entries[index].empty()) {
    // The index moves before the entry is drawn, so one that names no character is passed over and
    // the loop tries the next in the same call.
    const int shown = index++;
    if (std::optional<IdleBubbleConfigData> request = DrawEntry(entries[shown])) {
      idleBubbleConfigDataArray[owner] = *request;
      StartCoroutine(ShowNextFrame(owner, *request, shown));
      return;
    }
  }
  // Used up, or an empty entry: the entries after it are not shown.
  StartCoroutine(ReportNextFrame(owner, idleCurrStepArray[owner]));
}

engine::Routine IdleDialogManager::ShowNextFrame(int owner, IdleBubbleConfigData request, int index) {
  // The wait also spreads out retries: when several entries in a row cannot be shown, each costs a
  // frame instead of one call nesting in the next.
  co_await engine::NextFrame{};
  IdleBubbleManager* bubbles = IdleBubbleManager::Instance();
  if (bubbles != nullptr && bubbles->ShowBubble(request, index, owner)) {
    BaseUI::PlayEffect(kBubbleSound);
  } else {
    // Nobody to speak it: the conversation goes on without it.
    RunNextConversation(owner);
  }
}

engine::Routine IdleDialogManager::ReportNextFrame(int owner, int step) {
  co_await engine::NextFrame{};
  if (IdleManager* idle = IdleManager::Instance()) idle->FinishOneCondition(owner, step);
}

void IdleDialogManager::StopIdle() {
  // Pending routines stop before the bubbles go, so none of them can put up a new bubble
  // afterwards.
  StopAllCoroutines();
  if (IdleBubbleManager* bubbles = IdleBubbleManager::Instance()) bubbles->StopIdle();
}

}  // namespace game
