// Base of every component: the lifecycle hooks, the enabled flag and the routines it owns.
//
//   class Spinner : public engine::Component {
//    protected:
//     void Start() override { StartCoroutine(Spin()); }
//     void Update() override { transform().SetLocalEulerAngles({0, 0, angle += 90 * Time::deltaTime()}); }
//    private:
//     engine::Routine Spin();
//     float angle = 0;
//   };
//   auto& spinner = go.AddComponent<Spinner>();
//
// Hooks, as the engine called them: Awake when the component is created on an object active in
// the hierarchy (otherwise at its first activation), then OnEnable; Start before the first
// Update it takes part in; Update and LateUpdate each frame while enabled and active; OnDisable
// when disabled or deactivated; OnDestroy when destroyed (only if it was ever awake); OnGUI
// once a frame after LateUpdate, while enabled and active, to draw with the immediate-mode
// interface. An exception from a hook is logged and the frame goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/Coroutine.h"
#include "engine/objects/Object.h"
#include "engine/loop/Routine.h"

namespace engine {

class GameObject;
class ImmediateGui;
class Transform;

// Whether searches of the hierarchy look into inactive objects too.
enum class Inactive { Exclude, Include };

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(Inactive inactive = Inactive::Exclude) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Exclude) const;

  // Runs the routine at once up to its first wait. Refused (logged, empty result) when the
  // object is inactive. Routines go on while the component is disabled and stop when its
  // object is deactivated or it is destroyed.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

 protected:
  Component() = default;

  // The frame hooks' empty defaults tell the engine, the first time they run, that this kind
  // has nothing for that pass, so the pass leaves the component out from then on. Overrides
  // never call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnGUI(ImmediateGui& gui);
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  friend class SimulatedComponent;
  GameObject* gameObject_ = nullptr;
  uint64_t order_ = 0;        // place in the order components were added, from 1
  uint8_t passesListed_ = 0;  // the frame passes whose lists hold this component (bits)
  uint8_t passesEmpty_ = 0;   // the frame passes whose hook this kind left empty (bits)
  bool simulated_ = false;    // a SimulatedComponent
  bool enabled_ = true;
  bool awake_ = false;
  bool enabledDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyDelivered_ = false;
};

}  // namespace engine

// The member templates above are defined at the end of GameObject.h.
#include "engine/objects/GameObject.h"
