// Engine-internal: the loaded scenes, the registry of components the frame loop steps, and the
// lifecycle rules (wake, enable, disable, destroy). Game code uses GameObject, Component,
// SceneManager and Runtime instead.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Handle.h"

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
  void RunDeferredDestroys();
  void Compact();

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
  void DestroyGameObject(GameObject& go);
  void DestroyComponent(Component& c);
  static void MarkDead(GameObject& go);
  void Detach(GameObject& go, std::unique_ptr<GameObject>& out);

  std::vector<std::unique_ptr<Scene>> scenes_;  // every scene made since reset
  Scene* active_ = nullptr;
  Scene* kept_ = nullptr;
  std::vector<Entry> registry_;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Object>> destroyQueue_;
  bool clearing_ = false;
};

}  // namespace engine
