// Building the castle characters: agent, animator states and flags, sorting, shadow.
#include "roles/RoleTemplates.h"

#include <memory>
#include <vector>

#include "castle/scene/CastleLand.h"
#include "castle/scene/WorldLabel.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/objects/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/system/Resources.h"
#include "roles/Role.h"
#include "roles/RoleBillboard.h"
#include "roles/RoleManager.h"

namespace game {
namespace {

// Every animation a script names, each a state and a flag of its own name.
const std::vector<std::string>& AnimationNames() {
  // Made at the first call and kept, so the returned reference stays valid. A new name added here
  // gets its state, flag and transition in RoleController.
  static const std::vector<std::string> names = {
      "Clap",   "Cough",    "Hair",   "Happy",  "Knock",   "LookAround", "Worry",  "Think", "Stretch",
      "LookUp", "LookDown", "SitDown", "StandUp", "Talk",  "Sleep",      "DownStair", "UpStair", "Magic",
      "ShortMagic", "LieDown", "Bow", "Meow", "JumpUp", "JumpDown", "GotoBed", "GetUp", "Circle", "Nod",
      "Rub", "Wave"};
  return names;
}

// How tall and wide each character stands, in world units (the castle's door is 0.8 tall).
struct Figure {
  float width;
  float height;
};

// The stand-in's name floats this far above its head.
constexpr float kLabelGap = 0.12f;
constexpr float kLabelWidth = 0.5f;

Figure FigureOf(RoleType type) {
  switch (type) {
    // The only figure wider than it is tall.
    case RoleType::Cat: return {0.34f, 0.26f};
    case RoleType::Arthur: return {0.42f, 0.8f};
    case RoleType::John: return {0.4f, 0.76f};
    default: return {0.36f, 0.7f};
  }
}

engine::AnimationClip Clip(const std::string& name, float length, bool loop) {
  return {name, length, loop ? engine::AnimationWrap::Loop : engine::AnimationWrap::Once};
}

// One controller, made at the first call, is shared by all characters built here; it is handed out
// as const so that none can change it for the others.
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
    // Requires Run to be off, so with both flags set only the Run transition's condition holds.
    c->transitions.push_back({"", "Walk", {{"Walk", Mode::If, 0}, {"Run", Mode::IfNot, 0}}, std::nullopt});
    for (const std::string& name : AnimationNames()) {
      // Sleep loops and has no flag: the only transition into it is the one from GotoBed below.
      if (name != "Sleep") c->parameters.push_back({name, engine::AnimatorParameterType::Bool, 0});
      c->states.push_back({name, Clip(name, RoleTemplates::kAnimationLength, name == "Sleep"), 1.0f});
      if (name != "Sleep") c->transitions.push_back({"", name, {{name, Mode::If, 0}}, std::nullopt});
    }
    // A trigger is used up by the transition it fires, while the Bool flags above stay set until
    // someone clears them.
    c->transitions.push_back({"", "Idle", {{"Idle", Mode::If, 0}}, std::nullopt});
    // These three have no condition and leave at exit time 1, when the clip has played through
    // once: sitting down goes on to the looping Sit, going to bed to Sleep, getting up to Idle.
    // Every other transition waits for a parameter.
    c->transitions.push_back({"SitDown", "Sit", {}, 1.0f});
    c->transitions.push_back({"GotoBed", "Sleep", {}, 1.0f});
    c->transitions.push_back({"GetUp", "Idle", {}, 1.0f});
    return c;
  }();
  return controller;
}

}  // namespace

// Register and Fill both take their paths from here, so the paths the manager holds match the
// registered templates.
std::string RoleTemplates::PathOf(RoleType type) { return "Prefabs/Roles/" + std::string(RoleTypeName(type)); }

// The root carries the agent, the sorting group and the Role; the picture, its animator and the
// shadow are on children, so they can be scaled and turned without touching the root.
engine::GameObject& RoleTemplates::Build(RoleType type, engine::Transform* parent, std::string_view name) {
  engine::GameObject& go = engine::GameObject::Create(std::string(name), parent);
  // Upright on the ground whatever the land it is placed under is turned to.
  go.transform().SetRotation(engine::Quaternion::identity());
  // The character turns itself while it walks.
  go.AddComponent<engine::NavMeshAgent>().SetUpdateRotation(false);
  // Makes the body, name and shadow sort as one unit against the rest of the scene, so nothing is
  // drawn between them.
  go.AddComponent<engine::SortingGroup>();
  const std::string picture = "Role_" + std::string(RoleTypeName(type));
  const std::optional<engine::SpriteRef> drawn = engine::Resources::LoadSprite("Roles/" + picture);
  engine::GameObject& body = engine::GameObject::Create("Body", &go.transform());
  body.AddComponent<engine::SpriteRenderer>().SetSprite(drawn ? *drawn : engine::SpriteRef{picture});
  body.AddComponent<engine::Animator>().SetRuntimeAnimatorController(RoleController());
  // A drawing has its own size; the generated stand-in is sized to the character, named.
  const Figure figure = FigureOf(type);
  const bool standIn = WorldLabel::IsPlaceholder(drawn);
  const engine::Vector3 scale = standIn ? engine::Vector3{figure.width / CastleLand::kPlaceholderUnits,
                                                          figure.height / CastleLand::kPlaceholderUnits, 1.0f}
                                        : engine::Vector3::one();
  body.transform().SetLocalScale(scale);
  auto& billboard = body.AddComponent<RoleBillboard>();
  // Taken from the figure even for a drawing, whose scale stays 1; for Arthur this is 0.4.
  billboard.halfHeight = figure.height / 2.0f;
  billboard.width = scale.x;
  if (standIn) {
    engine::GameObject& label = WorldLabel::Create(std::string(RoleTypeName(type)), go.transform(), {}, kLabelWidth);
    auto& above = label.AddComponent<RoleBillboard>();
    // Here the field takes the full height plus the gap, for Arthur 0.8 + 0.12 = 0.92, which puts
    // the name over the head instead of at the middle of the body.
    above.halfHeight = figure.height + kLabelGap;
    // Read back from the label, since WorldLabel::Create chooses its scale.
    above.width = label.transform().localScale().x;
    // Mirrored lettering would read backwards.
    above.mirror = false;
  }
  // The shadow lies on the ground under the feet.
  engine::GameObject& shadow = engine::GameObject::Create("Shadow", &go.transform());
  // A quarter turn about the x axis lays the upright sprite flat.
  shadow.transform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
  // A fifth wider than the figure: for the cat 0.34 * 1.2 = 0.408.
  const float shadowScale = figure.width * 1.2f / CastleLand::kPlaceholderUnits;
  shadow.transform().SetLocalScale({shadowScale, shadowScale, 1.0f});
  engine::SpriteRenderer& shadowSprite = shadow.AddComponent<engine::SpriteRenderer>();
  const std::optional<engine::SpriteRef> shadowPicture = engine::Resources::LoadSprite("Roles/Role_Shadow");
  if (WorldLabel::IsPlaceholder(shadowPicture)) {
    shadowSprite.SetSprite(engine::SpriteRef{"Role_Shadow"});
    shadowSprite.SetColor({0.0f, 0.0f, 0.0f, 0.35f});
  } else {
    shadowSprite.SetSprite(*shadowPicture);
  }
  Role& role = go.AddComponent<Role>();
  role.roleType = type;
  // The shadow is a child of the same character.
  role.shadowSprite = &shadowSprite;
  role.plotIdleAnimation = Clip("PlotIdle", kIdleLength, true);
  role.idleActionAnimation = Clip("Idle", kIdleLength, true);
  return go;
}

void RoleTemplates::Register() {
  // The same four types as in Fill, and the two lists must stay in step: a type listed only there
  // would give the manager a path without a template. The heroine is in neither, as BuildHeroine
  // makes her directly.
  for (RoleType type : {RoleType::John, RoleType::Arthur, RoleType::Cat, RoleType::Dezu}) {
    // The type is captured by value, because the template is built long after the loop variable is
    // gone.
    engine::Prefabs::Register(PathOf(type), [type](engine::Transform& parent) -> engine::GameObject& {
      return Build(type, &parent, "Role_" + std::string(RoleTypeName(type)));
    });
  }
}

engine::GameObject& RoleTemplates::BuildHeroine(engine::Transform* parent) {
  // Uses the name constant of the manager, so the object and any lookup by that constant agree.
  return Build(RoleType::Brena, parent, RoleManager::HeroineName);
}

void RoleTemplates::Fill(RoleManager& manager) {
  manager.roleJohn = PathOf(RoleType::John);
  manager.roleArthur = PathOf(RoleType::Arthur);
  manager.roleCat = PathOf(RoleType::Cat);
  manager.roleDezu = PathOf(RoleType::Dezu);
  // Cleared first, so filling the same manager twice does not list each character twice.
  manager.roles.clear();
  for (RoleType type : {RoleType::John, RoleType::Arthur, RoleType::Cat, RoleType::Dezu}) {
    manager.roles.push_back({type, PathOf(type)});
  }
}

}  // namespace game
