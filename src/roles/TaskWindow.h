// The task window of an idle action or an idle-table row: from a stage and task to a stage and
// task, each written as the two numbers joined by '-' ("2-5"), tested against the player's last
// finished task.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

struct TaskWindow {
  // Whether the stages strictly between the start's and the end's are inside: the idle-action
  // script counts them, the idle tables do not.
  enum class Between { Inside, Outside };

  int32_t startStage = 0;
  int32_t startTask = 0;
  int32_t endStage = 0;
  int32_t endTask = 0;

  // The window of two texts; none when either is not two integers joined by '-' (further
  // pieces are ignored).
  static std::optional<TaskWindow> Parse(std::string_view start, std::string_view end);

  bool Contains(int32_t stage, int32_t task, Between between) const;
  // The player record's last finished task.
  bool ContainsLastFinished(Between between) const;
};

}  // namespace game
