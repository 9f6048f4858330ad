// The chapter tool without a window: its controls worked by command-line flags, in the order
// given ("--load 0,0 --press action.add-after --toggle section.camera=on --camera-at 1,0,2,4
// --press chapter.save").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class CommandLine;
}

namespace game {

class ToolControls;

class ChapterToolScript {
 public:
  using StepFrame = std::function<void()>;
  // Game seconds a story may play before --play gives up on its end.
  static constexpr float kDefaultPlaySeconds = 600.0f;

  void AddFlags(engine::CommandLine& commandLine);
  bool empty() const { return steps_.empty(); }

  // Runs the steps in order, one frame after each; stops at the first refused step and returns
  // why.
  std::optional<std::string> Run(const ToolControls& controls, const StepFrame& stepFrame) const;

 private:
  using Action = std::function<std::optional<std::string>(const ToolControls&, const StepFrame&)>;
  struct Step {
    std::string flag;
    Action action;
  };
  void Add(std::string flag, Action action);

  std::vector<Step> steps_;
};

}  // namespace game
