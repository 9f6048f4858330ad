// The legacy characters' moves of a story.
#include "story/PlotRoleMoveManager.h"

#include <utility>

#include "castle/scene/CameraControl.h"
#include "core/config/JsonAsset.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "roles/Role.h"
#include "roles/RoleManager.h"
#include "story/PlotCameraManager.h"
#include "story/PlotManager.h"
#include "story/PlotStepManager.h"

namespace game {
namespace {

// Moves up to five story characters at once from one table row and reports when the last of them
// has stopped. StartRoleMove keeps the row with the wanted key and starts two routines.
// DealRoleMove opens one condition per filled cell, sends the moves out through RoleManager and
// starts a WaitArrival for each character, while ProcessRoleMove polls isStepFinished. Each
// arrival closes one condition, and the last one sets the flag that lets ProcessRoleMove call
// FinishStep. A cell's first letter picks the kind of move; its target and facing are read by
// Role.
const std::string* CellOf(const RoleMoveConfigData& row, char letter) {
  switch (letter) {
    case 'A': return &row.Brena;
    case 'B': return &row.John;
    case 'C': return &row.Arthur;
    case 'D': return &row.Dezu;
    case 'E': return &row.Cat;
    default: return nullptr;
  }
}

}  // namespace

void PlotRoleMoveManager::Awake() {
  instance = this;
  if (engine::Resources::Exists(RoleMoveConfigPath)) {
    if (auto rows = JsonAsset::LoadRecords<RoleMoveConfigData>(RoleMoveConfigPath)) roleMoveConfig = std::move(*rows);
  }
}

std::string PlotRoleMoveManager::GetRoleMoveType(const std::string& roleMoveID, char roleType) const {
  const RoleMoveConfigData* last = nullptr;
  for (const RoleMoveConfigData& row : roleMoveConfig) {
    if (row.Key == roleMoveID) last = &row;
  }
  // A letter outside A to E, an unknown key and an empty cell all end in an empty string.
  const std::string* cell = last != nullptr ? CellOf(*last, roleType) : nullptr;
  return cell != nullptr && !cell->empty() ? cell->substr(0, 1) : "";
}

std::optional<RoleMoveConfigData> PlotRoleMoveManager::GetRoleMove(const std::string& roleMoveID, bool lockToRole) {
  isLockToRole = lockToRole;
  // With a key that occurs twice this returns the first row, while StartRoleMove and
  // GetRoleMoveType use the last.
  for (const RoleMoveConfigData& row : roleMoveConfig) {
    if (row.Key == roleMoveID) return row;
  }
  return std::nullopt;
}

void PlotRoleMoveManager::StartRoleMove(const std::string& roleMoveID, bool lockToRole) {
  isLockToRole = lockToRole;
  for (const RoleMoveConfigData& row : roleMoveConfig) {
    if (row.Key == roleMoveID) currRoleMoveData = row;
  }
  // Cleared before the routines start, since a true left by the previous move would make
  // ProcessRoleMove report this one at once.
  isStepFinished = false;
  StartCoroutine(ProcessRoleMove());
  StartCoroutine(DealRoleMove());
}

engine::Routine PlotRoleMoveManager::ProcessRoleMove() {
  while (!isStepFinished) co_await engine::NextFrame{};
  FinishStep();
}

engine::Routine PlotRoleMoveManager::DealRoleMove() {
  // A locked move waits for the story camera's step to end; without a camera manager there is
  // nothing to wait for.
  if (isLockToRole) {
    while (PlotCameraManager::Instance() != nullptr && !PlotCameraManager::Instance()->isStepFinished) {
      co_await engine::NextFrame{};
    }
  }
  stepFinishCondition.clear();
  const std::optional<RoleMoveConfigData> row = currRoleMoveData;
  if (!row || (row->Brena.empty() && row->John.empty() && row->Arthur.empty() && row->Cat.empty() &&
               row->Dezu.empty())) {
    FinishStep();
    co_return;
  }
  const std::pair<RoleType, const std::string*> cells[] = {{RoleType::Brena, &row->Brena},
                                                           {RoleType::John, &row->John},
                                                           {RoleType::Arthur, &row->Arthur},
                                                           {RoleType::Cat, &row->Cat},
                                                           {RoleType::Dezu, &row->Dezu}};
  std::vector<RoleType> moved;
  for (const auto& [type, cell] : cells) {
    if (cell->empty()) continue;
    // One open condition per moved character: three filled cells give three, and the third arrival
    // makes FinishOneCondition set isStepFinished.
    stepFinishCondition.push_back(false);
    if (RoleManager* roles = RoleManager::Instance()) {
      roles->RoleMove(type, GetMoveType(*cell), GetTargetPosition(*cell), GetLookAtPosition(*cell),
                      GetWalkType(*cell));
    }
    moved.push_back(type);
  }
  // Watched once every condition is open, so a teleport cannot end the step alone.
  const uint64_t serial = ++moveSerial_;
  for (RoleType type : moved) StartCoroutine(WaitArrival(serial, type));
  co_await engine::NextFrame{};
}

engine::Routine PlotRoleMoveManager::WaitArrival(uint64_t serial, RoleType type) {
  // A teleport has arrived at once; a walk ends at its target or when it gives up there.
  while (true) {
    const RoleManager* roles = RoleManager::Instance();
    const Role* role = roles != nullptr ? roles->GetRole(type) : nullptr;
    if (role == nullptr || role->status != ArriveStatus::arriving) break;
    co_await engine::NextFrame{};
  }
  // The serial differs once a newer move has been dealt; closing a condition then would count
  // toward that move, which uses the same list.
  if (serial == moveSerial_) FinishOneCondition();
}

void PlotRoleMoveManager::FinishStep() {
  if (PlotManager* plot = PlotManager::Instance()) plot->FinishOneCondition(-1);
  if (CameraControl* camera = CameraControl::Instance()) camera->UnlockToBrena();
}

void PlotRoleMoveManager::StopStep() {
  if (RoleManager* roles = RoleManager::Instance()) roles->StopMove();
  // Ends the poller and the arrival watchers too, so the halted characters are not taken for
  // arrivals and nothing is reported.
  StopAllCoroutines();
}

void PlotRoleMoveManager::FinishOneCondition() {
  isStepFinished = PlotStepManager::FinishFirstCondition(stepFinishCondition);
}

MoveType PlotRoleMoveManager::GetMoveType(std::string_view moveString) {
  if (moveString.empty()) return MoveType::none;
  // Running and walking are both a Move; GetWalkType reads the same letter to tell them apart, and
  // gives none for an F.
  if (moveString[0] == 'R' || moveString[0] == 'W') return MoveType::Move;
  if (moveString[0] == 'F') return MoveType::Flash;
  return MoveType::none;
}

WalkType PlotRoleMoveManager::GetWalkType(std::string_view moveString) {
  if (moveString.empty()) return WalkType::none;
  if (moveString[0] == 'R') return WalkType::Run;
  if (moveString[0] == 'W') return WalkType::Walk;
  return WalkType::none;
}

engine::Vector3 PlotRoleMoveManager::GetTargetPosition(std::string_view moveString) {
  return Role::GetTargetPosition(moveString);
}

engine::Quaternion PlotRoleMoveManager::GetLookAtPosition(std::string_view moveString) {
  return Role::GetLookAtPosition(moveString);
}

}  // namespace game
