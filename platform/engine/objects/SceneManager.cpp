// Scene registry and loading: synchronous loads and the queue of asynchronous ones, advanced in
// the frame loop's scene step.
#include "engine/objects/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "engine/system/Debug.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

// Resolves scene names against registered builders and swaps the active scene through Activate,
// which tells unloaded listeners, runs the builder and then tells loaded listeners. LoadScene
// activates at once between frames and otherwise fills loads; LoadSceneAsync always appends to
// queue. Tick, called once per frame, activates all waiting synchronous loads first and then
// advances only the front asynchronous one. All of this shares the single State returned by S().
struct State {
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::vector<std::string> loads;  // synchronous, for this frame's scene step
  std::deque<std::shared_ptr<AsyncOperation>> queue;
  std::vector<std::pair<int, SceneManager::LoadedListener>> listeners;
  std::vector<std::pair<int, SceneManager::UnloadedListener>> unloadedListeners;
  int nextToken = 1;
};

State& S() {
  static State state;
  return state;
}

// "CastleScene", "_Scenes/CastleScene" and "_Scenes/CastleScene.unity" name the same scene.
std::string Resolve(std::string_view nameOrPath) {
  auto& builders = S().builders;
  // An exact match wins, so a scene registered under a full path is found before the path is cut
  // down. Otherwise "_Scenes/CastleScene.unity" loses its folder, then its suffix, and is looked
  // up as "CastleScene".
  if (builders.find(nameOrPath) != builders.end()) return std::string(nameOrPath);
  std::string_view name = nameOrPath;
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) {
    name = name.substr(slash + 1);
  }
  constexpr std::string_view kSuffix = ".unity";
  // Strictly longer, so a bare ".unity" is not cut down to an empty name.
  if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix) {
    name = name.substr(0, name.size() - kSuffix.size());
  }
  if (builders.find(name) != builders.end()) return std::string(name);
  return {};
}

void ReportUnknown(std::string_view nameOrPath) {
  Debug::LogError("Scene '" + std::string(nameOrPath) +
                  "' couldn't be loaded because it has not been registered.");
}

}  // namespace

namespace {

// Unloads the active scene (kept objects stay), builds the named one, tells the listeners.
void Activate(const std::string& name) {
  auto it = S().builders.find(name);
  if (it == S().builders.end()) {  // unregistered since the load began
    ReportUnknown(name);
    return;
  }
  const SceneManager::Builder builder = it->second;  // a builder may register scenes
  // Read before BeginScene, which makes the new scene the active one.
  const std::string outgoing = World::Get().activeScene().name();
  Scene& scene = World::Get().BeginScene(name);
  if (!outgoing.empty()) {
    // Iterates over a copy, so a listener may add or remove listeners during the pass; one removed
    // midway is still called this time.
    const auto unloaded = S().unloadedListeners;
    for (const auto& l : unloaded) World::Guard([&] { l.second(outgoing); });
  }
  if (builder) World::Guard([&] { builder(scene); });
  const auto listeners = S().listeners;
  for (const auto& l : listeners) World::Guard([&] { l.second(scene); });
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
  S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view nameOrPath) { return !Resolve(nameOrPath).empty(); }

void SceneManager::LoadScene(std::string_view nameOrPath) {
  std::string name = Resolve(nameOrPath);
  if (name.empty()) {
    ReportUnknown(nameOrPath);
    return;
  }
  if (Runtime::inFrame()) {
    S().loads.push_back(std::move(name));
  } else {
    Activate(name);
  }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath) {
  std::string name = Resolve(nameOrPath);
  if (name.empty()) {
    ReportUnknown(nameOrPath);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>(std::move(name));
  S().queue.push_back(op);
  return op;
}

Scene& SceneManager::GetActiveScene() { return World::Get().activeScene(); }

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
  // Both listener lists draw from one counter, so a token never matches an entry in the other
  // list. An empty listener still uses up a token, and removing it does nothing.
  const int token = S().nextToken++;
  if (listener) S().listeners.emplace_back(token, std::move(listener));
  return token;
}

void SceneManager::RemoveSceneLoadedListener(int token) {
  std::erase_if(S().listeners, [&](const auto& l) { return l.first == token; });
}

int SceneManager::AddSceneUnloadedListener(UnloadedListener listener) {
  const int token = S().nextToken++;
  if (listener) S().unloadedListeners.emplace_back(token, std::move(listener));
  return token;
}

void SceneManager::RemoveSceneUnloadedListener(int token) {
  std::erase_if(S().unloadedListeners, [&](const auto& l) { return l.first == token; });
}

void SceneManager::Tick() {
  State& s = S();
  // Taken out before activation: a builder or listener that calls LoadScene here is still inside
  // the frame, so its request lands in the emptied list and waits for the next frame. Several
  // loads activate in order, and the last one stays active.
  auto loads = std::move(s.loads);
  s.loads.clear();
  for (const auto& name : loads) Activate(name);

  if (s.queue.empty()) return;
  auto op = s.queue.front();
  if (op->framesLoaded_ < kLoadFrames) {
    ++op->framesLoaded_;
    // Progress reads 0.3, 0.6 and 0.9 over the three frames.
    op->progress_ = 0.9f * static_cast<float>(op->framesLoaded_) / kLoadFrames;
  }
  // Activation can follow in the same tick as the third step. A load whose activation is held back
  // stays at the front and blocks those queued behind it.
  if (op->framesLoaded_ >= kLoadFrames && op->allowSceneActivation_) {
    // Removed before activation, so the queue is already consistent if the builder starts another
    // load; op keeps the operation alive until Complete.
    s.queue.pop_front();
    Activate(op->sceneName_);
    op->Complete();
  }
}

void SceneManager::Reset() {
  State& s = S();
  // nextToken is left running, so a token from before the reset cannot remove a listener added
  // after it.
  s.builders.clear();
  s.loads.clear();
  s.queue.clear();
  s.listeners.clear();
  s.unloadedListeners.clear();
}

}  // namespace engine
