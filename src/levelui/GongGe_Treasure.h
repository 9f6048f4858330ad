// The treasure in an obstacle introduction panel: the panel's own animation opens it to show its
// pearl and closes it again.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "level/StandByTreasureItem.h"

namespace game {

class GongGe_Treasure : public engine::Component {
 public:
  engine::Handle<StandByTreasureItem> tr;

  // "open1" once, and the pearl shows.
  void Open();
  // "close2" once, and the pearl is hidden.
  void Close();
};

}  // namespace game
