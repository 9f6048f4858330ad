// The characters tab's pieces as the task dialog is built: the list page with its entries, the
// card page with its arrows, and the card. Registered at start-up as the dialog's RolePages.
#pragma once

#include <cstdint>

#include "castle/interface/RolePages.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RolePanelTemplates final : public RolePages {
 public:
  // The entry and card templates and the dialog's hook; before the dialogs are made.
  static void Register();

  void BuildPages(engine::GameObject& listPage, engine::GameObject& cardPage) override;
  void EnterDetail(engine::GameObject& cardPage, int32_t roleID) override;

 private:
  static engine::GameObject& BuildEntry(engine::Transform& parent);
  static engine::GameObject& BuildCard(engine::Transform& parent);
};

}  // namespace game
