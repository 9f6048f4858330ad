// The one reader of story scripts (chapters, the special-plot file, the authoring tool): XML in,
// tasks and actions out. A fault stops the whole reading with a ChapterError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "chapter/CDAction.h"
#include "chapter/Task.h"

namespace game {

class ChapterReader {
 public:
  // The special-plot file reads no build delay and no room to open, and logs each step's time.
  enum class Dialect { Chapter, SpecialPlot };

  // Parses `text` into the document and returns its element `rootName`. No document type
  // declaration is accepted, so no outside entity is ever read. Throws ChapterError.
  static pugi::xml_node ParseDocument(pugi::xml_document& document, std::string_view text,
                                      std::string_view rootName);
  // The same from a text resource ("Config/Plot/Chapter1"); a missing resource throws too.
  static pugi::xml_node LoadDocument(pugi::xml_document& document, std::string_view resourcePath,
                                     std::string_view rootName);

  // Every child of the root is one task, in order.
  static std::vector<Task> ReadTaskList(pugi::xml_node root, Dialect dialect);
  // A task with "SubTask" elements below it has those as its sub-tasks (and no actions).
  static Task ReadTask(pugi::xml_node taskElem, Dialect dialect);
  static CDAction ReadAction(pugi::xml_node actionElem, Dialect dialect);

  // The element's names from the root down, for error lines.
  static std::string PathOf(pugi::xml_node node);
};

}  // namespace game
