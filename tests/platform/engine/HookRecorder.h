// Test component that writes every lifecycle hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"

namespace engine_test {

using Journal = std::vector<std::string>;

// Turns each lifecycle call into an entry of the form id:Hook, so a test can compare the call
// order of several components with one expected list. The journal belongs to the caller and is
// shared by pointer, so it must outlive every hook that may still run. Only() picks out one hook
// by the end of each entry.
class HookRecorder : public engine::Component {
 public:
  HookRecorder(Journal& journal, std::string id) : journal_(&journal), id_(std::move(id)) {}

  // Entries of one hook, in order, e.g. Only("Update").
  static Journal Only(const Journal& journal, const std::string& hook) {
    Journal out;
    for (const auto& e : journal) {
      // The size check keeps the subtractions from wrapping and leaves room for the colon. The
      // colon check rejects longer hook names: for "Update", "a:Update" matches, but
      // "a:LateUpdate" has an e in front of the match.
      if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
          e[e.size() - hook.size() - 1] == ':') {
        out.push_back(e);
      }
    }
    return out;
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* hook) { journal_->push_back(id_ + ":" + hook); }
  Journal* journal_;
  std::string id_;
};

}  // namespace engine_test
