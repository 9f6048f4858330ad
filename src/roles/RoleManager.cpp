// The castle characters: the role table, which characters are present, and driving them all.
#include "roles/RoleManager.h"

#include <algorithm>

#include "castle/scene/CameraHooks.h"
#include "core/config/JsonAsset.h"
#include "core/config/MathTool.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "chapter/ChapterFormat.h"
#include "progression/TaskManager.h"

namespace game {
namespace {

// Keeps the castle characters in roleDictionary, keyed by type, and creates, removes, places and
// drives them through it. UpdateRoleDisplay first makes characters with a saved position, then
// destroys those the task manager's row does not list, makes the listed ones still absent and
// places the one GenerateRole names. Brena is passed over when saved characters are made and
// unlisted ones removed. The handles in the dictionary can be null, so the driving calls go
// through LiveRoles or GetRole.
bool IsZero(const PositionInfo& p) { return p.x == 0 && p.y == 0 && p.z == 0; }

// The types an ExistRoleID text lists: ',' separated, each a number before an optional '.'.
std::vector<int32_t> ListedTypes(const std::string& existRoleID) {
  std::vector<int32_t> types;
  for (const std::string& item : ChapterFormat::Split(existRoleID, ',')) {
    if (item.empty()) continue;
    // "2.5,,3" lists 2 and 3; an item that does not parse is skipped.
    if (const std::optional<int32_t> n = MathTool::ParseInt(item.substr(0, item.find('.')))) types.push_back(*n);
  }
  return types;
}

TaskConfigData ShowRoleData() {
  if (const TaskManager* tasks = TaskManager::Instance()) return tasks->GetShowRoleData();
  return {};
}

}  // namespace

void RoleManager::Awake() {
  instance = this;
  if (engine::Resources::Exists(RoleConfigPath)) {
    if (auto rows = JsonAsset::LoadRecords<RoleConfigData>(RoleConfigPath)) roleConfig = std::move(*rows);
  }
  // The general dialogs hide and show the characters through this.
  RoleView::SetProvider([]() -> RoleView* { return RoleManager::Instance(); });
  // The castle camera follows a character by its type.
  CameraHooks::SetFindRole([](int roleType) -> engine::Transform* {
    // The manager is looked up at each call, not captured, and the camera gets null for a
    // character that is absent or gone.
    const RoleManager* manager = RoleManager::Instance();
    if (manager == nullptr) return nullptr;
    const auto found = manager->roleDictionary.find(static_cast<RoleType>(roleType));
    return found != manager->roleDictionary.end() && found->second ? &found->second->transform() : nullptr;
  });
}

void RoleManager::OnDestroy() {
  // A manager that a later Awake has replaced must leave the hook alone, since it now belongs to
  // the newer one.
  if (instance.get() == this) CameraHooks::SetFindRole({});
}

void RoleManager::Start() { UpdateRoleDisplay(); }

// Leaves out entries whose character is gone, so callers can use the pointers without a null test.
std::vector<Role*> RoleManager::LiveRoles() const {
  std::vector<Role*> live;
  for (const auto& [type, role] : roleDictionary) {
    if (role) live.push_back(role.get());
  }
  return live;
}

const std::string* RoleManager::TemplateOf(RoleType roleType) const {
  switch (roleType) {
    case RoleType::John: return &roleJohn;
    case RoleType::Arthur: return &roleArthur;
    case RoleType::Cat: return &roleCat;
    case RoleType::Dezu: return &roleDezu;
    default: return nullptr;
  }
}

Role* RoleManager::Instantiate(RoleType roleType, const std::string& path) {
  engine::GameObject* go = engine::Prefabs::Instantiate(path, &transform());
  // The character may sit below the prefab's root and be inactive, so the search covers both.
  Role* role = go != nullptr ? go->GetComponentInChildren<Role>(engine::Inactive::Include) : nullptr;
  if (role == nullptr) {
    // A prefab without a Role is destroyed again, so a failed call leaves neither an object nor a
    // dictionary entry.
    if (go != nullptr) engine::Object::Destroy(go);
    return nullptr;
  }
  role->roleType = roleType;
  roleDictionary[roleType] = role;
  return role;
}

void RoleManager::UpdateRoleDisplay() {
  GenerateAllUnlockRoles();
  // In the test cinema mode the characters made so far stay, whatever the task row lists.
  if (TestConfig::active && TestConfig::cinemaMode) return;
  DestoryRole();
  GenerateAndDisAppearRole();
  DealRolePosition();
}

void RoleManager::GenerateAllUnlockRoles() {
  const std::vector<PositionInfo>& saved = UserDataManager::Instance().userData().roleSavePosition;
  for (const RoleTemplate& entry : roles) {
    if (entry.roleType == RoleType::Brena || roleDictionary.contains(entry.roleType)) continue;
    const auto index = static_cast<std::size_t>(entry.roleType);
    // Saved positions are indexed by the type's number; one past the end or at exactly 0, 0, 0
    // counts as not saved.
    if (index >= saved.size() || IsZero(saved[index])) continue;
    Instantiate(entry.roleType, entry.path);
  }
}

bool RoleManager::JudgeRoleExist(RoleType roleType) const {
  const TaskConfigData row = ShowRoleData();
  // An empty list names nobody, so DestoryRole then removes every character but Brena.
  if (row.ExistRoleID.empty()) return false;
  const std::vector<int32_t> listed = ListedTypes(row.ExistRoleID);
  return std::find(listed.begin(), listed.end(), static_cast<int32_t>(roleType)) != listed.end();
}

void RoleManager::DestoryRole() {
  // The types are gathered first because erasing an entry inside the loop would invalidate the
  // iterator it stands on.
  std::vector<RoleType> gone;
  for (const auto& [type, role] : roleDictionary) {
    if (type != RoleType::Brena && !JudgeRoleExist(type)) gone.push_back(type);
  }
  for (RoleType type : gone) {
    if (Role* role = roleDictionary[type].get()) engine::Object::DestroyImmediate(&role->gameObject());
    roleDictionary.erase(type);
  }
}

void RoleManager::GenerateAndDisAppearRole() {
  const TaskConfigData row = ShowRoleData();
  if (row.ExistRoleID.empty()) return;
  for (int32_t n : ListedTypes(row.ExistRoleID)) {
    // Other numbers are dropped before TemplateOf, whose result is used without a null test: each
    // type from 1 to 4 must keep a template there.
    if (n < 1 || n > 4) continue;
    const auto type = static_cast<RoleType>(n);
    if (roleDictionary.contains(type)) continue;
    Instantiate(type, *TemplateOf(type));
  }
}

void RoleManager::DealRolePosition() {
  const TaskConfigData row = ShowRoleData();
  if (row.GenerateRole.empty()) return;
  const std::string& text = row.GenerateRole;
  // The text's first character is the type's digit: '3' places type 3, and a letter falls outside
  // 1 to 4 and moves nobody.
  const int n = text[0] - '0';
  if (n < 1 || n > 4) return;
  const auto found = roleDictionary.find(static_cast<RoleType>(n));
  if (found == roleDictionary.end() || !found->second) return;
  Role& role = *found->second;
  engine::NavMeshAgent* agent = role.GetComponent<engine::NavMeshAgent>();
  // The agent is off while the position is set, so it cannot work against the jump, and is
  // switched on again at the new place.
  if (agent != nullptr) agent->SetEnabled(false);
  role.transform().SetPosition(Role::GetTargetPosition(text));
  if (agent != nullptr) agent->SetEnabled(true);
  // A placement without its rotation group keeps the character's rotation.
  const engine::Quaternion rotation = GetLookAtPosition(text);
  if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0 || rotation.w != 0) {
    role.transform().SetRotation(rotation);
  }
}

engine::Quaternion RoleManager::GetLookAtPosition(std::string_view moveString) {
  return Role::GetLookAtPosition(moveString);
}

void RoleManager::DestoryAllRole() {
  // Brena survives the clearing: she is taken from the dictionary or else found in the scene by
  // name, then put back as its only entry.
  Role* heroine = nullptr;
  if (const auto found = roleDictionary.find(RoleType::Brena); found != roleDictionary.end()) {
    heroine = found->second.get();
  }
  if (heroine == nullptr) {
    if (engine::GameObject* go = engine::GameObject::Find(HeroineName)) heroine = go->GetComponent<Role>();
  }
  for (const auto& [type, role] : roleDictionary) {
    if (type != RoleType::Brena && role) engine::Object::DestroyImmediate(&role->gameObject());
  }
  roleDictionary.clear();
  if (heroine != nullptr) roleDictionary[RoleType::Brena] = heroine;
}

void RoleManager::RoleUnderPlotControl() {
  for (Role* role : LiveRoles()) role->UnderPlotControl();
}

void RoleManager::RoleReleasePlotControl() {
  for (Role* role : LiveRoles()) role->ReleasePlotControl();
}

void RoleManager::HideAllRoles() {
  // Moves, animations, idle actions and bubbles are stopped while the characters are still active,
  // before they are hidden.
  StopAni();
  StopMove();
  for (Role* role : LiveRoles()) role->gameObject().SetActive(false);
}

void RoleManager::ShowAllRoles() {
  for (Role* role : LiveRoles()) {
    role->gameObject().SetActive(true);
    // HideAllRoles stopped the idle actions, so the flag has to agree that none is left.
    role->isIdleActionFinish = true;
  }
}

void RoleManager::StopIdle() {
  for (Role* role : LiveRoles()) role->StopIdle();
}

void RoleManager::StopAni() {
  for (Role* role : LiveRoles()) {
    role->StopMove();
    role->StopAni();
    role->StopRoleIdleAction();
    role->ClearBubble();
  }
}

void RoleManager::StopMove() {
  for (Role* role : LiveRoles()) {
    role->StopMove();
    role->StopRoleIdleAction();
    role->ClearBubble();
  }
}

void RoleManager::RoleMove(RoleType roleType, MoveType moveType, engine::Vector3 TargetPosition,
                           engine::Quaternion lookAtPosition, WalkType walkType) {
  if (static_cast<int32_t>(roleType) < 0 || static_cast<int32_t>(roleType) > 4) return;
  // A jump needs a character that is already present and otherwise does nothing; a walk first
  // creates a missing one.
  if (moveType == MoveType::Flash) {
    if (Role* role = GetRole(roleType)) role->FlashTo(TargetPosition, lookAtPosition);
    return;
  }
  if (moveType != MoveType::Move) return;
  if (GetRole(roleType) == nullptr) CreateRoleWithRoleType(roleType);
  // Asked again because creation fails for a type without a template or a prefab without a Role.
  if (Role* role = GetRole(roleType)) role->MoveTo(TargetPosition, lookAtPosition, walkType);
}

void RoleManager::RolePlayAni(RoleType roleType, const std::string& AnimName) {
  if (Role* role = GetRole(roleType)) role->PlayAnimation(AnimName);
}

Role* RoleManager::CreateRoleWithRoleType(RoleType roleType) {
  const std::string* path = TemplateOf(roleType);
  // Null means nothing new was made, which includes a type already in the dictionary; GetRole
  // returns that one.
  if (path == nullptr || roleDictionary.contains(roleType)) return nullptr;
  return Instantiate(roleType, *path);
}

std::vector<int32_t> RoleManager::GetUnlockRoleInfo(int32_t taskID) const {
  std::vector<int32_t> ids;
  const std::string stage = std::to_string(UserDataManager::Instance().userData().stage);
  const std::string task = std::to_string(taskID);
  for (const RoleConfigData& row : roleConfig) {
    const std::vector<std::string> parts = ChapterFormat::Split(row.UnlockPlotId, ',');
    // Compared as text: at stage 2, task 7 matches "2,7" but not "02,7". Parts after the second
    // are ignored.
    if (parts.size() >= 2 && parts[0] == stage && parts[1] == task) ids.push_back(row.ID);
  }
  return ids;
}

// Null both for a type with no entry and for one whose character is gone; it never creates one.
Role* RoleManager::GetRole(RoleType roleType) const {
  const auto found = roleDictionary.find(roleType);
  return found != roleDictionary.end() ? found->second.get() : nullptr;
}

void RoleManager::GenerateAllRoles() {
  // Unlike UpdateRoleDisplay, this looks at neither saved positions nor the task row, and does not
  // pass over Brena.
  for (const RoleTemplate& entry : roles) {
    if (!roleDictionary.contains(entry.roleType)) Instantiate(entry.roleType, entry.path);
  }
}

// An existing entry is replaced, but its character is not destroyed.
void RoleManager::AddRole(RoleType roleType, Role* role) { roleDictionary[roleType] = role; }

}  // namespace game
