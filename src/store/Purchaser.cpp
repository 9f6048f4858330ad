// The purchase facade's single instance.
#include "store/Purchaser.h"

namespace game {

void Purchaser::Awake() { instance = this; }

}  // namespace game
