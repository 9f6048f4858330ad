// The characters list of the task dialog: one entry per role-table row, made once when the list
// first shows in a castle and filled again every time it shows, so locks follow the latest
// unlocks.
#pragma once

#include <string>
#include <vector>

#include "dialogs/BaseUI.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"
#include "roles/RoleConfigData.h"
#include "roles/RoleSonPanel.h"

namespace game {

class RolePanelManager : public BaseUI {
 public:
  // The list of the dialog; null before it first shows.
  static RolePanelManager* Instance() { return instance.get(); }

  std::string roleSonPanel{RoleSonPanel::kPrefabPath};
  // Holds the entries; at least gridMinHeight high.
  engine::Handle<engine::RectTransform> grid;
  float gridMinHeight = 515.0f;
  std::vector<RoleConfigData> roleConfig;
  std::vector<engine::Handle<RoleSonPanel>> roleSonPanelList;

  // The place of that row (the same object) in roleConfig; -1 when it is not one of them.
  int GerRoleIndex(const RoleConfigData* data) const;
  // The row after or before it in table order; null past either end or for a row not listed.
  const RoleConfigData* GerNextRoleInfo(const RoleConfigData* data) const;
  const RoleConfigData* GerLastRoleInfo(const RoleConfigData* data) const;
  // The row of that id; null when the table has none.
  const RoleConfigData* RowOf(int32_t roleID) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The entries of the role manager's table; nothing without a castle.
  void MakeEntries();

  static inline engine::Handle<RolePanelManager> instance;
};

}  // namespace game
