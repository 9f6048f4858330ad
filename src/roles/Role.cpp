// A castle character's moves, animations, scripts, control states and placement.
#include "roles/Role.h"

#include <cmath>
#include <string>

#include "castle/scene/CameraControl.h"
#include "castle/interface/CastleSceneManager.h"
#include "castle/scene/SortingLayerManager.h"
#include "core/hooks/StoryState.h"
#include "core/log/DebugUtils.h"
#include "core/config/MathTool.h"
#include "core/record/PositionInfo.h"
#include "core/record/RotationInfo.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/objects/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "engine/ui/EventSystem.h"
#include "chapter/ChapterFormat.h"
#include "roles/IdleManager.h"
#include "roles/RoleHooks.h"
#include "roles/RoleManager.h"

namespace game {
namespace {

// Drives one character from scripts, clicks and idle waits. RunNextAnim starts one timed entry of
// the script and returns; Update later notices the arrival or the animation's end, and that leads
// back to RunNextAnim. underMoveControl and underAnimControl record which kind of end the script
// waits for, while controlAnimName holds the animator flag to lower next. roleStatus says whether
// a story, the idle behaviour or the mouse has the character, and the position and rotation are
// written to the user record when it is disabled.
constexpr engine::Vector3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kRayLength = 5000.0f;

// DealPosition takes an all-zero record as nothing saved and leaves the transform as it is.
bool IsZero(const PositionInfo& p) { return p.x == 0 && p.y == 0 && p.z == 0; }
bool IsZero(const RotationInfo& r) { return r.x == 0 && r.y == 0 && r.z == 0 && r.w == 0; }

// The pieces of one '(' group: "(1, 0, 2)" gives 1, 0, 2; the closing ')' is cut.
std::vector<float> GroupNumbers(std::string_view moveString, std::size_t group) {
  // The text before the first bracket is part 0, so in "W(1, 0, 2)(0, 0, 0, 1)" group 1 is the
  // target and group 2 the final rotation.
  const std::vector<std::string> parts = ChapterFormat::Split(moveString, '(');
  std::vector<float> numbers;
  if (parts.size() <= group) return numbers;
  std::string text = parts[group];
  if (const std::size_t close = text.find(')'); close != std::string::npos) text.resize(close);
  for (const std::string& piece : ChapterFormat::Split(text, ',')) {
    // A piece that is no number becomes 0 instead of being skipped, so the numbers after it keep
    // their places.
    numbers.push_back(MathTool::ParseFloat(piece).value_or(0.0f));
  }
  return numbers;
}

bool PointerOverUi() {
  const engine::EventSystem* events = engine::EventSystem::current();
  return events != nullptr && events->IsPointerOverGameObject();
}

}  // namespace

// --- Scripts ---

void Role::Run(const CDRoleAnim& config, int32_t currStep) {
  plotStep = currStep;
  roleStatus = RoleStatus::PlotControl;
  animList = config.anim;
  hasAnimList = true;
  _animIndex = 0;
  RunNextAnim();
}

void Role::IdleRun(const std::vector<std::string>& anim, int32_t currStep, RoleType underIdleControlType) {
  idleStep = currStep;
  // Set before the first entry runs, so that RunNextAnim sends no plot report for an idle script.
  roleStatus = RoleStatus::Idle;
  underIdleControlRoleType = underIdleControlType;
  animList = anim;
  hasAnimList = true;
  _animIndex = 0;
  RunNextAnim();
}

// Goes through the entries up to the first one that takes time. With an 'F' entry, a 'W' entry and
// "Magic", the first call jumps and starts the walk, the call after the arrival turn plays
// "Magic", and the call after its end finds the list used up.
void Role::RunNextAnim() {
  if (!hasAnimList) return;
  while (_animIndex < static_cast<int32_t>(animList.size())) {
    const std::string entry = animList[static_cast<std::size_t>(_animIndex)];
    // Moved on before the entry starts, so the call made at its end finds the following one.
    ++_animIndex;
    // The search starts at 1 because a move has its letter ahead of the bracket; an entry without
    // such a bracket is taken whole as an animation name.
    if (entry.size() < 2 || entry.find('(', 1) == std::string::npos) {
      PlayAnimation(entry);
      return;
    }
    switch (entry[0]) {
      case 'W':
        MoveTo(GetTargetPosition(entry), GetLookAtPosition(entry), WalkType::Walk);
        return;
      case 'R':
        MoveTo(GetTargetPosition(entry), GetLookAtPosition(entry), WalkType::Run);
        return;
      case 'F':
        FlashTo(GetTargetPosition(entry), GetLookAtPosition(entry));
        // A jump is complete when FlashTo returns and nothing will call back for it, so the loop
        // itself takes the next entry.
        continue;
      default:
        DebugUtils::LogError(DebugType::Plot, "Role: no move \"" + entry + "\"; the script stops");
        return;
    }
  }
  // An idle script's end goes to the idle role player, which comes with the idle actions.
  if (roleStatus == RoleStatus::PlotControl) RoleHooks::PlotScriptFinished(plotStep);
}

engine::Vector3 Role::GetTargetPosition(std::string_view moveString) {
  const std::vector<float> n = GroupNumbers(moveString, 1);
  if (n.size() < 3) return {};
  return {n[0], n[1], n[2]};
}

engine::Quaternion Role::GetLookAtPosition(std::string_view moveString) {
  const std::vector<float> n = GroupNumbers(moveString, 2);
  if (n.size() < 4) return {0, 0, 0, 0};
  return {n[0], n[1], n[2], n[3]};
}

// --- Animator parts ---

void Role::FetchParts() {
  // Looked up only while a handle is empty, so this can be called ahead of each use, even before
  // Start has run.
  if (!selfAni) selfAni = GetComponentInChildren<engine::Animator>(engine::Inactive::Include);
  if (!mr) mr = GetComponent<engine::NavMeshAgent>();
}

// Names can come straight from a script, so the flag is set only if the controller has a parameter
// of that name; otherwise, or with no animator or controller, the call does nothing.
void Role::SetFlag(std::string_view name, bool value) {
  if (engine::Animator* ani = selfAni.get(); ani != nullptr && !name.empty()) {
    if (ani->runtimeAnimatorController() && ani->runtimeAnimatorController()->graph().FindParameter(name)) {
      ani->SetBool(name, value);
    }
  }
}

void Role::FireIdle() {
  if (engine::Animator* ani = selfAni.get(); ani != nullptr && ani->runtimeAnimatorController()) ani->SetTrigger("Idle");
}

void Role::ResetIdle() {
  if (engine::Animator* ani = selfAni.get(); ani != nullptr && ani->runtimeAnimatorController()) ani->ResetTrigger("Idle");
}

bool Role::IdlePending() const {
  const engine::Animator* ani = selfAni.get();
  return ani != nullptr && ani->runtimeAnimatorController() && ani->GetBool("Idle");
}

// --- Moves ---

void Role::MoveTo(engine::Vector3 target, engine::Quaternion rotation, WalkType walkType) {
  StopRoleIdleAction();
  underMoveControl = true;
  FetchParts();
  if (controlAnimName != "Idle" && !controlAnimName.empty()) SetFlag(controlAnimName, false);
  FireIdle();
  lookAtPosition = rotation;
  targetPosition = target;
  // From here on Update checks the arrival each frame, whether or not RoleMove has set the agent
  // going yet.
  status = ArriveStatus::arriving;
  // The straight line at the agent's speed, with room for turns and a slow start.
  const engine::Vector3 from = transform().position();
  const float dx = target.x - from.x;
  const float dz = target.z - from.z;
  float speed = walkType == WalkType::Run ? roleRunSpeed : roleWalkSpeed;
  // WalkType::none keeps the agent's present speed, so the time limit must be worked out from that
  // one.
  if (walkType == WalkType::none && mr) speed = mr->speed();
  moveElapsed_ = 0.0f;
  // A target 6 units away at speed 2 gets 3 seconds plus the margin. With a speed of 0 only the
  // margin is left, which also avoids the division.
  moveTimeout_ = (speed > 0.0f ? std::sqrt(dx * dx + dz * dz) / speed : 0.0f) + kWalkTimeoutMargin;
  StartCoroutine(RoleMove(walkType));
}

engine::Routine Role::RoleMove(WalkType walkType) {
  // The Idle trigger set by MoveTo stands for a frame so the animator can use it; it is then
  // cleared so that it cannot break off the walk.
  co_await engine::NextFrame{};
  ResetIdle();
  const engine::Vector3 at = transform().position();
  const bool there = std::fabs(at.x - targetPosition.x) < roleMoveStopDistance &&
                     std::fabs(at.z - targetPosition.z) < roleMoveStopDistance;
  // JudgeArrive may already have ended so short a move, and raising Walk or Run now would undo the
  // lowering done on arrival.
  if (there) co_return;
  if (walkType == WalkType::Run) {
    SetFlag("Run", true);
    controlAnimName = "Run";
    if (mr) mr->SetSpeed(roleRunSpeed);
  } else if (walkType == WalkType::Walk) {
    SetFlag("Walk", true);
    controlAnimName = "Walk";
    if (mr) mr->SetSpeed(roleWalkSpeed);
  }
  // Without an agent on the mesh no path is set; the move then ends by the time limit in
  // JudgeArrive.
  if (engine::NavMeshAgent* agent = mr.get(); agent != nullptr && agent->isOnNavMesh()) {
    agent->SetDestination(targetPosition);
  }
}

void Role::JudgeArrive() {
  // Height is left out, because the ground under the character may differ from the target's y. x
  // and z are tested separately, so the arrival area is a square.
  const engine::Vector3 at = transform().position();
  if (std::fabs(at.x - targetPosition.x) < roleMoveStopDistance &&
      std::fabs(at.z - targetPosition.z) < roleMoveStopDistance) {
    DealArrive();
    return;
  }
  moveElapsed_ += engine::Time::deltaTime();
  if (moveElapsed_ <= moveTimeout_) return;
  // The agent cannot get there: end the walk at the target so the script goes on.
  DebugUtils::LogError(DebugType::Plot, "Role " + std::string(RoleTypeName(roleType)) +
                                            ": walk not finished after " + std::to_string(moveTimeout_) +
                                            " s; placed at its target");
  if (engine::NavMeshAgent* agent = mr.get(); agent != nullptr && agent->isOnNavMesh()) {
    // Warp moves the agent along with the character; writing the transform is left for a character
    // that has no agent on the mesh.
    agent->Warp(targetPosition);
  } else {
    transform().SetPosition(targetPosition);
  }
  DealArrive();
}

void Role::DealArrive() {
  SetFlag("Walk", false);
  if (engine::NavMeshAgent* agent = mr.get(); agent != nullptr && agent->isOnNavMesh()) {
    // The agent may still have a short way to go, so its own position becomes the destination and
    // it stops here.
    agent->SetDestination(transform().position());
  }
  if (roleType == RoleType::John || roleType == RoleType::Cat) SetFlag("Run", false);
  FireIdle();
  // Arriving does not continue the script: RoleRotate first turns the character to lookAtPosition
  // and then calls RunNextAnim.
  roleRotate = true;
  status = ArriveStatus::arrived;
}

// Gives degrees per second, growing with the angle. Facing (0, 1) with the target along (1, 0),
// the angle is 90 and the speed 90 / 180 * 720 = 360; at 135 degrees the higher factor applies and
// gives 1080. A zero-length direction gives 0.
float Role::MoveRotateSpeed(float dx, float dz, float fx, float fz) {
  const float lenD = std::sqrt(dx * dx + dz * dz);
  const float lenF = std::sqrt(fx * fx + fz * fz);
  if (lenD <= 0.0f || lenF <= 0.0f) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  const float cosine = std::clamp((dx * fx + dz * fz) / (lenD * lenF), -1.0f, 1.0f);
  const float angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
  // Within 5 degrees the character counts as facing its way, so it does not swing to and fro
  // around the direction.
  if (angle <= 5.0f) return 0.0f;
  float speed = angle / 180.0f * (angle > 90.0f ? 1440.0f : 720.0f);
  // The sign picks the side: with forward (0, 1) and the target along (-1, 0) the expression is 1,
  // so the turn is negative, towards the left.
  if (dz * fx - dx * fz > 0.0f) speed = -speed;
  return speed;
}

void Role::MoveRotate() {
  const engine::NavMeshAgent* agent = mr.get();
  const engine::Vector3 at = transform().position();
  // The agent's steering target is the next corner of its path, so the character faces the way it
  // walks and not a goal behind an obstacle.
  const engine::Vector3 steer = agent != nullptr ? agent->steeringTarget() : targetPosition;
  const engine::Vector3 forward = transform().rotation() * engine::Vector3{0, 0, 1};
  moveRotateSpeed = MoveRotateSpeed(steer.x - at.x, steer.z - at.z, forward.x, forward.z);
  if (moveRotateSpeed == 0.0f) return;
  // Multiplied from the left, the turn is about the world's up axis, whatever tilt the character
  // has.
  transform().SetRotation(engine::Quaternion::AngleAxis(moveRotateSpeed * engine::Time::deltaTime(), kUp) *
                          transform().rotation());
}

// Heading from 0 up to 360 degrees: forward (0, 0, 1) gives 0, (1, 0, 0) gives 90, and (-1, 0, 0)
// gives -90, which becomes 270.
float Role::Yaw(engine::Quaternion rotation) {
  const engine::Vector3 forward = engine::Quaternion::Normalize(rotation) * engine::Vector3{0, 0, 1};
  float yaw = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
  if (yaw < 0.0f) yaw += 360.0f;
  return yaw;
}

void Role::RoleRotate() {
  const float target = Yaw(lookAtPosition);
  const float current = Yaw(transform().rotation());
  // From 350 to 10 degrees the plain difference is -340; wrapping makes it 20, so the character
  // turns the short way.
  float d = target - current;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  // The rate would close the difference in 0.1 seconds: with d = 40 and a frame of 0.02 seconds it
  // turns 8 degrees. As d shrinks, so does each frame's turn.
  transform().SetRotation(engine::Quaternion::AngleAxis(d / 0.1f * engine::Time::deltaTime(), kUp) *
                          transform().rotation());
  // The wrapped difference: a turn onto 0 degrees from below would otherwise never end.
  if (std::fabs(d) >= 10.0f) return;
  // d was measured before this frame's turn, so the turn ends once less than 10 degrees were left;
  // the remainder is not snapped to the target.
  roleRotate = false;
  if (!underMoveControl) return;
  // Lowered before RunNextAnim, because the next entry may be another walk that raises it again.
  underMoveControl = false;
  RunNextAnim();
}

void Role::FlashTo(engine::Vector3 target, engine::Quaternion rotation) {
  FetchParts();
  engine::NavMeshAgent* agent = mr.get();
  // The agent is off while the transform is written, so that it does not hold the character at its
  // old place on the mesh.
  if (agent != nullptr) agent->SetEnabled(false);
  StopRoleIdleAction();
  transform().SetPosition(target);
  targetPosition = target;
  if (agent != nullptr) {
    agent->SetEnabled(true);
    // Replaces a destination from an earlier walk, which the agent could otherwise go on towards.
    if (agent->isOnNavMesh()) agent->SetDestination(target);
  }
  status = ArriveStatus::arrived;
  transform().SetRotation(rotation);
}

// --- Animations ---

void Role::PlayAnimation(const std::string& AnimName) {
  // Must come before the new coroutine: it ends a start still being delayed, which would raise its
  // own flag after this one, and it would end the new start too if called later.
  StopRoleIdleAction();
  FetchParts();
  SetFlag("Plot", false);
  if (!controlAnimName.empty()) SetFlag(controlAnimName, false);
  FireIdle();
  underAnimControl = true;
  StartCoroutine(DelayStartPlayAnim(AnimName));
}

engine::Routine Role::DelayStartPlayAnim(std::string name) {
  // Time for the animator to go back to Idle. ResetIdle then withdraws a trigger that was not
  // used, which could otherwise cut the new animation short.
  co_await engine::WaitForSeconds{kAnimStartDelay};
  ResetIdle();
  controlAnimName = name;
  SetFlag(name, true);
  DealSpecialAnimStart(name);
}

// The reversal can belong to another animation: LieDown shows the foot and lining and hides the
// shadow, and DealSpecialAnim turns these back at the end of Brena's GetUp. The bed's sorting
// layer is already restored when GetUp starts.
void Role::DealSpecialAnimStart(const std::string& name) {
  if (name == "Magic") {
    if (engine::GameObject* effect = magicEffect.get()) effect->SetActive(true);
  } else if (name == "ShortMagic") {
    if (engine::GameObject* effect = shortMagicEffect.get()) effect->SetActive(true);
  } else if (name == "LieDown") {
    if (SortingLayerManager* sorting = SortingLayerManager::Instance()) sorting->ChangePurpleBedSortingLayer();
    if (engine::GameObject* foot = footGameObject.get()) foot->SetActive(true);
    if (engine::GameObject* lining = liningGameObject.get()) lining->SetActive(true);
    if (engine::SpriteRenderer* shadow = shadowSprite.get()) shadow->gameObject().SetActive(false);
  } else if (name == "SitDown") {
    if (engine::SpriteRenderer* shadow = shadowSprite.get()) shadow->gameObject().SetActive(false);
  } else if (name == "GetUp") {
    if (SortingLayerManager* sorting = SortingLayerManager::Instance()) sorting->RecoverPurpleBedSortingLayer();
  }
}

void Role::JudgeAnimEnd() {
  if (engine::Animator* ani = selfAni.get()) animatorInfo = ani->GetCurrentAnimatorStateInfo(0);
  const std::string& name = controlAnimName;
  // Walks end by arrival, not by their clip, and the other names mean that no animation is being
  // waited for.
  if (name.empty() || name == "Walk" || name == "Run" || name == "Idle" || name == "None") return;
  // Some animations pass into a lasting state, SitDown into Sit and GotoBed into Sleep. That state
  // counts too, since the first one may be gone by the time this looks.
  const bool ownState = animatorInfo.IsName(name) || (name == "SitDown" && animatorInfo.IsName("Sit")) ||
                        (name == "GotoBed" && animatorInfo.IsName("Sleep")) ||
                        (name == "GetUp" && animatorInfo.IsName("Idle"));
  // A normalizedTime of 1 is one full play. GetUp is over as soon as Idle shows, without waiting
  // for the idle clip to play through.
  const bool ended = (animatorInfo.normalizedTime >= 1.0f && ownState) ||
                     (name == "GetUp" && animatorInfo.IsName("Idle"));
  if (!ended) return;
  // name refers to controlAnimName itself, which DealSpecialAnim and the lines below change, so
  // the finished name is copied first.
  const std::string finished = name;
  SetFlag(finished, false);
  DealSpecialAnim(finished);
  // A finished SitDown fires no Idle trigger, so the character stays seated until something else
  // moves it on.
  if (controlAnimName != "SitDown" && controlAnimName != "GotoBed") {
    controlAnimName = "None";
    FireIdle();
  }
  if (underAnimControl) {
    // Lowered first, because RunNextAnim may start another animation that raises it again.
    underAnimControl = false;
    RunNextAnim();
  } else {
    controlAnimName = "None";
  }
}

void Role::DealSpecialAnim(const std::string& name) {
  if (name == "Magic") {
    StartCoroutine(DelayHide(magicEffect, kMagicHideDelay));
  } else if (name == "ShortMagic") {
    StartCoroutine(DelayHide(shortMagicEffect, kShortMagicHideDelay));
  } else if (name == "GetUp" && roleType == RoleType::Brena) {
    if (engine::GameObject* foot = footGameObject.get()) foot->SetActive(false);
    if (engine::GameObject* lining = liningGameObject.get()) lining->SetActive(false);
    if (engine::SpriteRenderer* shadow = shadowSprite.get()) shadow->gameObject().SetActive(true);
  } else if (name == "StandUp" && roleType == RoleType::Brena) {
    if (engine::SpriteRenderer* shadow = shadowSprite.get()) shadow->gameObject().SetActive(true);
  } else if (name == "LieDown" || name == "GotoBed") {
    controlAnimName = "None";
  }
}

engine::Routine Role::DelayHide(engine::Handle<engine::GameObject> effect, float delay) {
  co_await engine::WaitForSeconds{delay};
  // The object may have been destroyed during the wait, so the handle is asked again.
  if (engine::GameObject* go = effect.get()) go->SetActive(false);
}

// --- Stops ---

void Role::StopMove() {
  SetFlag("Walk", false);
  SetFlag("Run", false);
  FireIdle();
  // With this flag down, a turn that still follows ends without going on to the script's next
  // entry.
  underMoveControl = false;
  roleRotate = false;
  if (engine::NavMeshAgent* agent = mr.get(); agent != nullptr && agent->isOnNavMesh()) {
    agent->SetDestination(transform().position());
  }
}

void Role::StopAni() {
  if (!controlAnimName.empty()) SetFlag(controlAnimName, false);
  // JudgeAnimEnd may still see the animation end, but it no longer takes the next script entry.
  underAnimControl = false;
  FireIdle();
}

// Stops every coroutine of the character, not just the idle wait: delayed starts, walks being set
// up and delayed hiding too. A caller must start its own coroutine after this call.
void Role::StopRoleIdleAction() {
  StopAllCoroutines();
  // Judged by the state last read from the animator; in the two bed states the Plot flag is left
  // as it is.
  if (!animatorInfo.IsName("Sleep") && !animatorInfo.IsName("GotoBed")) SetFlag("Plot", false);
}

void Role::UpdateMagicEffect() {
  if (engine::GameObject* effect = magicEffect.get()) effect->SetActive(false);
  if (engine::GameObject* effect = shortMagicEffect.get()) effect->SetActive(false);
}

// --- Control ---

void Role::Start() {
  RoleManager* manager = RoleManager::Instance();
  UserData& record = UserDataManager::Instance().userData();
  // Brena adds herself only when the manager does not know her yet, so an entry that is already
  // there is kept.
  if (roleType == RoleType::Brena && manager != nullptr && !manager->roleDictionary.contains(RoleType::Brena)) {
    manager->AddRole(RoleType::Brena, this);
    if (!record.roleSavePosition.empty()) {
      const PositionInfo& p = record.roleSavePosition[0];
      transform().SetPosition({p.x, p.y, p.z});
    }
  }
  selfSorting = GetComponent<engine::SortingGroup>();
  // A move requested before Start has already set arriving, and that must survive.
  if (status == ArriveStatus::none) status = ArriveStatus::arrived;
  roleHeight = 1.15f;
  FetchParts();
  if (engine::Animator* ani = selfAni.get(); ani != nullptr && ani->runtimeAnimatorController()) {
    // An override controller of its own lets this character swap its idle clip without changing
    // others that share the base controller.
    override_ = std::make_shared<engine::AnimatorOverrideController>(ani->runtimeAnimatorController());
    ani->SetRuntimeAnimatorController(override_);
  }
  roleStatus = RoleStatus::Idle;
  isIdleActionFinish = true;
  // Comes after FetchParts, because DealPosition switches the agent off and on around the new
  // position.
  DealPosition();
}

void Role::DealPosition() {
  const UserData& record = UserDataManager::Instance().userData();
  const auto index = static_cast<std::size_t>(roleType);
  // The role number is the index into the saved list, and only numbers 0 to 4 have a place in it.
  // A list with fewer than five entries is not read at all.
  if (record.roleSavePosition.size() >= 5 && index < 5 && !IsZero(record.roleSavePosition[index])) {
    const PositionInfo& p = record.roleSavePosition[index];
    engine::NavMeshAgent* agent = mr.get();
    if (agent != nullptr) agent->SetEnabled(false);
    transform().SetPosition({p.x, p.y, p.z});
    if (agent != nullptr) agent->SetEnabled(true);
  }
  if (record.roleSaveRotation.size() >= 5 && index < 5 && !IsZero(record.roleSaveRotation[index])) {
    const RotationInfo& r = record.roleSaveRotation[index];
    transform().SetRotation({r.x, r.y, r.z, r.w});
  }
}

void Role::OnDisable() {
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  const auto index = static_cast<std::size_t>(roleType);
  if (index >= 5) return;
  // Grown before writing, so that the index is valid and DealPosition finds the five entries it
  // asks for.
  if (record.roleSavePosition.size() < 5) record.roleSavePosition.resize(5);
  if (record.roleSaveRotation.size() < 5) record.roleSaveRotation.resize(5);
  const engine::Vector3 p = transform().position();
  const engine::Quaternion r = transform().rotation();
  record.roleSavePosition[index] = PositionInfo{p.x, p.y, p.z};
  record.roleSaveRotation[index] = RotationInfo{r.x, r.y, r.z, r.w};
  records.Save(true);
}

void Role::UnderPlotControl() {
  ToggleIdleAnimationToPlot();
  roleStatus = RoleStatus::PlotControl;
  // Has to run before DelaySetPlotFalse is started below, or it would stop that one too and leave
  // Plot raised.
  StopAllCoroutines();
  ClearBubble();
  // The idle wait stopped above can no longer set this itself; left false, it would keep Update
  // from starting a new wait after the story.
  isIdleActionFinish = true;
  FetchParts();
  if (!animatorInfo.IsName("LieDown")) SetFlag("Plot", true);
  StartCoroutine(DelaySetPlotFalse());
  if (IdlePending()) {
    ResetIdle();
  } else {
    FireIdle();
  }
  if (!controlAnimName.empty()) SetFlag(controlAnimName, false);
  if (engine::NavMeshAgent* agent = mr.get(); agent != nullptr && agent->isOnNavMesh()) {
    agent->SetDestination(transform().position());
  }
}

engine::Routine Role::DelaySetPlotFalse() {
  co_await engine::NextFrame{};
  SetFlag("Plot", false);
}

void Role::ReleasePlotControl() {
  ToggleIdleAnimationToIdle();
  // The hiding delays may have been stopped along with the other coroutines, so both effects are
  // put out directly.
  UpdateMagicEffect();
  roleStatus = RoleStatus::Idle;
}

void Role::OverrideIdleClip(const std::optional<engine::AnimationClip>& clip) {
  engine::Animator* ani = selfAni.get();
  if (!clip || ani == nullptr || !override_) return;
  // An override goes by the name of the clip in the Idle state, not by the state's name; without
  // such a state nothing changes.
  const engine::AnimatorState* idle = override_->graph().FindState("Idle");
  if (idle == nullptr) return;
  override_->SetOverride(idle->clip.name, *clip);
}

void Role::ToggleIdleAnimationToPlot() { OverrideIdleClip(plotIdleAnimation); }

void Role::ToggleIdleAnimationToIdle() {
  if (!idleActionAnimation) return;
  if (animatorInfo.IsName("Idle") && animatorInfo.length > 0.0f) {
    const float t = animatorInfo.normalizedTime;
    // Waits for the running loop to end so the clip does not change in the middle: at
    // normalizedTime 2.25 with a length of 4 seconds, (2 - 2.25 + 1) * 4 = 3 seconds remain.
    StartCoroutine(DelayToggleIdleAnim((std::floor(t) - t + 1.0f) * animatorInfo.length));
    return;
  }
  OverrideIdleClip(idleActionAnimation);
}

engine::Routine Role::DelayToggleIdleAnim(float wait) {
  co_await engine::WaitForSeconds{wait};
  OverrideIdleClip(idleActionAnimation);
}

engine::Routine Role::StartIdleAction() {
  // Lowered before the wait, because Update starts another wait in any frame where it is true.
  isIdleActionFinish = false;
  co_await engine::WaitForSeconds{idleActionWaitTime};
  // Asked again after the wait, since a story or a click may have taken the character in the
  // meantime.
  if (roleStatus == RoleStatus::Idle && !isIdleActionFinish && StoryState::PlotFinished()) {
    if (IdleManager* idle = IdleManager::Instance()) idle->StartIdleAction(roleType);
  } else {
    // No action was requested, so Update may begin a new wait once the character is idle.
    isIdleActionFinish = true;
  }
}

void Role::SetBubble(engine::GameObject* targetBubble) {
  // Passing the bubble already shown keeps it; only a different one is hidden and destroyed.
  if (engine::GameObject* current = bubble.get(); current != nullptr && current != targetBubble) {
    current->SetActive(false);
    engine::Object::Destroy(current);
  }
  bubble = targetBubble;
}

void Role::ClearBubble() {
  if (engine::GameObject* current = bubble.get()) engine::Object::Destroy(current);
  bubble = nullptr;
}

void Role::DealLayer() {
  const CameraControl* control = CameraControl::Instance();
  const engine::Camera* camera = control != nullptr ? control->defaultCamera.get() : nullptr;
  if (camera == nullptr) return;
  const float y = camera->WorldToScreenPoint(transform().position()).y;
  const int order = DrawingOrder(y);
  if (engine::SortingGroup* sorting = selfSorting.get()) sorting->SetSortingOrder(order);
  // One below the character, so its shadow is drawn beneath it.
  if (engine::SpriteRenderer* shadow = shadowSprite.get()) shadow->SetSortingOrder(order - 1);
}

bool Role::PlaneHit(engine::Vector3& point) const {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return false;
  engine::RaycastHit hit;
  // Only the Plane layer is tested, so characters and furniture on other layers do not catch the
  // ray. point is written only on a hit.
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit, kRayLength,
                                engine::LayerMask::GetMask({"Plane"}))) {
    return false;
  }
  point = hit.point;
  return true;
}

void Role::UpdateRolePosition() {
  engine::Vector3 point{};
  const bool hit = PlaneHit(point);
  // A carried character hangs 0.1 above the ground; ClickOnRole later sets it down on the hit
  // point itself.
  transform().SetPosition(hit ? point + engine::Vector3{0.0f, 0.1f, 0.0f} : engine::Vector3{});
}

void Role::CinemaClick() {
  if (!engine::Input::GetMouseButtonDown(0) || !StoryState::StepFinished() || PointerOverUi()) return;
  const CastleSceneManager* scene = CastleSceneManager::Instance();
  if (scene == nullptr || !(scene->cinemaMode || scene->IdleEditorMode)) return;
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit, kRayLength,
                                engine::LayerMask::GetMask({"Role"}))) {
    return;
  }
  const engine::Transform* picked = hit.transform();
  // The collider may sit on a child object, so a hit anywhere below this character counts. Each
  // character tests the same click, and those not picked return here.
  if (picked == nullptr || (&picked->gameObject() != &gameObject() && !picked->IsChildOf(transform()))) return;
  ClickOnRole();
}

// The first click picks the character up and Update then moves it with the pointer; the next one
// puts it down and returns it to Idle.
void Role::ClickOnRole() {
  engine::NavMeshAgent* agent = mr.get();
  if (roleStatus != RoleStatus::MouseControl) {
    StopRoleIdleAction();
    if (!controlAnimName.empty()) SetFlag(controlAnimName, false);
    FireIdle();
    roleStatus = RoleStatus::MouseControl;
    // Off while the character is carried, so it does not work against the pointer; it comes back
    // on only after the final position is set.
    if (agent != nullptr) agent->SetEnabled(false);
    return;
  }
  roleStatus = RoleStatus::Idle;
  engine::Vector3 point{};
  const bool hit = PlaneHit(point);
  ResetIdle();
  transform().SetPosition(hit ? point : engine::Vector3{});
  if (agent != nullptr) agent->SetEnabled(true);
}

void Role::JudgeClick() {
  if (!engine::Input::GetMouseButton(0) || PointerOverUi()) return;
  engine::Vector3 point{};
  if (PlaneHit(point) && roleType == RoleType::Brena) {
    MoveTo(point, engine::Quaternion::identity(), WalkType::Walk);
  }
}

void Role::Update() {
  if (status == ArriveStatus::arriving) {
    JudgeArrive();
    // Asked again because JudgeArrive may just have ended the move, after which RoleRotate does
    // the turning.
    if (status == ArriveStatus::arriving) MoveRotate();
  }
  if (underAnimControl || !isIdleActionFinish) JudgeAnimEnd();
  // Read in every frame, also when JudgeAnimEnd is not called, because StopRoleIdleAction and the
  // idle clip change rely on the last state read.
  if (engine::Animator* ani = selfAni.get()) animatorInfo = ani->GetCurrentAnimatorStateInfo(0);
  if (roleRotate) RoleRotate();
  if (roleStatus == RoleStatus::Idle && isIdleActionFinish && !TestConfig::cinemaMode &&
      !TestConfig::idleDirectorMode) {
    StartCoroutine(StartIdleAction());
  }
  if (roleStatus == RoleStatus::MouseControl) UpdateRolePosition();
  if (TestConfig::active && TestConfig::roleMoveTest) JudgeClick();
  CinemaClick();
  DealLayer();
}

}  // namespace game
