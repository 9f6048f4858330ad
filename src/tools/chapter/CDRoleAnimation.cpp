/*
 * Records per-character scripts of animation names and placed moves for the edited action.
 * SwitchRole makes a character current and shows its script; turning or placing the character
 * changes only its pose, which BtnAddClicked then writes into a new entry if the animation is a
 * move. Poses come from the character in the scene when there is one and from placed_ otherwise.
 * _animTextList mirrors the current character's script, so both grow and shrink at the end
 * together.
 */
#include "tools/chapter/CDRoleAnimation.h"

#include <cmath>
#include <cstdio>

#include "chapter/ChapterFormat.h"
#include "core/log/DebugUtils.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "roles/Role.h"
#include "roles/RoleManager.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDConfigManager.h"

namespace game {

namespace {

// Five decimals, and never "-0.00000": a rotation read back compares equal.
std::string Fixed5(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", static_cast<double>(value));
  std::string out(text);
  // Checking the formatted text catches tiny negatives as well as negative zero: -0.000001 also
  // prints as "-0.00000".
  if (out == "-0.00000") out = "0.00000";
  return out;
}

Role* SceneRole(RoleType role) {
  RoleManager* roles = RoleManager::Instance();
  return roles != nullptr ? roles->GetRole(role) : nullptr;
}

// The pointer refers to an element inside roles, so look it up again after adding a character
// instead of keeping the old one.
CDRoleAnim* ScriptOf(CDAction& action, RoleType role) {
  for (auto& [type, script] : action.roleConfig.roles) {
    if (type == role) return &script;
  }
  return nullptr;
}

}  // namespace

// The entry is the kind letter, the position, then the four rotation parts in x, y, z, w order; an
// unturned character ends in "(0.00000, 0.00000, 0.00000, 1.00000)". The 0.005 limit is half of
// the last of two decimals, so a height of -0.003 becomes 0.
std::string CDRoleAnimation::MoveEntry(char kind, engine::Vector3 pos, engine::Quaternion rotation) {
  // A part that rounds to zero reads "0.00", never "-0.00" (a character on the floor stands a
  // hair below it).
  const auto zeroed = [](float v) { return std::fabs(v) < 0.005f ? 0.0f : v; };
  pos = {zeroed(pos.x), zeroed(pos.y), zeroed(pos.z)};
  return std::string(1, kind) + ChapterFormat::PositionText(pos) + "(" + Fixed5(rotation.x) + ", " +
         Fixed5(rotation.y) + ", " + Fixed5(rotation.z) + ", " + Fixed5(rotation.w) + ")";
}

void CDRoleAnimation::Start() {
  // Every character stands in the scene while the panel is open, so entries take their places.
  if (RoleManager* roles = RoleManager::Instance()) roles->GenerateAllRoles();
  currentRole = RoleType::Brena;
}

void CDRoleAnimation::Init() {
  if (engine::Text* t = charPosition.get()) t->SetText("(0,0,0)");
  if (engine::Text* t = charRotation.get()) t->SetText("(0,0,0)");
}

void CDRoleAnimation::Update() {
  const bool left = engine::Input::GetKey(engine::KeyCode::LeftArrow);
  const bool right = engine::Input::GetKey(engine::KeyCode::RightArrow);
  // Equal states mean that neither arrow or both are held, and in both cases the character stays
  // still.
  if (left == right) return;
  Role* role = SceneRole(currentRole);
  const float degrees = left ? kTurnPerFrame : -kTurnPerFrame;
  if (role != nullptr) {
    engine::Transform& t = role->transform();
    // Multiplying from the left turns the character about the world's upright axis, however it is
    // already tilted. The step is per frame, so ten frames with the left arrow held turn it by ten
    // times kTurnPerFrame.
    t.SetRotation(engine::Quaternion::AngleAxis(degrees, {0, 1, 0}) * t.rotation());
  } else {
    for (auto& [type, pose] : placed_) {
      if (type == currentRole) pose.rotation = engine::Quaternion::AngleAxis(degrees, {0, 1, 0}) * pose.rotation;
    }
  }
  ShowPose();
}

// The scene comes first, then the remembered place, and a character with neither counts as
// standing unturned at the origin.
CDRoleAnimation::Pose CDRoleAnimation::CurrentPose() const {
  if (Role* role = SceneRole(currentRole)) return {role->transform().position(), role->transform().rotation()};
  for (const auto& [type, pose] : placed_) {
    if (type == currentRole) return pose;
  }
  return {engine::Vector3{}, engine::Quaternion::identity()};
}

void CDRoleAnimation::ShowPose() {
  const Pose pose = CurrentPose();
  if (engine::Text* t = charPosition.get()) {
    const std::string entry = MoveEntry('W', pose.pos, pose.rotation);
    // The second argument is a length, and starting at 1 makes it reach the bracket itself: with
    // the first ')' at index 18, characters 1 to 18 are taken. This drops the kind letter and
    // keeps the position's closing bracket; the rotation label starts right after it.
    t->SetText(entry.substr(1, entry.find(')')));
  }
  if (engine::Text* t = charRotation.get()) {
    const std::string entry = MoveEntry('W', pose.pos, pose.rotation);
    t->SetText(entry.substr(entry.find(')') + 1));
  }
}

// The pose goes to the scene character, if there is one, and also to placed_, which holds one
// entry per character: an existing entry is overwritten and a new one is added only when none
// matched.
void CDRoleAnimation::PlaceRole(engine::Vector3 pos, engine::Quaternion rotation) {
  if (Role* role = SceneRole(currentRole)) {
    role->transform().SetPosition(pos);
    role->transform().SetRotation(rotation);
  }
  bool found = false;
  for (auto& [type, pose] : placed_) {
    if (type == currentRole) {
      pose = {pos, rotation};
      found = true;
    }
  }
  if (!found) placed_.push_back({currentRole, {pos, rotation}});
  ShowPose();
}

// The argument is unused, because SwitchRole works on CDActionManager::Edited(); that has to be
// the action to show by the time this runs. SwitchRole is called directly since OnRoleChange
// ignores a character that is already current. FillList selects the first option, so Brena has to
// head the role table for the list to agree with currentRole.
void CDRoleAnimation::Load(CDAction&) {
  CDConfigManager::FillList(selectRole.get(), CDConfigManager::Options(&CDConfigManager::roleTypeConfig, "RoleType"));
  currentRole = RoleType::Brena;
  SwitchRole(currentRole);
}

void CDRoleAnimation::SwitchRole(RoleType role) {
  currentRole = role;
  CDAction* action = CDActionManager::Edited();
  _animTextList.Clear();
  // A character without a script gets an empty one here, so the lookup further down can't return
  // null. Viewing a character therefore adds an entry to the action, without a call to Changed().
  if (action != nullptr && ScriptOf(*action, role) == nullptr) action->roleConfig.roles.push_back({role, CDRoleAnim{}});
  CDConfigManager::FillList(selectAnim.get(),
                            CDConfigManager::Options(&CDConfigManager::roleAnimConfig, RoleTypeName(role)));
  // FillList has just selected option 0 without notifying, so the index is reset to match.
  currentAnim = 0;
  if (action != nullptr) {
    for (const std::string& entry : ScriptOf(*action, role)->anim) _animTextList.Add(entry);
  }
  ShowPose();
}

void CDRoleAnimation::OnRoleChange(int) {
  const auto role = RoleTypeFromName(CDConfigManager::Caption(selectRole.get()));
  if (!role) {
    engine::Debug::LogError("the chosen character is not one of the castle's");
    return;
  }
  // Choosing the current character again does nothing, which keeps the chosen animation from being
  // reset.
  if (*role != currentRole) SwitchRole(*role);
}

void CDRoleAnimation::OnAnimChange(int option) {
  currentAnim = option;
  engine::Debug::Log("New Value : " + std::to_string(option));
}

// "Walk", "Run" and "Flash" are stored as 'W', 'R' or 'F' with the current pose; other animations
// are stored under their plain name. The choice is read from the list's caption, not from
// currentAnim.
void CDRoleAnimation::BtnAddClicked() {
  CDAction* action = CDActionManager::Edited();
  const std::string anim = CDConfigManager::Caption(selectAnim.get());
  if (action == nullptr || anim.empty()) return;
  std::string entry = anim;
  const Pose pose = CurrentPose();
  if (anim == "Walk") entry = MoveEntry('W', pose.pos, pose.rotation);
  if (anim == "Run") entry = MoveEntry('R', pose.pos, pose.rotation);
  if (anim == "Flash") entry = MoveEntry('F', pose.pos, pose.rotation);
  CDRoleAnim* script = ScriptOf(*action, currentRole);
  // The edited action may lack a script for this character if it is not the one SwitchRole last
  // prepared, so one is added before writing.
  if (script == nullptr) {
    action->roleConfig.roles.push_back({currentRole, CDRoleAnim{}});
    script = &action->roleConfig.roles.back().second;
  }
  script->anim.push_back(entry);
  _animTextList.Add(entry);
  CDActionManager::Changed();
}

void CDRoleAnimation::BtnDelClicked() {
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr || _animTextList.empty()) return;
  _animTextList.RemoveLast();
  // The script is checked separately from the visible list, because popping from an empty vector
  // is undefined.
  if (CDRoleAnim* script = ScriptOf(*action, currentRole); script != nullptr && !script->anim.empty()) {
    script->anim.pop_back();
  }
  CDActionManager::Changed();
}

}  // namespace game
