/*
 * Keeps the open chapter in two forms, an XML document and a list of tasks with optional
 * sub-tasks, and mirrors the list in a column of text lines. Loading parses the document and fills
 * the list; the buttons change only the list and its lines, and saving writes the list back into
 * the document and then to disk. An edit runs in a fixed order: change list and lines, renumber
 * the lines, mark the selection, hand the selected task to the action panel. The selection is a
 * pair of indexes, the second of which counts only while the selected task has sub-tasks.
 */
#include "tools/chapter/CDTaskManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "chapter/ChapterError.h"
#include "chapter/ChapterReader.h"
#include "chapter/ChapterWriter.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"
#include "story/PlotManager.h"
#include "tools/chapter/CDActionConfig.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CinemaDirector.h"
#include "tools/chapter/ToolFiles.h"

namespace game {

void CDTaskManager::Awake() { ClaimInstance(); }

void CDTaskManager::OnDestroy() { ReleaseInstance(); }

int CDTaskManager::GetTaskTextIdx(const std::vector<Task>& tasks, int t, int s) {
  int line = 0;
  for (int k = 0; k < t && k < static_cast<int>(tasks.size()); ++k) {
    line += HasSubTasks(tasks[static_cast<std::size_t>(k)])
                ? 1 + static_cast<int>(tasks[static_cast<std::size_t>(k)].subTaskList->size())
                : 1;
  }
  if (t >= 0 && t < static_cast<int>(tasks.size()) && HasSubTasks(tasks[static_cast<std::size_t>(t)])) {
    line += 1 + s;
  }
  return line;
}

void CDTaskManager::ClearActionPanel() {
  if (CDActionManager* actions = CDActionManager::Instance()) actions->Load(nullptr);
}

void CDTaskManager::CloseSections() {
  if (CDActionConfig* config = CDActionConfig::Instance()) config->CloseAll();
}

void CDTaskManager::Reset() {
  taskList.clear();
  _taskTextList.Clear();
  currentTask = 0;
  currentSubTask = 0;
  taskTotal = 0;
}

bool CDTaskManager::LoadChapter(const std::string& path, int chapterNum, int taskID, int) {
  Reset();
  ClearActionPanel();
  const std::optional<std::string> text = ToolFiles::Read(path);
  // chapterNum counts from 0 and the root names from 1, so 0 expects "Chapter1".
  const std::string rootName = "Chapter" + std::to_string(chapterNum + 1);
  if (!text) {
    DebugUtils::LogError(DebugType::Plot, "cannot read the chapter file " + path);
    return false;
  }
  try {
    _plotRoot = ChapterReader::ParseDocument(_xml, *text, rootName);
  } catch (const ChapterError& e) {
    DebugUtils::LogError(DebugType::Plot, path + ": " + e.what());
    // An empty node makes SaveTask refuse, so a document that failed to parse is not written out.
    _plotRoot = pugi::xml_node();
    return false;
  }
  taskTotal = 0;
  // Counted from the raw nodes so that a bad taskID is turned down before a task is read. Valid
  // values run from 0 to taskTotal - 1, which leaves none for a chapter without tasks.
  for (pugi::xml_node child = _plotRoot.first_child(); child; child = child.next_sibling()) ++taskTotal;
  if (taskID < 0 || taskID >= taskTotal) {
    CinemaDirector::Say("No such task");
    return false;
  }
  try {
    for (pugi::xml_node child = _plotRoot.first_child(); child; child = child.next_sibling()) {
      taskList.push_back(ChapterReader::ReadTask(child, ChapterReader::Dialect::Chapter));
      const int k = static_cast<int>(taskList.size()) - 1;
      // Parent line first, then its sub-tasks: the order GetTaskTextIdx counts in.
      _taskTextList.Add(TaskLine(k));
      if (HasSubTasks(taskList.back())) {
        for (std::size_t j = 0; j < taskList.back().subTaskList->size(); ++j) {
          _taskTextList.Add(SubTaskLine(k, static_cast<int>(j)));
        }
      }
    }
  } catch (const ChapterError& e) {
    DebugUtils::LogError(DebugType::Plot, path + ": " + e.what());
    return false;
  }
  currentTask = taskID;
  currentSubTask = 0;
  ShowSelection();
  ShowCurrentActions();
  return true;
}

bool CDTaskManager::CreateChapter(int chapter, const std::string& path) {
  Reset();
  ClearActionPanel();
  _plotRoot = ChapterWriter::CreateChapter(_xml, chapter);
  return ToolFiles::Write(path, ChapterWriter::ToText(_xml));
}

bool CDTaskManager::SaveTask(const std::string& path) {
  if (!_plotRoot) {
    DebugUtils::LogError(DebugType::Plot, "no chapter is open to save to " + path);
    CinemaDirector::Say("Save Failed!");
    return false;
  }
  ChapterWriter::SaveTask(_plotRoot, taskList);
  // The reader keeps no declaration; the file keeps the one chapters are written with.
  if (_xml.first_child().type() != pugi::node_declaration) {
    // Once added, the declaration is the document's first child, so saving the same document again
    // does not add a second one.
    pugi::xml_node declaration = _xml.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
  }
  if (CDActionManager* actions = CDActionManager::Instance()) actions->UpdateActionInfo();
  engine::Debug::Log("save to " + path);
  // Told only once the file is there: a failed write leaves the old file as it was.
  if (!ToolFiles::Write(path, ChapterWriter::ToText(_xml))) {
    CinemaDirector::Say("Save Failed!");
    return false;
  }
  CinemaDirector::Say("Save Success!");
  return true;
}

// index may run from 0 to the size of the list, where the size appends. The new task has no
// sub-tasks and takes one line; the tasks after it move down by one, which is why RefreshTask
// renumbers.
void CDTaskManager::InsertTask(int index) {
  Task task;
  taskList.insert(taskList.begin() + index, std::move(task));
  _taskTextList.Insert(static_cast<std::size_t>(GetTaskTextIdx(taskList, index, 0)), TaskLine(index));
  currentTask = index;
  currentSubTask = 0;
  ++taskTotal;
  RefreshTask();
  ShowSelection();
  // The insert may have moved the vector's storage, so the panel is given the task's address
  // afresh.
  ShowCurrentActions();
}

void CDTaskManager::BtnAddPrevTaskClicked() { InsertTask(taskList.empty() ? 0 : currentTask); }

// An empty list needs 0, because begin() + 1 would lie beyond its end.
void CDTaskManager::BtnAddNextTaskClicked() { InsertTask(taskList.empty() ? 0 : currentTask + 1); }

void CDTaskManager::BtnAddSubTaskClicked() {
  if (taskList.empty()) {
    CinemaDirector::Say("Subtask must add to task");
    return;
  }
  Task& task = taskList[static_cast<std::size_t>(currentTask)];
  // Once a task has sub-tasks, GetCurrentTask returns one of them, so actions held by the task
  // itself could no longer be selected.
  if (!HasSubTasks(task) && !task.actions.empty()) {
    CinemaDirector::Say("Can not add SubTask to non empty task");
    return;
  }
  if (HasSubTasks(task)) {
    ++currentSubTask;
  } else {
    task.subTaskList.emplace();
    currentSubTask = 0;
  }
  // After the selected sub-task, where its line and the selection go.
  task.subTaskList->insert(task.subTaskList->begin() + currentSubTask, Task{});
  _taskTextList.Insert(static_cast<std::size_t>(GetTaskTextIdx(taskList, currentTask, currentSubTask)),
                       SubTaskLine(currentTask, currentSubTask));
  RefreshTask();
  ShowSelection();
  ShowCurrentActions();
}

void CDTaskManager::BtnPrevTaskClicked() {
  CloseSections();
  if (taskList.empty()) return;
  const Task& task = taskList[static_cast<std::size_t>(currentTask)];
  if (HasSubTasks(task) && currentSubTask > 0) {
    --currentSubTask;
  } else if (currentTask > 0) {
    --currentTask;
    currentSubTask = 0;
  } else {
    return;
  }
  ShowSelection();
  ShowCurrentActions();
}

void CDTaskManager::BtnNextTaskClicked() {
  CloseSections();
  if (taskList.empty()) return;
  const Task& task = taskList[static_cast<std::size_t>(currentTask)];
  // With two sub-tasks, index 0 moves on to 1; at 1 the test 2 < 2 fails and the next task is
  // taken from its first sub-task.
  if (HasSubTasks(task) && currentSubTask + 1 < static_cast<int>(task.subTaskList->size())) {
    ++currentSubTask;
  } else if (currentTask + 1 < static_cast<int>(taskList.size())) {
    ++currentTask;
    currentSubTask = 0;
  } else {
    return;
  }
  engine::Debug::Log("current task " + std::to_string(currentTask));
  ShowSelection();
  ShowCurrentActions();
}

void CDTaskManager::BtnDelTaskClicked() {
  if (taskList.empty()) return;
  Task& task = taskList[static_cast<std::size_t>(currentTask)];
  if (HasSubTasks(task)) {
    // The line goes before the sub-task, since its index is worked out from a list that still
    // holds it.
    _taskTextList.RemoveAt(static_cast<std::size_t>(GetTaskTextIdx(taskList, currentTask, currentSubTask)));
    task.subTaskList->erase(task.subTaskList->begin() + currentSubTask);
    if (currentSubTask > 0) {
      --currentSubTask;
    } else if (task.subTaskList->empty()) {
      // With its last sub-task gone the parent counts as a plain task, so this gives its own line.
      // The next task then slides into currentTask, and the index steps back only when the erased
      // task was the last.
      _taskTextList.RemoveAt(static_cast<std::size_t>(GetTaskTextIdx(taskList, currentTask, 0)));
      taskList.erase(taskList.begin() + currentTask);
      if (currentTask >= static_cast<int>(taskList.size()) && currentTask > 0) --currentTask;
      currentSubTask = 0;
      --taskTotal;
    } else {
      currentSubTask = 0;
    }
  } else {
    _taskTextList.RemoveAt(static_cast<std::size_t>(GetTaskTextIdx(taskList, currentTask, 0)));
    taskList.erase(taskList.begin() + currentTask);
    if (currentTask > 0) {
      --currentTask;
      // The line above is the task before: its last sub-task when it has them.
      const Task& before = taskList[static_cast<std::size_t>(currentTask)];
      currentSubTask = HasSubTasks(before) ? static_cast<int>(before.subTaskList->size()) - 1 : 0;
    } else {
      currentSubTask = 0;
    }
    --taskTotal;
  }
  RefreshTask();
  ShowSelection();
  ShowCurrentActions();
}

// For a task with sub-tasks only the selected sub-task is played. The director sits on the tool's
// root object, so switching that object off takes the whole tool off the screen.
void CDTaskManager::BtnRunTaskClicked() {
  Task* task = GetCurrentTask();
  if (task == nullptr) return;
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->HideUI();
  if (CinemaDirector* director = CinemaDirector::Instance()) director->gameObject().SetActive(false);
  if (PlotManager* plots = PlotManager::Instance()) {
    plots->StartNewPlot(task);
  } else {
    DebugUtils::LogError(DebugType::Plot, "no story player in the scene to play the task");
  }
}

// The pointer leads into taskList and holds only until tasks or sub-tasks are next inserted or
// erased.
Task* CDTaskManager::GetCurrentTask() {
  if (currentTask < 0 || currentTask >= static_cast<int>(taskList.size())) return nullptr;
  Task& task = taskList[static_cast<std::size_t>(currentTask)];
  if (!HasSubTasks(task)) return &task;
  if (currentSubTask < 0 || currentSubTask >= static_cast<int>(task.subTaskList->size())) return nullptr;
  return &(*task.subTaskList)[static_cast<std::size_t>(currentSubTask)];
}

// Rewrites the texts in place without adding or removing lines, so the caller must first have
// matched the number of lines to the list.
void CDTaskManager::RefreshTask() {
  std::size_t line = 0;
  for (int k = 0; k < static_cast<int>(taskList.size()); ++k) {
    _taskTextList.SetText(line++, TaskLine(k));
    const Task& task = taskList[static_cast<std::size_t>(k)];
    if (!HasSubTasks(task)) continue;
    for (int j = 0; j < static_cast<int>(task.subTaskList->size()); ++j) {
      _taskTextList.SetText(line++, SubTaskLine(k, j));
    }
  }
}

void CDTaskManager::ShowSelection() {
  _taskTextList.Select(taskList.empty() ? -1 : GetTaskTextIdx(taskList, currentTask, currentSubTask));
}

void CDTaskManager::ShowCurrentActions() {
  if (CDActionManager* actions = CDActionManager::Instance()) actions->Load(GetCurrentTask());
}

}  // namespace game
