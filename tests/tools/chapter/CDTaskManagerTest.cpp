// The task list: loading a chapter's tasks, adding tasks and sub-tasks, moving the selection,
// deleting, and the line each task and sub-task sits on.
#include "tools/chapter/CDTaskManager.h"

#include <string>
#include <vector>

#include "ChapterToolFixture.h"

namespace {

using game::CDTaskManager;
using game::Task;
using testing_support::ChapterToolFixture;

// One action is enough to make a task count as non-empty, which decides whether it may take
// sub-tasks.
constexpr const char* kAction = "<Action1 Time=\"-1\"/>";

class TaskList : public ChapterToolFixture {
 protected:
  // The text list is flat: each task has a line, followed by one line for each of its sub-tasks.
  // Tests compare it whole, so a missing, extra or wrongly numbered line fails.
  std::vector<std::string> Lines() const { return tasks()._taskTextList.texts(); }
  int Selected() const { return tasks()._taskTextList.selected(); }
};

TEST_F(TaskList, ATaskFieldPastTheLastTaskSaysSoAndLeavesTheListEmpty) {
  WriteChapter(1, std::string("<Task1>") + kAction + "</Task1><Task2/>");
  StartTool();
  // The task field counts from zero, so with two tasks 2 is the first value past the end.
  Load(0, 2);
  EXPECT_EQ(banner(), "No such task");
  EXPECT_TRUE(tasks().taskList.empty());
  EXPECT_TRUE(Lines().empty());
  // The selection is cleared to -1 as well, so the action panel does not keep an index into a task
  // that is no longer there.
  EXPECT_EQ(actions().currentActionIdx, -1);
}

TEST_F(TaskList, LoadingSelectsTheTaskAndItsFirstSubTask) {
  WriteChapter(1, std::string("<Task1/><Task2><SubTask>") + kAction + "</SubTask><SubTask/></Task2>");
  StartTool();
  Load(0, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Task 1", "Task 2", "    SubTask 2-1", "    SubTask 2-2"}));
  EXPECT_EQ(tasks().currentTask, 1);
  EXPECT_EQ(tasks().currentSubTask, 0);
  // The lines above are Task 1 at 0 and Task 2 at 1, so the first sub-task sits at 2. For a task
  // with sub-tasks the selection rests on the sub-task's line, not on the task's own.
  EXPECT_EQ(Selected(), 2);
  // The action panel shows the sub-task's action.
  EXPECT_EQ(actions()._actionTextList.texts(), std::vector<std::string>{"Action 1"});
}

TEST_F(TaskList, AddingBeforeTheFirstTaskOfAnEmptyListGivesTaskOneSelected) {
  WriteChapter(1, "");
  StartTool();
  Press("task.add-before");
  EXPECT_EQ(Lines(), std::vector<std::string>{"Task 1"});
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(tasks().taskTotal, 1);
  // The pointer is checked with ASSERT because the next line dereferences it.
  ASSERT_NE(tasks().GetCurrentTask(), nullptr);
  EXPECT_TRUE(tasks().GetCurrentTask()->actions.empty());
}

TEST_F(TaskList, TasksAddedBeforeAndAfterAreRenumberedByPlace) {
  WriteChapter(1, std::string("<Task1>") + kAction + "</Task1>");
  StartTool();
  Press("task.add-after");   // a new empty task 2, selected
  Press("task.add-before");  // a new one between them, selected
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Task 1", "Task 2", "Task 3"}));
  EXPECT_EQ(tasks().currentTask, 1);
  EXPECT_EQ(Selected(), 1);
  // The task with the action is still first, and the new one made by add-before sits at index 1.
  // The labels are numbered by place, so they alone could not show where each task went.
  EXPECT_EQ(tasks().taskList[0].actions.size(), 1u);
  EXPECT_TRUE(tasks().taskList[1].actions.empty());
}

TEST_F(TaskList, ASubTaskIsRefusedOnATaskWithActions) {
  WriteChapter(1, std::string("<Task1>") + kAction + "</Task1>");
  StartTool();
  Press("task.add-subtask");
  EXPECT_EQ(banner(), "Can not add SubTask to non empty task");
  // A refusal must not leave an empty sub-task list behind, so the optional itself is checked and
  // not only the lines.
  EXPECT_FALSE(tasks().taskList[0].subTaskList.has_value());
  EXPECT_EQ(Lines(), std::vector<std::string>{"Task 1"});
}

TEST_F(TaskList, ASubTaskNeedsATask) {
  WriteChapter(1, "");
  StartTool();
  Press("task.add-subtask");
  EXPECT_EQ(banner(), "Subtask must add to task");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(TaskList, OnAnEmptyTaskASubTaskMakesItsFirstSubTaskLine) {
  WriteChapter(1, std::string("<Task1>") + kAction + "</Task1><Task2/><Task3/>");
  StartTool();
  Load(0, 2);
  Press("task.add-subtask");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Task 1", "Task 2", "Task 3", "    SubTask 3-1"}));
  EXPECT_EQ(Selected(), 3);
  ASSERT_TRUE(tasks().taskList[2].subTaskList.has_value());
  EXPECT_EQ(tasks().taskList[2].subTaskList->size(), 1u);
  // For a task with sub-tasks the current task is the selected sub-task. The addresses are
  // compared to show that the pointer leads to the stored element and not to a copy or to the
  // parent task.
  EXPECT_EQ(tasks().GetCurrentTask(), &(*tasks().taskList[2].subTaskList)[0]);
}

TEST_F(TaskList, ASubTaskAddedWithAMiddleOneSelectedGoesInAfterIt) {
  WriteChapter(1, "<Task1><SubTask><Action1 Time=\"1\"/></SubTask><SubTask><Action1 Time=\"2\"/></SubTask>"
                  "<SubTask><Action1 Time=\"3\"/></SubTask></Task1>");
  StartTool();
  Press("task.next");  // sub-task 2 of 3
  Press("task.add-subtask");
  // Taken only after the insertion, since growing a vector can move its elements and would leave
  // an earlier reference to one of them dangling.
  const auto& subs = *tasks().taskList[0].subTaskList;
  ASSERT_EQ(subs.size(), 4u);
  // The times 1, 2 and 3 tell the old sub-tasks apart, and the one without actions is the new one.
  // The expected order is 1, 2, new, 3.
  EXPECT_EQ(subs[0].actions[0].tm, 1.0f);
  EXPECT_EQ(subs[1].actions[0].tm, 2.0f);
  EXPECT_TRUE(subs[2].actions.empty());
  EXPECT_EQ(subs[3].actions[0].tm, 3.0f);
  EXPECT_EQ(tasks().currentSubTask, 2);
  // Labels follow the place in the list, so the new sub-task becomes 1-3 and the old third one is
  // now 1-4.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Task 1", "    SubTask 1-1", "    SubTask 1-2", "    SubTask 1-3",
                                               "    SubTask 1-4"}));
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(tasks().GetCurrentTask(), &subs[2]);
}

TEST_F(TaskList, DeletingTheOnlySubTaskDeletesTheTask) {
  WriteChapter(1, "<Task1/><Task2><SubTask/></Task2>");
  StartTool();
  Load(0, 1);
  // Loading task position 1 selected sub-task 2-1. It is the only one, so removing it takes Task 2
  // away too instead of leaving it as an empty task.
  Press("task.delete");
  EXPECT_EQ(Lines(), std::vector<std::string>{"Task 1"});
  EXPECT_EQ(tasks().taskList.size(), 1u);
  EXPECT_EQ(tasks().taskTotal, 1);
  EXPECT_EQ(tasks().currentTask, 0);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(TaskList, DeletingATaskSelectsTheLineAbove) {
  WriteChapter(1, "<Task1><SubTask/><SubTask/></Task1><Task2/>");
  StartTool();
  Load(0, 1);
  Press("task.delete");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Task 1", "    SubTask 1-1", "    SubTask 1-2"}));
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(tasks().GetCurrentTask(), &(*tasks().taskList[0].subTaskList)[1]);
  // The first line: the next task takes its place; the last one leaves the list empty.
  Press("task.delete");
  // The press before removed SubTask 1-2. This one removes SubTask 1-1, the only one left, and so
  // Task 1 goes with it and the list is empty.
  Press("task.delete");
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(tasks().taskTotal, 0);
  // With nothing selected a further delete has to do nothing, as there is no element to index.
  Press("task.delete");
  EXPECT_TRUE(tasks().taskList.empty());
}

TEST_F(TaskList, NextOnTheLastSubTaskOfTheLastTaskDoesNothing) {
  WriteChapter(1, "<Task1/><Task2><SubTask/><SubTask/></Task2>");
  StartTool();
  // The first press goes from Task 1 straight to SubTask 2-1, passing over the line of Task 2, and
  // the second reaches SubTask 2-2. Two presses therefore cover three lines.
  Press("task.next");
  Press("task.next");
  EXPECT_EQ(tasks().currentTask, 1);
  EXPECT_EQ(tasks().currentSubTask, 1);
  Press("task.next");
  EXPECT_EQ(tasks().currentTask, 1);
  EXPECT_EQ(tasks().currentSubTask, 1);
  EXPECT_EQ(Selected(), 3);
  // And back, through the sub-tasks to the first line, where previous stops.
  for (int i = 0; i < 4; ++i) Press("task.previous");
  // Two of the four presses are enough to get from SubTask 2-2 over 2-1 to Task 1. The other two
  // check that previous stays there.
  EXPECT_EQ(tasks().currentTask, 0);
  EXPECT_EQ(Selected(), 0);
}

// The optional is filled even when n is 0, which gives a task whose sub-task list exists but is
// empty. That is a different state from a default Task, and the line count has to treat both
// alike.
Task WithSubTasks(std::size_t n) {
  Task task;
  task.subTaskList.emplace(n);
  return task;
}

// One row of the table: the tasks, the selected task and sub-task counted from zero, and the
// expected line. Where the selected task has no sub-tasks, sub is given as 0.
struct LineCase {
  const char* shape;
  std::vector<Task> tasks;
  int task;
  int sub;
  int line;
};

// Each task above adds one line plus one for each of its sub-tasks. If the selected task has
// sub-tasks, its own line and the sub-task's index are added too. In the case "both" the tasks
// above take 3 + 1 = 4 lines, the task's own line is 4, and sub-task index 1 gives 4 + 1 + 1 = 6.
TEST(CDTaskManagerLines, ALineIndexCountsTheTasksAndSubTasksAbove) {
  const std::vector<LineCase> cases = {
      {"plain tasks", {Task{}, Task{}, Task{}}, 2, 0, 2},
      {"sub-tasks above", {WithSubTasks(2), Task{}}, 1, 0, 3},
      {"own sub-task", {Task{}, WithSubTasks(3)}, 1, 2, 4},
      {"own first sub-task", {WithSubTasks(1)}, 0, 0, 1},
      {"an empty sub-task list counts as none", {WithSubTasks(0), Task{}}, 1, 0, 1},
      {"both", {WithSubTasks(2), Task{}, WithSubTasks(2)}, 2, 1, 6},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(CDTaskManager::GetTaskTextIdx(c.tasks, c.task, c.sub), c.line) << c.shape;
  }
}

}  // namespace
