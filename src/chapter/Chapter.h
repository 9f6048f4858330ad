// An entry of the story authoring tool's chapter list.
#pragma once

#include <string>
#include <vector>

#include "chapter/Task.h"

namespace game {

struct Chapter {
  std::vector<Task> taskList;
  std::string fileName;  // such as "Chapter1.xml"
};

}  // namespace game
