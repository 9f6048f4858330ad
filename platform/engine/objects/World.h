// Engine-internal: the loaded scenes, the registry of components the frame loop steps, and the
// lifecycle rules (wake, enable, disable, destroy). Game code uses GameObject, Component,
// SceneManager and Runtime instead.
//
// Each frame pass (Update, LateUpdate, OnGUI, the simulation step) walks a list of its own,
// holding only the enabled components whose kind has that hook, in the order they were added.
// A component joins the lists when it is enabled; disabled, destroyed and empty-hooked ones are
// skipped, and swept out at the end of a frame once they are a good share of a list. So a frame
// costs what the components with work cost.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Debug.h"
#include "engine/objects/Handle.h"

namespace engine {

class Component;
class GameObject;
class ImmediateGui;
class Scene;
class Transform;

class World {
 public:
  static World& Get();

  // The scene new roots go to, and the one for objects kept across loads.
  Scene& activeScene();
  Scene& keptScene();
  // Replaces the active scene by a new empty one (the old one is unloaded first).
  Scene& BeginScene(const std::string& name);
  std::vector<Scene*> loadedScenes();

  void AddRoot(std::unique_ptr<GameObject> go, Scene& scene);
  // Moves an object under a new parent (or to the roots of scene) and reconciles activation.
  void Reattach(GameObject& go, GameObject* newParent, Scene* rootScene);
  void KeepAcrossLoads(Object& obj);
  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& go);

  void Register(Component& c);
  // Awake / OnEnable / OnDisable as the component's state now calls for.
  void Reconcile(Component& c);
  // Recomputes activeInHierarchy below go and delivers the hooks that follow from it.
  void RefreshActive(GameObject& go);

  void QueueDestroy(Object& obj);
  void DestroyNow(Object& obj);

  // Frame phases.
  void RunStarts();
  enum class Hook { Update, LateUpdate, Pause, Resume, FocusGained, FocusLost, Quit };
  void Broadcast(Hook hook);
  // OnGUI to every started, enabled component on an active object.
  void BroadcastGui(ImmediateGui& gui);
  // Simulate to every enabled SimulatedComponent on an active object; `simulate` makes the call.
  void RunSimulation(void (*simulate)(Component&));
  void RunDeferredDestroys();
  // End of frame: sweeps stale entries out of the pass lists and the registry when due.
  void Compact();

  // The frame passes with lists of their own.
  enum class Pass : uint8_t { Update, LateUpdate, Gui, Simulate };
  // Called by the hook's empty default: the component's kind has nothing for this pass.
  void NoteEmptyHook(Component& c, Pass pass);

  // Destroys every object with hooks (at exit), or drops everything silently (reset).
  void DestroyAll();
  void Clear();

  // Runs one hook with the engine's error handling: an exception is logged and swallowed.
  template <class F>
  static void Guard(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("A hook ended by an exception of unknown type");
    }
  }

 private:
  World();
  struct Entry {
    Component* component = nullptr;
    std::shared_ptr<const ObjectLife> life;
  };
  struct Listed {
    uint64_t order = 0;
    Component* component = nullptr;
    std::shared_ptr<const ObjectLife> life;
  };
  struct PassList {
    std::vector<Listed> entries;  // ascending order
    uint64_t inserts = 0;         // insertions before the end, which move entries along
    std::size_t stale = 0;        // entries of components that left or whose hook is empty
  };
  static constexpr int kPassCount = 4;
  // Puts a newly enabled component on the lists of the passes its kind may have.
  void List(Component& c);
  // A listed component was disabled or is being destroyed: its entries go stale.
  void NoteLeaving(Component& c);
  template <class Call>
  void RunPass(Pass pass, Call&& call);
  void DestroyGameObject(GameObject& go);
  void DestroyComponent(Component& c);
  void DeliverDisable(Component& c);
  void BeginDestroy(Component& c);
  void DeliverDestroy(Component& c);
  static void MarkDead(GameObject& go);
  // Handles to the live components of one object, taken before hooks that may change them.
  static std::vector<Handle<Component>> ComponentsOf(GameObject& go);
  void Detach(GameObject& go, std::unique_ptr<GameObject>& out);

  std::vector<std::unique_ptr<Scene>> scenes_;  // every scene made since reset
  Scene* active_ = nullptr;
  Scene* kept_ = nullptr;
  std::vector<Entry> registry_;
  PassList passes_[kPassCount];
  uint64_t nextOrder_ = 1;
  std::size_t registryDead_ = 0;  // destroyed components still in the registry
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Object>> destroyQueue_;
  bool clearing_ = false;
};

}  // namespace engine
