// Object templates by resource path ("Prefabs/Dialogs/NoticeDlg"): each is a factory that
// builds the object tree in code. Objects are cloned only through their template's factory;
// there is no generic copy of an existing object.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class Prefabs {
 public:
  // Builds the template's root (with its children and components) under the given parent and
  // returns it. The tree is built inactive; Awake and OnEnable run once it is complete.
  using Factory = std::function<GameObject&(Transform& parent)>;

  // Replaces an earlier factory under the same path.
  static void Register(std::string path, Factory factory);
  static bool Exists(std::string_view path);

  // A new copy named "<root name>(Clone)", under parent (local placement as built) or a root of
  // the active scene. Null, logged, for an unknown path or a failing factory.
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

 private:
  friend class Runtime;
  static void Reset();
};

}  // namespace engine
