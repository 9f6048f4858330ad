// Reads the special-plot file ("Config/Plot/MagicPlot") into a list of story tasks and holds them.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "chapter/CDAction.h"
#include "chapter/Task.h"

namespace game {

class SpecialPlotManager : public engine::Component {
 public:
  static constexpr const char* Path = "Config/Plot/MagicPlot";

  static SpecialPlotManager* Instance() { return instance.get(); }

  void Awake() override;

  // Appends the file's tasks to taskList (a second call appends them again). A fault is logged
  // with the element; the tasks before the faulty one stay.
  void GetSpecialPlotData();
  // One action element as special plots read it: no build delay, no room to open.
  static CDAction LoadAction(pugi::xml_node element);

  pugi::xml_document _xml;
  pugi::xml_node _plotRoot;
  std::vector<pugi::xml_node> _xmlTaskNodes;
  std::vector<Task> taskList;

 private:
  static inline engine::Handle<SpecialPlotManager> instance;
};

}  // namespace game
