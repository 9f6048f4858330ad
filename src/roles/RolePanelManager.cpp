// The characters list.
#include "roles/RolePanelManager.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "roles/RoleManager.h"

namespace game {

// Builds and refreshes the characters list from a copy of the role manager's table. Awake tries to
// make the entries; without a castle manager or a grid the list stays empty, and OnEnable tries
// again at the next show. The row lookups hand out pointers into roleConfig, which hold until
// MakeEntries assigns that vector again. Stepping to the next or previous row compares addresses,
// so callers must pass a row obtained here and not a copy of it.
void RolePanelManager::Awake() {
  BaseUI::Awake();
  instance = this;
  MakeEntries();
}

void RolePanelManager::MakeEntries() {
  const RoleManager* roles = RoleManager::Instance();
  if (roles == nullptr || !grid) return;
  roleConfig = roles->roleConfig;
  for (const RoleConfigData& row : roleConfig) {
    engine::GameObject* go = engine::Prefabs::Instantiate(roleSonPanel, &grid.get()->transform());
    RoleSonPanel* entry = go != nullptr ? go->GetComponent<RoleSonPanel>() : nullptr;
    if (entry == nullptr) continue;
    // A script taps an entry by its row.
    go->SetName("roleSonPanel" + std::to_string(row.ID));
    entry->Enter(row);
    roleSonPanelList.emplace_back(entry);
  }
  // The layout has to be brought up to date first, as the height read next depends on the entries
  // just added.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
  // One line of entries gives 320 + 40 padding = 360 and is raised to 515; two lines give 710 and
  // stay.
  const float height = std::max(engine::LayoutUtility::GetPreferredHeight(*grid), gridMinHeight);
  grid->SetSizeDelta({grid->sizeDelta().x, height});
}

void RolePanelManager::OnEnable() {
  // The dialog was made outside the castle: the entries come with the first castle that shows it.
  if (roleSonPanelList.empty()) MakeEntries();
  for (std::size_t i = 0; i < roleSonPanelList.size() && i < roleConfig.size(); ++i) {
    if (roleSonPanelList[i]) roleSonPanelList[i]->Enter(roleConfig[i]);
  }
}

void RolePanelManager::OnDisable() {
  for (const engine::Handle<RoleSonPanel>& entry : roleSonPanelList) {
    if (entry) entry->Exist();
  }
}

int RolePanelManager::GerRoleIndex(const RoleConfigData* data) const {
  for (std::size_t i = 0; i < roleConfig.size(); ++i) {
    if (&roleConfig[i] == data) return static_cast<int>(i);
  }
  return -1;
}

const RoleConfigData* RolePanelManager::GerNextRoleInfo(const RoleConfigData* data) const {
  const int i = GerRoleIndex(data);
  if (i < 0 || static_cast<std::size_t>(i) + 1 >= roleConfig.size()) return nullptr;
  return &roleConfig[static_cast<std::size_t>(i) + 1];
}

const RoleConfigData* RolePanelManager::GerLastRoleInfo(const RoleConfigData* data) const {
  const int i = GerRoleIndex(data);
  // Covers both the first row (0) and a row not listed (-1).
  if (i <= 0) return nullptr;
  return &roleConfig[static_cast<std::size_t>(i) - 1];
}

const RoleConfigData* RolePanelManager::RowOf(int32_t roleID) const {
  for (const RoleConfigData& row : roleConfig) {
    if (row.ID == roleID) return &row;
  }
  return nullptr;
}

}  // namespace game
