// Keeps its own object across scene loads.
#include "core/DontDestroy.h"

#include "engine/Object.h"

namespace game {

void DontDestroy::Start() { engine::Object::DontDestroyOnLoad(&gameObject()); }

}  // namespace game
