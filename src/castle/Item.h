// A table-driven castle item; here the part the item registry needs: its ID and signing in.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace game {

class Item : public engine::Component {
 public:
  // Registers with the item registry at the end of its start.
  void Start() override;

  int32_t itemID = 0;
};

}  // namespace game
