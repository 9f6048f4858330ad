// The conversation section of an idle step. Each entry is text keys joined by ',', then '|' and
// the speaker ("idle_cat_1,idle_cat_2|Cat"); one of the keys is drawn each time it is shown.
#pragma once

#include "chapter/CDConversationConfig.h"

namespace game {

using IDConversationConfig = CDConversationConfig;

}  // namespace game
