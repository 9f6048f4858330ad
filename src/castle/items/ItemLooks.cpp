// Looks, pulses and effect templates of the castle items.
#include "castle/items/ItemLooks.h"

#include <set>
#include <string>

#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/objects/Transform.h"
#include "tween/SpriteTweens.h"

namespace game {

// Shared helpers for item looks, the preview pulse, effect end marks and effect templates.
// SetSprites and SetTextures pick their look through At and change nothing when it yields none.
// Effect names pass through EffectPath, which cuts them out of table text, and then CreateEffect,
// which makes the copy. Bad data ends in a log line and an empty result, so callers must handle
// null.
std::optional<engine::SpriteRef> ItemLooks::At(const LookList& list, int k, std::string_view what) {
  if (k < 0 || static_cast<std::size_t>(k) >= list.size()) {
    engine::Debug::LogWarning(std::string(what) + ": no look " + std::to_string(k) + " among " +
                              std::to_string(list.size()));
    return std::nullopt;
  }
  // An entry that is itself empty comes back as nullopt without a warning.
  return list[static_cast<std::size_t>(k)];
}

void ItemLooks::SetSprites(const std::vector<engine::Handle<engine::SpriteRenderer>>& renderers, const LookList& list,
                           int k) {
  // Looked up once before the loop, so a bad index is logged once however many renderers there
  // are.
  const std::optional<engine::SpriteRef> sprite = At(list, k, "item sprites");
  if (!sprite) return;
  for (const auto& handle : renderers) {
    if (engine::SpriteRenderer* renderer = handle.get()) renderer->SetSprite(sprite);
  }
}

void ItemLooks::SetTextures(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers, const LookList& list,
                            int k) {
  const std::optional<engine::SpriteRef> texture = At(list, k, "item textures");
  if (!texture) return;
  for (const auto& handle : renderers) {
    if (engine::MeshRenderer* renderer = handle.get()) renderer->material().SetMainTexture(texture);
  }
}

tween::TweenerPtr ItemLooks::Pulse(engine::SpriteRenderer& renderer) {
  // White comes first so that a pulse begun on a half-dimmed sprite still swings between white and
  // kPulseLow.
  renderer.SetColor(engine::Color::white());
  tween::TweenerPtr pulse = tween::DOColor(renderer, kPulseLow, kPulseTime);
  // A loop count of -1 never ends, so the caller has to keep the returned tween and kill it.
  pulse->SetLoops(-1, tween::LoopType::Yoyo);
  return pulse;
}

void ItemLooks::KillAll(std::vector<tween::TweenerPtr>& tweens) {
  for (const tween::TweenerPtr& t : tweens) {
    if (t) t->Kill();
  }
  tweens.clear();
}

// Counts endings without caring which effect ended: with three open marks, two calls return false
// and the third true. Further calls, or an empty list, return false, so completion is signalled
// once.
bool ItemLooks::MarkOneEnded(std::vector<bool>& ended) {
  for (std::size_t i = 0; i < ended.size(); ++i) {
    if (ended[i]) continue;
    ended[i] = true;
    return i + 1 == ended.size();
  }
  return false;
}

bool ItemLooks::AllEnded(const std::vector<bool>& ended) {
  for (const bool e : ended) {
    if (!e) return false;
  }
  return true;
}

std::string ItemLooks::EffectPath(std::string_view effect) {
  // Without a '|' find gives npos and substr keeps the whole text; "fx/a|1*2*3" becomes "fx/a".
  const std::string path(effect.substr(0, effect.find('|')));
  if (path.empty() || engine::Resources::IsSafePath(path)) return path;
  engine::Debug::LogError("item effect \"" + path + "\" lies outside the resources; not used");
  return {};
}

engine::GameObject* ItemLooks::CreateEffect(std::string_view path, engine::Transform& parent) {
  if (path.empty()) return nullptr;
  // Checked here as well because a path can arrive without having gone through EffectPath.
  if (!engine::Resources::IsSafePath(path)) {
    engine::Debug::LogError("item effect \"" + std::string(path) + "\" lies outside the resources; not used");
    return nullptr;
  }
  // The build steps end without their effect, so a template not made yet is told once.
  if (!engine::Prefabs::Exists(path)) {
    static std::set<std::string, std::less<>> told;
    // The insertion succeeds only for a path not seen before, which limits the warning to one per
    // path.
    if (told.emplace(path).second) {
      engine::Debug::LogWarning("item effect \"" + std::string(path) + "\" has no template yet; the build plays without it");
    }
    return nullptr;
  }
  return engine::Prefabs::Instantiate(path, &parent);
}

}  // namespace game
