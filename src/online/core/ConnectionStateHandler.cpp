// The device-reachability monitor.
#include "online/core/ConnectionStateHandler.h"

#include "engine/Application.h"
#include "engine/GameObject.h"

namespace game {

ConnectionStateHandler* ConnectionStateHandler::Instance() {
  if (!instance_) {
    engine::GameObject& carrier = engine::GameObject::Create("[ConnectionStateHandler]");
    engine::Object::DontDestroyOnLoad(&carrier);
    carrier.AddComponent<ConnectionStateHandler>();
  }
  return instance_.get();
}

void ConnectionStateHandler::Awake() {
  if (!instance_) instance_ = this;
  Read();
}

void ConnectionStateHandler::Start() { Read(); }

void ConnectionStateHandler::Update() { Read(); }

void ConnectionStateHandler::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void ConnectionStateHandler::Read() { reachability = engine::Application::internetReachability(); }

}  // namespace game
