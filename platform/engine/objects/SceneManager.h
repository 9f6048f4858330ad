// Scenes by name: each is built in code by a registered builder. Loading replaces the active
// scene; objects kept with DontDestroyOnLoad survive. Loads happen in the frame loop's scene
// step, never in the middle of a frame's updates.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/AsyncOperation.h"
#include "engine/objects/Scene.h"

namespace engine {

class SceneManager {
 public:
  // Creates the scene's objects; GameObject::Create puts roots into the scene being built.
  using Builder = std::function<void(Scene& scene)>;
  using LoadedListener = std::function<void(Scene& scene)>;

  // Replaces an earlier builder of the same name.
  static void RegisterScene(std::string name, Builder builder);
  // By name, or by a path whose last part is the name ("_Scenes/CastleScene").
  static bool HasScene(std::string_view nameOrPath);

  // The scene replaces the active one in this frame's scene step, or at once when called
  // between frames (so a first scene is in place before the first frame). Unknown names are
  // logged and ignored.
  static void LoadScene(std::string_view nameOrPath);
  // Loads over three frames; null (logged) for an unknown name. Loads run one after another.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath);

  static Scene& GetActiveScene();

  // Called after a scene's objects are built (after their Awake and OnEnable, before Start).
  static int AddSceneLoadedListener(LoadedListener listener);
  static void RemoveSceneLoadedListener(int token);
  // Called with the name of the scene a load replaced, once its objects are gone and before the
  // new scene's loaded listeners.
  using UnloadedListener = std::function<void(const std::string& sceneName)>;
  static int AddSceneUnloadedListener(UnloadedListener listener);
  static void RemoveSceneUnloadedListener(int token);

  // Frames an asynchronous load takes to reach 0.9.
  static constexpr int kLoadFrames = 3;

 private:
  friend class Runtime;
  static void Tick();
  static void Reset();
};

}  // namespace engine
