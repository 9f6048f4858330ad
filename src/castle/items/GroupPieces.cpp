// The group kinds' pieces.
#include "castle/items/GroupPieces.h"

#include "castle/scene/CastleStory.h"
#include "engine/loop/Waits.h"

namespace game {

// Passes show calls on to the pieces that still exist and starts their build effects in sequence.
// Rhythm does not watch the pieces' own effects: its timing comes from perWait and total alone.
void GroupPieces::EnterAll(const GroupItems& pieces, int index, bool isSelect) {
  for (const auto& handle : pieces) {
    if (GroupSingleItem* piece = handle.get()) piece->Enter(index, isSelect);
  }
}

void GroupPieces::ShowAll(const GroupItems& pieces, int index, bool isSelect) {
  for (const auto& handle : pieces) {
    if (GroupSingleItem* piece = handle.get()) piece->ShowImage(index, isSelect);
  }
}

void GroupPieces::HideAll(const GroupItems& pieces) {
  for (const auto& handle : pieces) {
    if (GroupSingleItem* piece = handle.get()) piece->HideImage();
  }
}

engine::Routine GroupPieces::Rhythm(const GroupItems* pieces, float perWait, float total) {
  co_await engine::NextFrame{};
  const std::size_t count = pieces->size();
  // The list can change during the waits, so its size is checked again on each pass.
  for (std::size_t i = 0; i < count && i < pieces->size(); ++i) {
    GroupSingleItem* piece = (*pieces)[i].get();
    if (piece == nullptr) continue;
    piece->PlayEffect();
    co_await engine::WaitForSeconds{perWait};
  }
  // Four entries at 0.5 s with a total of 3 leave 1 s to wait. An empty entry is counted here
  // although it caused no pause.
  const float spent = perWait * static_cast<float>(count);
  if (total > spent) co_await engine::WaitForSeconds{total - spent};
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
