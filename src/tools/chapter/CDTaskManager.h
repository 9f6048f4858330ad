// The chapter authoring tool's task list: the open chapter's tasks and sub-tasks, their lines,
// the selection, loading, creating, saving and playing.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "chapter/Task.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "tools/chapter/ToolLineList.h"

namespace game {

class CDTaskManager : public engine::Component, public SingletonComponent<CDTaskManager> {
 public:
  static CDTaskManager* Instance() { return Current(); }
  static CDTaskManager* instance() { return Current(); }

  int currentTask = 0;
  int currentSubTask = 0;
  int taskTotal = 0;
  std::vector<Task> taskList;
  ToolLineList _taskTextList;

  // Loads the chapter file whose root is "Chapter" + (chapterNum + 1) and selects task taskID.
  // False (with a banner or log line) when it could not.
  bool LoadChapter(const std::string& path, int chapterNum, int taskID, int subTaskID = 0);
  // A new empty chapter "Chapter" + n, written to the path at once.
  bool CreateChapter(int chapter, const std::string& path);
  // Writes the task list into the open document and the document to the path; the old file
  // stays whole when the write fails.
  bool SaveTask(const std::string& path);

  void BtnAddPrevTaskClicked();
  void BtnAddNextTaskClicked();
  void BtnAddSubTaskClicked();
  void BtnPrevTaskClicked();
  void BtnNextTaskClicked();
  void BtnDelTaskClicked();
  void BtnRunTaskClicked();

  // The selected task, or its selected sub-task when it has sub-tasks; null with no tasks.
  Task* GetCurrentTask();
  void Reset();
  pugi::xml_document& GetXML() { return _xml; }

  // The line of task t's sub-task s (of task t itself when it has no sub-tasks).
  static int GetTaskTextIdx(const std::vector<Task>& tasks, int t, int s);
  static bool HasSubTasks(const Task& task) { return task.subTaskList && !task.subTaskList->empty(); }
  static std::string TaskLine(int task) { return "Task " + std::to_string(task + 1); }
  static std::string SubTaskLine(int task, int sub) {
    return "    SubTask " + std::to_string(task + 1) + "-" + std::to_string(sub + 1);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void InsertTask(int index);
  void RefreshTask();
  void ShowSelection();
  // The action panel shows the selection's actions, or nothing.
  void ShowCurrentActions();
  static void ClearActionPanel();
  static void CloseSections();

  pugi::xml_document _xml;
  pugi::xml_node _plotRoot;
};

}  // namespace game
