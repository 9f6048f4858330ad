// A castle item built without a choice whose old look fades out part by part, each part
// floating away, while the new look shows beneath.
#pragma once

#include <optional>
#include <string>

#include "castle/items/ItemAnim.h"
#include "engine/audio/AudioClipRef.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ItemFadeOut : public ItemAnim {
 public:
  std::string animStep = "M(0,1,0)2";
  float fadeOutTime = 2;
  float perItemWaitTime = 0.5f;
  std::optional<engine::AudioClipRef> audioSource;

  void PlayEffect(float roleAnimWaitEffectTime) override;

 private:
  engine::Routine BuildEffect(float roleAnimWaitEffectTime);
  engine::Routine PartPlayer(engine::Handle<engine::SpriteRenderer> part);
  engine::Routine PartFade(engine::Handle<engine::SpriteRenderer> part);
};

}  // namespace game
