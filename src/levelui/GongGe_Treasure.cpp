// The introduction panel's treasure.
#include "levelui/GongGe_Treasure.h"

namespace game {

// Plays the treasure's opening or closing animation once and switches its pearl to match; both
// calls do nothing when the handle is empty.
void GongGe_Treasure::Open() {
  StandByTreasureItem* treasure = tr.get();
  if (treasure == nullptr) return;
  treasure->Play("open1", false);
  treasure->ShowPearl();
}

void GongGe_Treasure::Close() {
  StandByTreasureItem* treasure = tr.get();
  if (treasure == nullptr) return;
  treasure->Play("close2", false);
  treasure->PeralActive(false);
}

}  // namespace game
