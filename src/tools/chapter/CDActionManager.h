// The chapter tool's action editor: the shown task's actions as a list, the current one, its
// summary, inserting, deleting and playing.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "chapter/CDAction.h"
#include "chapter/Task.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "tools/chapter/ToolLineList.h"

namespace game {

class CDActionManager : public engine::Component, public SingletonComponent<CDActionManager> {
 public:
  static CDActionManager* Instance() { return Current(); }
  static CDActionManager* instance() { return Current(); }

  ToolLineList _actionTextList;
  ToolLineList _actionPreviewTextList;
  int currentActionIdx = -1;

  // Shows the task's actions (null: nothing shown).
  void Load(Task* task);
  void SaveAction(Task& task, pugi::xml_node elem);
  void ClearText() { _actionTextList.Clear(); }
  void ClearPreviewText() { _actionPreviewTextList.Clear(); }

  void PrevActionClicked();
  void NextActionClicked();
  void BtnAddPrevActionClicked();
  void BtnAddNextActionClicked();
  void BtnDelActionClicked();
  void BtnClearActionClicked();
  void BtnRunActionClicked();

  // The current action; null when there is none.
  CDAction* GetCurrentAction();
  // The tool's current action, for the section panels; null with none (or no action editor).
  static CDAction* Edited();
  // Rebuilds the tool's summary, when there is an action editor.
  static void Changed();
  Task* shownTask() const { return task_; }
  void LoadAction(CDAction& action);
  void Reset();
  void RecCamPos(engine::Vector3 pos, float size, float tm);
  void RefreshAction();
  // Rebuilds the summary of the current action.
  void UpdateActionInfo();
  // The summary lines of an action, one per set section item.
  static std::vector<std::string> Summary(const CDAction& action);
  static std::string ActionLine(int index) { return "Action " + std::to_string(index + 1); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void InsertAction(int index);
  void MoveTo(int index);
  void LoadConfigs();

  Task* task_ = nullptr;
};

}  // namespace game
