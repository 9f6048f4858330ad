// The idle-action script: read once when the castle scene starts, and asked which idle actions
// a character may play at the player's progress.
#pragma once

#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/IDAction.h"
#include "roles/IDInfo.h"

namespace game {

class IdleConfigManager : public engine::Component, public SingletonComponent<IdleConfigManager> {
 public:
  static constexpr std::string_view IdleActionConfigPath = "Config/IdleAction/IdleActionConfig";
  static constexpr std::string_view RootName = "IdleActionConfig";

  // The castle scene's manager; null elsewhere.
  static IdleConfigManager* Instance() { return Current(); }

  // Empties taskList and reads the script resource again.
  void LoadIdleActionConfigInfo();
  // The same from a script's text; `source` names it in error lines.
  void LoadIdleActionConfigText(std::string_view text, std::string_view source);

  // The owner's idle actions whose window holds the player's last finished task, in script
  // order; they point into taskList.
  std::vector<const IDInfo*> GetUnlockIdleAction(int roleType) const;
  // False also for a window that is not two "stage-task" texts (the reader logged it).
  bool JudgeRightTask(const IDInfo& action) const;
  // Where an idle action of taskList stands in the script, from 1 ("Action3" is 3).
  int PositionOf(const IDInfo& action) const;

  // One step element; throws ChapterError naming the element when a value is missing or bad.
  static IDAction GetActionDataByXML(pugi::xml_node stepElem);
  // Every child of the root is one idle action and every child of one of those a step. The
  // first fault ends the reading: the idle actions before it are kept and one error is logged.
  static std::vector<IDInfo> ReadTaskList(pugi::xml_node root, std::string_view source);

  std::vector<IDInfo> taskList;

 protected:
  void Awake() override { ClaimInstance(); }
  void Start() override { LoadIdleActionConfigInfo(); }

 private:
  // The document the idle actions' elements belong to.
  pugi::xml_document document_;
};

}  // namespace game
