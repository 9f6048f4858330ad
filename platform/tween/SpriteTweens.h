// Tween shortcuts for drawing state: colours and fades of sprite renderers and tile maps, and of
// material colour properties ("_Color" unless named, e.g. "_TintColor"), and texture offsets
// ("_MainTex" unless named). Each tween is keyed by its target (TweenManager::KillTarget) and
// stops, without touching it, once the target is destroyed.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/math/Vector2.h"
#include "tween/Tweener.h"

namespace tween {

TweenerPtr DOColor(engine::SpriteRenderer& renderer, engine::Color end, float duration);
// Alpha only.
TweenerPtr DOFade(engine::SpriteRenderer& renderer, float end, float duration);

TweenerPtr DOColor(engine::Tilemap& tilemap, engine::Color end, float duration);
TweenerPtr DOFade(engine::Tilemap& tilemap, float end, float duration);

TweenerPtr DOColor(engine::Material& material, engine::Color end, float duration);
TweenerPtr DOColor(engine::Material& material, engine::Color end, std::string property, float duration);
TweenerPtr DOFade(engine::Material& material, float end, float duration);
TweenerPtr DOFade(engine::Material& material, float end, std::string property, float duration);

TweenerPtr DOOffset(engine::Material& material, engine::Vector2 end, float duration);
TweenerPtr DOOffset(engine::Material& material, engine::Vector2 end, std::string property, float duration);

}  // namespace tween
