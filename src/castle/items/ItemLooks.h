// What the castle items and their effects share: picking a look out of a list by variant
// (an index outside the list is logged and changes nothing), the choice pulse, and effect
// templates named by table or scene data (only paths inside the resources are used).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/SpriteRenderer.h"
#include "tween/Tweener.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

using LookList = std::vector<std::optional<engine::SpriteRef>>;

class ItemLooks {
 public:
  // The pulse a previewed look gets: white, then to this grey and back, for ever.
  static constexpr engine::Color kPulseLow{0.8f, 0.8f, 0.8f, 1.0f};
  static constexpr float kPulseTime = 0.6f;

  // Entry k, or nothing (logged) when k is outside the list or the entry is empty.
  static std::optional<engine::SpriteRef> At(const LookList& list, int k, std::string_view what);
  // Every renderer gets sprite k of the list; nothing changes when there is none.
  static void SetSprites(const std::vector<engine::Handle<engine::SpriteRenderer>>& renderers,
                         const LookList& list, int k);
  // The first material of every renderer draws sprite k of the list.
  static void SetTextures(const std::vector<engine::Handle<engine::MeshRenderer>>& renderers,
                          const LookList& list, int k);
  static tween::TweenerPtr Pulse(engine::SpriteRenderer& renderer);
  static void KillAll(std::vector<tween::TweenerPtr>& tweens);

  // The end marks of placed effects: marks the first open one; true when it was the last entry.
  static bool MarkOneEnded(std::vector<bool>& ended);
  static bool AllEnded(const std::vector<bool>& ended);

  // A copy of the effect template under parent; null for a path that is empty, leaves the
  // resources (an error) or names no template yet (a warning, once per path).
  static engine::GameObject* CreateEffect(std::string_view path, engine::Transform& parent);
  // The template part of a table's effect text ("path|x*y*z)"), refused paths made empty.
  static std::string EffectPath(std::string_view effect);
};

}  // namespace game
