// Building the castle characters: agent, animator states and flags, sorting, shadow.
#include "roles/RoleTemplates.h"

#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Prefabs.h"
#include "engine/Resources.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "roles/Role.h"
#include "roles/RoleManager.h"

namespace game {
namespace {

// Every animation a script names, each a state and a flag of its own name.
const std::vector<std::string>& AnimationNames() {
  static const std::vector<std::string> names = {
      "Clap",   "Cough",    "Hair",   "Happy",  "Knock",   "LookAround", "Worry",  "Think", "Stretch",
      "LookUp", "LookDown", "SitDown", "StandUp", "Talk",  "Sleep",      "DownStair", "UpStair", "Magic",
      "ShortMagic", "LieDown", "Bow", "Meow", "JumpUp", "JumpDown", "GotoBed", "GetUp", "Circle", "Nod",
      "Rub", "Wave"};
  return names;
}

engine::AnimationClip Clip(const std::string& name, float length, bool loop) {
  return {name, length, loop ? engine::AnimationWrap::Loop : engine::AnimationWrap::Once};
}

std::shared_ptr<const engine::RuntimeAnimatorController> RoleController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Role";
    c->defaultState = "Idle";
    c->parameters = {{"Walk", engine::AnimatorParameterType::Bool, 0},
                     {"Run", engine::AnimatorParameterType::Bool, 0},
                     {"Plot", engine::AnimatorParameterType::Bool, 0},
                     {"Idle", engine::AnimatorParameterType::Trigger, 0}};
    c->states = {{"Idle", Clip("Idle", RoleTemplates::kIdleLength, true), 1.0f},
                 {"Walk", Clip("Walk", RoleTemplates::kWalkLength, true), 1.0f},
                 {"Run", Clip("Run", RoleTemplates::kWalkLength * 0.6f, true), 1.0f},
                 {"Sit", Clip("Sit", RoleTemplates::kIdleLength, true), 1.0f}};
    using Mode = engine::AnimatorConditionMode;
    c->transitions.push_back({"", "Run", {{"Run", Mode::If, 0}}, std::nullopt});
    c->transitions.push_back({"", "Walk", {{"Walk", Mode::If, 0}, {"Run", Mode::IfNot, 0}}, std::nullopt});
    for (const std::string& name : AnimationNames()) {
      if (name != "Sleep") c->parameters.push_back({name, engine::AnimatorParameterType::Bool, 0});
      c->states.push_back({name, Clip(name, RoleTemplates::kAnimationLength, name == "Sleep"), 1.0f});
      if (name != "Sleep") c->transitions.push_back({"", name, {{name, Mode::If, 0}}, std::nullopt});
    }
    c->transitions.push_back({"", "Idle", {{"Idle", Mode::If, 0}}, std::nullopt});
    c->transitions.push_back({"SitDown", "Sit", {}, 1.0f});
    c->transitions.push_back({"GotoBed", "Sleep", {}, 1.0f});
    c->transitions.push_back({"GetUp", "Idle", {}, 1.0f});
    return c;
  }();
  return controller;
}

}  // namespace

std::string RoleTemplates::PathOf(RoleType type) { return "Prefabs/Roles/" + std::string(RoleTypeName(type)); }

engine::GameObject& RoleTemplates::Build(RoleType type, engine::Transform* parent, std::string_view name) {
  engine::GameObject& go = engine::GameObject::Create(std::string(name), parent);
  // The character turns itself while it walks.
  go.AddComponent<engine::NavMeshAgent>().SetUpdateRotation(false);
  go.AddComponent<engine::SortingGroup>();
  engine::GameObject& body = engine::GameObject::Create("Body", &go.transform());
  body.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Resources::LoadSprite("Roles/Role_" + std::string(RoleTypeName(type))));
  body.AddComponent<engine::Animator>().SetRuntimeAnimatorController(RoleController());
  engine::GameObject& shadow = engine::GameObject::Create("Shadow", &go.transform());
  engine::SpriteRenderer& shadowSprite = shadow.AddComponent<engine::SpriteRenderer>();
  shadowSprite.SetSprite(engine::Resources::LoadSprite("Roles/Role_Shadow"));
  Role& role = go.AddComponent<Role>();
  role.roleType = type;
  role.shadowSprite = &shadowSprite;
  role.plotIdleAnimation = Clip("PlotIdle", kIdleLength, true);
  role.idleActionAnimation = Clip("Idle", kIdleLength, true);
  return go;
}

void RoleTemplates::Register() {
  for (RoleType type : {RoleType::John, RoleType::Arthur, RoleType::Cat, RoleType::Dezu}) {
    engine::Prefabs::Register(PathOf(type), [type](engine::Transform& parent) -> engine::GameObject& {
      return Build(type, &parent, "Role_" + std::string(RoleTypeName(type)));
    });
  }
}

engine::GameObject& RoleTemplates::BuildHeroine(engine::Transform* parent) {
  return Build(RoleType::Brena, parent, RoleManager::HeroineName);
}

void RoleTemplates::Fill(RoleManager& manager) {
  manager.roleJohn = PathOf(RoleType::John);
  manager.roleArthur = PathOf(RoleType::Arthur);
  manager.roleCat = PathOf(RoleType::Cat);
  manager.roleDezu = PathOf(RoleType::Dezu);
  manager.roles.clear();
  for (RoleType type : {RoleType::John, RoleType::Arthur, RoleType::Cat, RoleType::Dezu}) {
    manager.roles.push_back({type, PathOf(type)});
  }
}

}  // namespace game
