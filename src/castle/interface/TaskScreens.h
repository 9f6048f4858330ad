// The templates of the castle's task screens: the task-and-role dialog with its rows, the stage
// reward and chapter-end screens, the scroll shortage dialog and the award icons.
#pragma once

namespace game {

class TaskScreens {
 public:
  // Over the empty panels of their kinds (after DialogPrefabs::Register).
  static void RegisterPrefabs();
};

}  // namespace game
