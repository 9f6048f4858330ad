// The piece that reveals its parts in turn.
#include "castle/items/GroupSingleDoTweenItem.h"

#include <memory>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"
#include "tween/Sequence.h"
#include "tween/SpriteTweens.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

namespace game {

namespace {

// Reveals the chosen look part by part. With isPlayAnim set, the animators below the look are
// switched on in turn and stopped after the last one's state length; otherwise the sprites below
// it fade in while they fall. Both ways then wait for the effect animator's state length and end
// in ShowImage.
constexpr float kDropHeight = 0.3f;
constexpr float kDropTime = 0.5f;

}  // namespace

engine::Routine GroupSingleDoTweenItem::StartPlayEffect() {
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  HideLooks();
  engine::GameObject* look = selectImage >= 0 ? Look(selectImage) : nullptr;
  if (look != nullptr) look->SetActive(true);
  const engine::Handle<engine::GameObject> lookHandle = look;
  if (look != nullptr && isPlayAnim) {
    std::vector<engine::Handle<engine::Animator>> parts;
    for (engine::Animator* animator : look->GetComponentsInChildren<engine::Animator>(engine::Inactive::Include)) {
      // The search includes the look itself. Taking it as a part would switch off the object that
      // holds the look.
      if (&animator->gameObject() == look) continue;
      parts.emplace_back(animator);
      // The part's parent is hidden, not the part, so the parent is what gets activated at its
      // turn. Parts that share a parent appear together.
      if (engine::Transform* parent = animator->transform().parent()) parent->gameObject().SetActive(false);
    }
    for (const auto& handle : parts) {
      if (engine::Animator* animator = handle.get()) {
        if (engine::Transform* parent = animator->transform().parent()) parent->gameObject().SetActive(true);
        animator->SetEnabled(true);
      }
      co_await engine::WaitForSeconds{PartWait()};
    }
    const engine::Animator* lastPart = parts.empty() ? nullptr : parts.back().get();
    // The pause after the last part counts toward its animation: a 1.5 s state with a 1 s pause
    // leaves 0.5 s.
    co_await engine::WaitForSeconds{StateLength(lastPart) - PartWait()};
    for (const auto& handle : parts) {
      if (engine::Animator* animator = handle.get()) animator->SetEnabled(false);
    }
  } else if (look != nullptr) {
    std::vector<engine::Handle<engine::SpriteRenderer>> parts;
    for (engine::SpriteRenderer* sprite : look->GetComponentsInChildren<engine::SpriteRenderer>()) {
      if (&sprite->gameObject() == look) continue;
      parts.emplace_back(sprite);
      sprite->gameObject().SetActive(false);
    }
    for (const auto& handle : parts) {
      if (engine::SpriteRenderer* sprite = handle.get()) {
        // Made transparent before it is activated, so the part does not flash at full opacity.
        sprite->SetColor({1, 1, 1, 0});
        sprite->gameObject().SetActive(true);
        engine::Transform& t = sprite->transform();
        // The resting height is read before the part is raised: a part at y 2.0 starts at 2.3 and
        // falls back to 2.0.
        const float restY = t.localPosition().y;
        engine::Vector3 raised = t.localPosition();
        raised.y = restY + kDropHeight;
        t.SetLocalPosition(raised);
        std::shared_ptr<tween::Sequence> drop = tween::MakeSequence();
        drop->Append(tween::DOFade(*sprite, 1.0f, kDropTime));
        // Join runs the fall alongside the fade; Append would start it after the fade.
        drop->Join(tween::DOLocalMoveY(t, restY, kDropTime));
      }
      // A pause shorter than the drop time makes the drops overlap: at 0.2 s the next part starts
      // while the last is still falling.
      co_await engine::WaitForSeconds{PartWait()};
    }
  }
  co_await engine::WaitForSeconds{StateLength(effectAnimator.get())};
  ShowImage(selectImage, false);
}

}  // namespace game
