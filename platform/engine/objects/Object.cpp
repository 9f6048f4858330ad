// Object identity, and the destroy entry points that hand over to the world.
#include "engine/objects/Object.h"

#include "engine/objects/World.h"

namespace engine {
namespace {
int nextInstanceId = 0;
}

Object::Object() : instanceId_(++nextInstanceId) {}

Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj) {
  if (obj != nullptr && obj->alive()) World::Get().QueueDestroy(*obj);
}

void Object::DestroyImmediate(Object* obj) {
  if (obj != nullptr && obj->alive()) World::Get().DestroyNow(*obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (obj != nullptr && obj->alive()) World::Get().KeepAcrossLoads(*obj);
}

}  // namespace engine
