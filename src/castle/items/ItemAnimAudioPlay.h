// Plays an item's sounds by index (animation events call it).
#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/objects/Component.h"

namespace game {

class ItemAnimAudioPlay : public engine::Component {
 public:
  std::vector<engine::AudioClipRef> audioArray;

  // Clip `index` once; an index outside the clips plays nothing (logged).
  void PlayAudioClip(int index);
};

}  // namespace game
