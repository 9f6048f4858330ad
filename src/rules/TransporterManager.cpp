// Scene hook of the conveyor belts.
#include "rules/TransporterManager.h"

namespace game {

void TransporterManager::Awake() { _instance = this; }

void TransporterManager::GetTransporterPathData() {}

}  // namespace game
