// The editor without a window: its operations as command-line flags, run in the order given
// ("--load 5 --size 9x8 --area 1 --press 7,0 --press 0,8 --save out.txt").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class CommandLine;
}

namespace game {

class Editor;

class EditorScript {
 public:
  // Runs one frame of the editor's scene.
  using StepFrame = std::function<void()>;
  // Frames the batch re-save may take before it counts as stuck.
  static constexpr int kBatchFrameLimit = 100000;

  // Registers every operation flag; each one seen adds a step.
  void AddFlags(engine::CommandLine& commandLine);
  bool empty() const { return steps_.empty() && !batch_; }

  // Runs the steps in order, one frame after each; stops at the first refused step and returns
  // why ("--load 400: refused (see the log)").
  std::optional<std::string> Run(Editor& editor, const StepFrame& stepFrame) const;

 private:
  // A step's refusal, or nothing when it was done.
  using Action = std::function<std::optional<std::string>(Editor& editor, const StepFrame& step)>;
  struct Step {
    std::string flag;
    Action action;
  };
  void Add(std::string flag, Action action);

  std::vector<Step> steps_;
  bool batch_ = false;
};

}  // namespace game
