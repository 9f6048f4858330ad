// Click sounds of panels.
#include "dialogs/BaseUI.h"

#include <string>

#include "core/assets/AudioManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

// Adds click sounds to buttons and plays effects through the audio service. Each call adds a
// further listener, so covering the same buttons twice doubles their sound, and buttons created
// after the call stay without it.
void BaseUI::AddButtonSounds(engine::GameObject& root) {
  for (engine::Button* button : root.GetComponentsInChildren<engine::Button>(engine::Inactive::Include)) {
    button->onClick.AddListener([] { PlayEffect("general_button"); });
  }
}

void BaseUI::PlayEffect(std::string_view clipName) {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayAudioEffect(std::string(clipName), false, 1.0f);
  }
}

void BaseUI::Start() { AddButtonSounds(gameObject()); }

}  // namespace game
