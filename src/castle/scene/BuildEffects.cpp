// The build effects' templates, drawn from the castle's own pictures.
#include "castle/scene/BuildEffects.h"

#include <array>
#include <memory>
#include <string>

#include "castle/items/ChangeTexture.h"
#include "castle/items/ParitcleSystem.h"
#include "castle/items/SingleChangeTexture.h"
#include "castle/scene/CastleLand.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "tween/SpriteTweens.h"

namespace game {

namespace {

// Over the items of a room (they sort between 0 and 10000 by screen height).
constexpr int kEffectOrder = 12000;
constexpr float kDustLinger = 0.2f;

// A ring of puffs round the effect's centre that fade while the dust settles; `k` scales the
// ring for a parent drawn at another scale.
void Puffs(engine::Transform& root, float k) {
  constexpr std::array<engine::Vector3, 5> kAt{{{-0.16f, -0.04f, 0}, {0.16f, -0.06f, 0}, {0, 0.08f, 0},
                                                {-0.08f, -0.14f, 0}, {0.1f, 0.12f, 0}}};
  for (std::size_t i = 0; i < kAt.size(); ++i) {
    engine::SpriteRenderer& puff = CastleLand::Block("Puff" + std::to_string(i + 1), root, "castle_dust", kAt[i] * k,
                                                     0.22f * k, 0.16f * k, kEffectOrder + static_cast<int>(i));
    // Gone once faded (a little after the effect's end timer), so that nothing brings a
    // settled cloud back.
    tween::DOFade(puff, 0.0f, BuildEffects::kDustTime + kDustLinger)
        ->OnComplete([go = engine::Handle<engine::GameObject>(&puff.gameObject())] {
          if (engine::GameObject* left = go.get()) engine::Object::Destroy(left);
        });
  }
}

engine::GameObject& Dust(engine::Transform& parent) {
  engine::GameObject& root = engine::GameObject::Create("BuildDust", &parent);
  static const auto controller = BuildEffects::OneState("dust", BuildEffects::kDustTime);
  root.AddComponent<engine::Animator>().SetRuntimeAnimatorController(controller);
  root.AddComponent<ParitcleSystem>().lifetime = BuildEffects::kDustTime;
  Puffs(root.transform(), 1.0f);
  return root;
}

// Stars over the build that stay lit once they have played.
engine::GameObject& Sparkle(engine::Transform& parent) {
  engine::GameObject& root = engine::GameObject::Create("BuildSparkle", &parent);
  static const auto controller = BuildEffects::OneState("sparkle", BuildEffects::kStageTime);
  root.AddComponent<engine::Animator>().SetRuntimeAnimatorController(controller);
  root.AddComponent<ChangeTexture>();
  constexpr std::array<engine::Vector3, 3> kAt{{{-0.12f, 0.02f, 0}, {0.13f, 0.07f, 0}, {0, 0.16f, 0}}};
  for (std::size_t i = 0; i < kAt.size(); ++i) {
    CastleLand::Block("Star" + std::to_string(i + 1), root.transform(), "castle_sparkle", kAt[i], 0.12f, 0.12f,
                      kEffectOrder + static_cast<int>(i));
  }
  return root;
}

constexpr float kPieceDustScale = 4.0f;

// The piece's chosen look, put on by its texture change, in the settling dust.
engine::GameObject& PieceDust(engine::Transform& parent) {
  engine::GameObject& root = engine::GameObject::Create("PieceDust", &parent);
  auto& change = root.AddComponent<SingleChangeTexture>();
  engine::GameObject& look = engine::GameObject::Create("Look", &root.transform());
  change.childrenSprite1.emplace_back(&look.AddComponent<engine::SpriteRenderer>());
  // The copy takes the look's scale (a picture drawn a few tenths of a unit wide): the ring
  // is drawn larger to be the same dust.
  Puffs(root.transform(), kPieceDustScale);
  return root;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> BuildEffects::OneState(const char* name, float length) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = name;
  c->states.push_back({"Play", engine::AnimationClip{name, length}, 1.0f});
  return c;
}

void BuildEffects::Register() {
  engine::Prefabs::Register(std::string(kDustPath), &Dust);
  engine::Prefabs::Register(std::string(kStagePath), &Sparkle);
  engine::Prefabs::Register(std::string(kPieceDustPath), &PieceDust);
}

}  // namespace game
