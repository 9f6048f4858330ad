// Building blocks for castle item tests: sprites, animators that play one state of a given
// length, and effect templates registered under a path.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"

namespace testing_support {

inline engine::SpriteRenderer& AddSprite(const std::string& name, engine::Transform* parent) {
  auto& sprite = engine::GameObject::Create(name, parent).AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(engine::Resources::LoadSprite(name));
  return sprite;
}

// An animator that plays one state of `length` seconds once, from when it is enabled.
inline engine::Animator& AddOneStateAnimator(engine::GameObject& go, float length) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "OneState";
  controller->states.push_back({"Play", engine::AnimationClip{"play", length}, 1.0f});
  auto& animator = go.AddComponent<engine::Animator>();
  animator.SetRuntimeAnimatorController(controller);
  return animator;
}

// A template whose root is built by `fill` under the parent.
inline void RegisterEffect(const std::string& path, std::function<void(engine::GameObject&)> fill) {
  engine::Prefabs::Register(path, [fill](engine::Transform& parent) -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create("effect", &parent);
    if (fill) fill(root);
    return root;
  });
}

}  // namespace testing_support
