// The skill-book figure: its opening and closing clips.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class Book : public engine::Component {
 public:
  void PlayOpen();
  void PlayClose();
};

}  // namespace game
