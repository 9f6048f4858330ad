// The bee effect's buzz.
#include "level/PlayBeeAudio.h"

#include "core/record/UserDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"

namespace game {

// Starts the audio source on its own object when it is enabled; a missing or disabled source just
// leaves it silent.
void PlayBeeAudio::OnEnable() {
  if (!UserDataManager::Instance().userData().soundEnabled) return;
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (source != nullptr && source->enabled()) source->Play();
}

}  // namespace game
