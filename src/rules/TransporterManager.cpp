// Scene hook of the conveyor belts.
#include "rules/TransporterManager.h"

namespace game {

void TransporterManager::Awake() { ClaimInstance(); }

void TransporterManager::GetTransporterPathData() {}

}  // namespace game
