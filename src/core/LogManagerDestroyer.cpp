// The logger's carrier component.
#include "core/LogManagerDestroyer.h"

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

// Keeps its object alive across scene loads from Awake on, and destroys it when the application
// quits.
void LogManagerDestroyer::Awake() { engine::Object::DontDestroyOnLoad(&gameObject()); }

void LogManagerDestroyer::OnApplicationQuit() { engine::Object::Destroy(&gameObject()); }

}  // namespace game
