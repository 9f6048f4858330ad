// Tween stepping inside the engine's frame loop, by scaled and unscaled frame time.
#include "tween/TweenRunner.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Time.h"
#include "tween/TweenManager.h"

namespace tween {
namespace {

engine::Handle<TweenRunner>& Runner() {
  static engine::Handle<TweenRunner> runner;
  return runner;
}

}  // namespace

void TweenRunner::Ensure() {
  if (Runner()) return;
  engine::GameObject& holder = engine::GameObject::Create("[Tweens]");
  engine::Object::DontDestroyOnLoad(&holder);
  Runner() = &holder.AddComponent<TweenRunner>();
}

void TweenRunner::Update() {
  TweenManager::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

}  // namespace tween
