// The characters tab of the task dialog shows the castle's characters, which belong to the roles
// folder above the castle: the roles side registers itself at start-up to fill the tab's two
// pages (the list and a character's card) and to open a card. With none registered the pages
// keep their plain title.
#pragma once

#include <cstdint>

#include "core/hooks/RegisteredHook.h"

namespace engine {
class GameObject;
}

namespace game {

class RolePages : public RegisteredHook<RolePages> {
 public:
  static constexpr const char* kHookName = "RolePages";

  virtual ~RolePages() = default;

  // Fills the two pages of a new dialog; both are inactive, so nothing wakes before the castle.
  virtual void BuildPages(engine::GameObject& listPage, engine::GameObject& cardPage) = 0;
  // Opens, on the card page just shown, the card of the role-table row with that id.
  virtual void EnterDetail(engine::GameObject& cardPage, int32_t roleID) = 0;
};

}  // namespace game
