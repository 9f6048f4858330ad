// The logger's carrier component.
#include "core/log/LogManagerDestroyer.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace game {

// Both steps act on the whole carrier object, so whatever else is attached to it shares its
// lifetime.
void LogManagerDestroyer::Awake() { engine::Object::DontDestroyOnLoad(&gameObject()); }

void LogManagerDestroyer::OnApplicationQuit() { engine::Object::Destroy(&gameObject()); }

}  // namespace game
