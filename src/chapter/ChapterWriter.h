// Writes story tasks back as chapter XML, in the form the reader takes (used by the authoring
// tool when it saves a chapter).
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "chapter/CDAction.h"
#include "chapter/Task.h"

namespace game {

class ChapterWriter {
 public:
  // A new chapter document: the declaration and the empty root "Chapter" + n, which it returns.
  static pugi::xml_node CreateChapter(pugi::xml_document& document, int chapter);
  // Replaces everything below the root (attributes too) by "Task" + k elements, k from 1;
  // a task with a sub-task list (even an empty one) gets one "SubTask" per sub-task.
  static void SaveTask(pugi::xml_node root, const std::vector<Task>& tasks);
  // Appends "Action" + k elements, k from 1, with the set sections; nothing for no actions.
  static void SaveAction(const std::vector<CDAction>& actions, pugi::xml_node elem);
  // The document as UTF-8 text, indented.
  static std::string ToText(const pugi::xml_document& document);
};

}  // namespace game
