// The online start-up and its bounded wait.
#include "online/core/NakamaInitializer.h"

#include <sstream>
#include <string>
#include <utility>

#include "core/DebugUtils.h"
#include "core/MainThreadDispatcher.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/NakamaConfig.h"

namespace game {

NakamaInitializer* NakamaInitializer::Instance() {
  if (!instance_) {
    engine::GameObject& carrier = engine::GameObject::Create("[NakamaInitializer]");
    carrier.AddComponent<NakamaInitializer>();
  }
  return instance_.get();
}

void NakamaInitializer::SetStartup(Startup startup) { startupOverride_ = std::move(startup); }

void NakamaInitializer::Awake() {
  instance_ = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

void NakamaInitializer::Start() {
  if (!autoStartPrevented_) BeginStartup();
}

void NakamaInitializer::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void NakamaInitializer::BeginStartup() {
  if (startupBegun_) return;
  startupBegun_ = true;
  startup_ = StartCoroutine(startupOverride_ ? startupOverride_(*this) : DefaultStartup());
}

engine::Routine NakamaInitializer::DefaultStartup() {
  co_await engine::WaitForSeconds{kStartDelaySeconds};
  ConnectionStateHandler::Instance();
  MainThreadDispatcher::Instance();
  // Authentication, the server data and the save sync come with the game server layer.
  engine::Debug::Log("[NakamaInitializer] no game server layer in this build; playing offline");
}

engine::Routine NakamaInitializer::InitializeManually(float timeoutSeconds) {
  autoStartPrevented_ = true;
  if (isInitialized) co_return;
  BeginStartup();
  const engine::Handle<NakamaInitializer> self(this);
  float waited = 0.0f;
  while (self && self->startup_.isRunning() && waited < timeoutSeconds) {
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
  }
  if (!self) co_return;
  if (isInitialized) {
    if (NakamaConfig::GetDefault().debugLogging) {
      DebugUtils::Log(DebugType::NetWork, "Nakama initialization completed successfully");
    }
  } else if (startup_.isRunning()) {
    std::ostringstream limit;
    limit << timeoutSeconds;
    engine::Debug::LogError("[NakamaInitializer] Nakama initialization timed out after " + limit.str() +
                            " seconds");
  }
}

}  // namespace game
