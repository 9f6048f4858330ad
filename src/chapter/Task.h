// One story of a chapter: its steps, or its sub-tasks (one per step of a multi-step castle task).
#pragma once

#include <optional>
#include <vector>

#include <pugixml.hpp>

#include "chapter/CDAction.h"

namespace game {

struct Task {
  std::vector<CDAction> actions;  // empty in a task read with sub-tasks
  pugi::xml_node taskElem;
  std::optional<std::vector<Task>> subTaskList;  // absent in a task without sub-tasks

  friend bool operator==(const Task& a, const Task& b) {
    return a.actions == b.actions && a.subTaskList == b.subTaskList;
  }
};

}  // namespace game
