// Task windows of the idle routines.
#include "roles/TaskWindow.h"

#include <string>
#include <vector>

#include "core/config/MathTool.h"
#include "core/record/UserDataManager.h"
#include "chapter/ChapterFormat.h"

namespace game {
namespace {

// Turns two texts such as "2-5" into a window and tests a stage and task against it. Parse runs
// ParseEnd on each text, which writes its outputs once both numbers have parsed, and
// ContainsLastFinished passes the player record's last finished task to Contains.
bool ParseEnd(std::string_view text, int32_t& stage, int32_t& task) {
  const std::vector<std::string> pieces = ChapterFormat::Split(text, '-');
  if (pieces.size() < 2) return false;
  const std::optional<int32_t> s = MathTool::ParseInt(pieces[0]);
  const std::optional<int32_t> t = MathTool::ParseInt(pieces[1]);
  if (!s || !t) return false;
  stage = *s;
  task = *t;
  return true;
}

}  // namespace

std::optional<TaskWindow> TaskWindow::Parse(std::string_view start, std::string_view end) {
  TaskWindow window;
  if (!ParseEnd(start, window.startStage, window.startTask) || !ParseEnd(end, window.endStage, window.endTask)) {
    return std::nullopt;
  }
  return window;
}

bool TaskWindow::Contains(int32_t stage, int32_t task, Between between) const {
  // A window within one stage needs both bounds at once: for 2-5 to 2-7, the start test below
  // would by itself admit 2-9.
  if (startStage == endStage) return stage == startStage && startTask <= task && task <= endTask;
  if (stage == startStage && task >= startTask) return true;
  if (stage == endStage && task <= endTask) return true;
  return between == Between::Inside && startStage < stage && stage < endStage;
}

bool TaskWindow::ContainsLastFinished(Between between) const {
  const UserData& record = UserDataManager::Instance().userData();
  return Contains(record.LastFinishTaskStage, record.LastFinishTaskID, between);
}

}  // namespace game
