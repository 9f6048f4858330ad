// The role section of an idle step: the characters' scripts, in the form a story step gives them.
#pragma once

#include "chapter/CDRoleAnim.h"
#include "chapter/CDRoleConfig.h"

namespace game {

using IDRoleAnim = CDRoleAnim;
using IDRoleConfig = CDRoleConfig;

}  // namespace game
