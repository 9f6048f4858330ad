// A toggle's click sound.
#include "core/ui/TogglePlay.h"

#include "core/assets/AudioManager.h"

namespace game {

void TogglePlay::Start() { toggle = GetComponent<engine::Toggle>(); }

void TogglePlay::OnPointerClick(engine::PointerEventData&) {
  // No sound either when Start found no toggle, or has not run yet.
  if (!toggle || !toggle->IsInteractable()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("general_button", false, 1.0f);
}

}  // namespace game
