// The player record's one rule.
#include "core/record/UserData.h"

namespace game {

bool UserData::isNewData() const { return level == 1 && coin == 100 && scrollNum == 0; }

}  // namespace game
