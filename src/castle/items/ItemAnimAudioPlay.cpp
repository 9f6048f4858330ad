// The item's sounds by index.
#include "castle/items/ItemAnimAudioPlay.h"

#include <string>

#include "core/assets/AudioManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"

namespace game {

// Looks a clip up by index in audioArray and hands its name to the shared AudioManager; an index
// out of range is logged and dropped, and without a manager instance the call silently does
// nothing.
void ItemAnimAudioPlay::PlayAudioClip(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= audioArray.size()) {
    engine::Debug::LogWarning(gameObject().name() + ": no sound " + std::to_string(index) + " among " +
                              std::to_string(audioArray.size()));
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayAudioEffect(audioArray[static_cast<std::size_t>(index)].name, false, 1.0f);
  }
}

}  // namespace game
