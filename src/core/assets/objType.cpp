// The component on every pooled effect copy.
#include "core/assets/objType.h"

#include <string>
#include <string_view>

#include "engine/objects/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonAnimation.h"
#include "tween/SpriteTweens.h"

namespace game {

namespace {

// Keeps a pooled effect reusable by recording its starting alphas and writing them back on each
// spawn. Awake collects the parts and fills two pairs of parallel lists, pMaterial with pAlpha and
// list with spriteAlpha, which Show reads by index. Hide starts fades on those same sprites and
// materials, and the next Show undoes them. Pause and Play leave the alphas alone and act only on
// the first particle system and the animations.
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kTintColor = "_TintColor";

// The colour property a particle material fades: "_Color", else "_TintColor", else none.
const std::string_view* FadedProperty(const engine::Material& material) {
  if (material.HasProperty(kColor)) return &kColor;
  if (material.HasProperty(kTintColor)) return &kTintColor;
  return nullptr;
}

// Reads the whole colour and writes it back with only the alpha changed, so the red, green and
// blue of the material are kept.
void SetAlpha(engine::Material& material, std::string_view property, float alpha) {
  engine::Color c = material.GetColor(property);
  c.a = alpha;
  material.SetColor(property, c);
}

void SetAlpha(engine::SpriteRenderer& sprite, float alpha) {
  engine::Color c = sprite.color();
  c.a = alpha;
  sprite.SetColor(c);
}

}  // namespace

void objType::Awake() {
  ps = GetComponentInChildren<engine::ParticleSystem>();
  ani.clear();
  for (auto* a : GetComponentsInChildren<engine::Animation>()) ani.emplace_back(a);
  list.clear();
  for (auto* s : GetComponentsInChildren<engine::SpriteRenderer>()) list.emplace_back(s);
  plist.clear();
  for (auto* p : GetComponentsInChildren<engine::ParticleSystem>(engine::Inactive::Include)) {
    plist.emplace_back(p);
  }

  pMaterial.clear();
  pAlpha.clear();
  for (const auto& system : plist) {
    if (!system) continue;
    // With nested systems the same renderer can be reached more than once; each entry records the
    // same alpha, so Show writing it back twice changes nothing.
    for (auto* renderer : system->GetComponentsInChildren<engine::Renderer>(engine::Inactive::Include)) {
      for (engine::Material* material : renderer->materials()) {
        const std::string_view* property = FadedProperty(*material);
        // Both lists grow on every pass, even for a material without a colour to fade, because
        // Show pairs them by index.
        pMaterial.emplace_back(material);
        pAlpha.push_back(property != nullptr ? material->GetColor(*property).a : -1.0f);
      }
    }
  }

  spriteAlpha.clear();
  for (const auto& sprite : list) spriteAlpha.push_back(sprite ? sprite->color().a : 1.0f);
}

void objType::Pause() {
  if (ps) ps->Pause(engine::ParticleChildren::Include);
  SetAnimationsEnabled(false);
}

void objType::Play() {
  if (ps) ps->Play(engine::ParticleChildren::Include);
  SetAnimationsEnabled(true);
}

void objType::Show() {
  ResetMeshAlphas();
  for (std::size_t i = 0; i < list.size() && i < spriteAlpha.size(); ++i) {
    if (list[i]) SetAlpha(*list[i], spriteAlpha[i]);
  }
  for (std::size_t i = 0; i < pMaterial.size() && i < pAlpha.size(); ++i) {
    engine::Material* material = pMaterial[i].get();
    if (material == nullptr) continue;
    // The property is looked up again instead of stored; a material with neither colour gives null
    // here, so its -1 is not written as an alpha.
    if (const std::string_view* property = FadedProperty(*material)) {
      SetAlpha(*material, *property, pAlpha[i]);
    }
  }
  // A copy returned while paused still has its animations disabled, so they are switched on for
  // the next use.
  SetAnimationsEnabled(true);
}

// Only starts the tweens and returns; it does not give the copy back to its pool. A caller that
// wants the whole fade to be seen has to wait for the longer one, 0.5 s. Mesh renderers are reset,
// not faded.
void objType::Hide() {
  ResetMeshAlphas();
  for (const auto& sprite : list) {
    if (sprite) tween::DOFade(*sprite, 0.0f, 0.5f);
  }
  for (const auto& handle : pMaterial) {
    engine::Material* material = handle.get();
    if (material == nullptr) continue;
    if (const std::string_view* property = FadedProperty(*material)) {
      tween::DOFade(*material, 0.0f, std::string(*property), 0.3f);
    }
  }
}

void objType::ResetMeshAlphas() {
  // Free copies are inactive when shown, so the search must look into inactive objects.
  mlist.clear();
  for (auto* mesh : GetComponentsInChildren<engine::MeshRenderer>(engine::Inactive::Include)) {
    mlist.emplace_back(mesh);
  }
  for (const auto& mesh : mlist) {
    engine::Material& material = mesh->material();
    // The tint is tested first here, the reverse of FadedProperty, so a material with both colours
    // has its tint adjusted. An alpha of 0.3 or 0.4 becomes 0.5, while 0.45 stays.
    if (material.HasProperty(kTintColor)) {
      // Faint glows are lifted to half strength; brighter ones keep theirs.
      if (material.GetColor(kTintColor).a <= 0.4f) SetAlpha(material, kTintColor, 0.5f);
    } else if (material.HasProperty(kColor)) {
      // A skeletal figure would redraw over the colour while it is being set.
      auto* skeleton = mesh->GetComponent<engine::SkeletonAnimation>();
      if (skeleton != nullptr) skeleton->SetValid(false);
      SetAlpha(material, kColor, 1.0f);
      if (skeleton != nullptr) skeleton->SetValid(true);
    }
  }
}

void objType::SetAnimationsEnabled(bool enabled) {
  for (const auto& animation : ani) {
    // Handles of animations destroyed since Awake are empty and are passed over.
    if (animation) animation->SetEnabled(enabled);
  }
}

}  // namespace game
