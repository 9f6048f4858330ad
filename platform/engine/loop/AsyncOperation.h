// A scene load in progress: progress stops at 0.9 until activation is allowed; then the frame
// loop activates the scene, isDone turns true and the completion callbacks run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  const std::string& sceneName() const { return sceneName_; }

  // Runs once when the operation is done; at once when it already is.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  void Complete();

  std::string sceneName_;
  float progress_ = 0.0f;
  bool allowSceneActivation_ = true;
  bool done_ = false;
  int framesLoaded_ = 0;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
