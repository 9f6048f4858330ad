// Stand-ins for the higher classes that the castle, the tasks and the characters reach through
// core/hooks: each is the registered answer while it lives and records what it was told.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/hooks/ChapterEnd.h"
#include "core/hooks/RoleScripts.h"
#include "core/hooks/RoleView.h"
#include "core/hooks/StoryCamera.h"
#include "core/hooks/StoryRequests.h"

namespace testing_support {

// Registers the derived recorder as the answer of Hook for its lifetime.
template <class Hook>
class RegisteredRecorder : public Hook {
 public:
  RegisteredRecorder() {
    Hook::SetProvider([this]() -> Hook* { return this; });
  }
  ~RegisteredRecorder() override { Hook::SetProvider({}); }
  RegisteredRecorder(const RegisteredRecorder&) = delete;
  RegisteredRecorder& operator=(const RegisteredRecorder&) = delete;
};

struct StoryCameraReports : RegisteredRecorder<game::StoryCamera> {
  void PlotCameraFinishStep() override { ++count; }
  int count = 0;
};

struct ChapterEndReports : RegisteredRecorder<game::ChapterEnd> {
  void FinishStageStep() override { ++count; }
  int count = 0;
};

struct RoleScriptReports : RegisteredRecorder<game::RoleScripts> {
  void PlotScriptFinished(int32_t plotStep) override { steps.push_back(plotStep); }
  std::vector<int32_t> steps;
};

// The story player as the task model and the task screens see it.
struct StoryRequestRecorder : RegisteredRecorder<game::StoryRequests> {
  using Start = std::function<void(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn)>;
  explicit StoryRequestRecorder(Start onStart = {}) : onStart(std::move(onStart)) {}
  void DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn) override {
    if (onStart) onStart(taskID, taskStep, delayTime, isHideBtn);
  }
  void FinishOneCondition(int32_t step) override { finished.push_back(step); }
  Start onStart;
  std::vector<int32_t> finished;
};

// The characters as the castle camera looks them up.
struct RoleFinder : RegisteredRecorder<game::RoleView> {
  explicit RoleFinder(std::function<engine::Transform*(int)> find) : find(std::move(find)) {}
  void HideAllRoles() override {}
  void ShowAllRoles() override {}
  engine::Transform* FindRole(int roleType) override { return find ? find(roleType) : nullptr; }
  std::function<engine::Transform*(int)> find;
};

}  // namespace testing_support
