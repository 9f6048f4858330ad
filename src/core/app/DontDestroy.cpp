// Keeps its own object across scene loads.
#include "core/app/DontDestroy.h"

#include "engine/objects/Object.h"

namespace game {

void DontDestroy::Start() { engine::Object::DontDestroyOnLoad(&gameObject()); }

}  // namespace game
