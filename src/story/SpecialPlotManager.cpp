// The special plots' reader: the chapter rules with the special plots' own build and other reads.
#include "story/SpecialPlotManager.h"

#include <string>

#include "engine/system/Debug.h"
#include "chapter/ChapterError.h"
#include "chapter/ChapterReader.h"

namespace game {

// Turns the children of one XML document into story tasks, read with the special-plot dialect, and
// appends them to taskList; the instance registers itself on Awake.
void SpecialPlotManager::Awake() { instance = this; }

void SpecialPlotManager::GetSpecialPlotData() {
  _xmlTaskNodes.clear();
  try {
    _plotRoot = ChapterReader::LoadDocument(_xml, Path, "MagicPlot");
    // The nodes are handles into _xml, so they are valid only while that document stays loaded.
    for (pugi::xml_node node : _plotRoot.children()) _xmlTaskNodes.push_back(node);
    for (pugi::xml_node node : _xmlTaskNodes) {
      if (node.type() != pugi::node_element) {
        // Caught below, so it ends the reading like any other fault.
        throw ChapterError(ChapterReader::PathOf(_plotRoot), "a task is expected to be an element");
      }
      taskList.push_back(ChapterReader::ReadTask(node, ChapterReader::Dialect::SpecialPlot));
    }
  } catch (const ChapterError& e) {
    engine::Debug::LogError(std::string(Path) + ": " + e.what());
  }
}

CDAction SpecialPlotManager::LoadAction(pugi::xml_node element) {
  return ChapterReader::ReadAction(element, ChapterReader::Dialect::SpecialPlot);
}

}  // namespace game
