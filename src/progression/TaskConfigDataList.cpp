// Reading a stage's task table.
#include "progression/TaskConfigDataList.h"

#include "core/config/JsonAsset.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"

namespace game {

// Loads the task table of one stage and checks its icon names before handing the rows on. A failed
// read gives nothing, while a refused icon name costs the row only its icon.
std::string TaskConfigDataList::PathOf(int stage) {
  return std::string(PathPrefix) + std::to_string(stage);
}

std::optional<TaskConfigDataList> TaskConfigDataList::Load(int stage) {
  const std::string path = PathOf(stage);
  std::optional<std::vector<TaskConfigData>> rows = JsonAsset::LoadRecords<TaskConfigData>(path);
  if (!rows) return std::nullopt;
  for (TaskConfigData& row : *rows) {
    // An empty name simply means no icon, so it is not reported.
    if (!row.TitleImage.empty() && !engine::Resources::IsSafePath(row.TitleImage)) {
      engine::Debug::LogError(path + ": task " + std::to_string(row.ID) + " has the icon name \"" +
                              row.TitleImage + "\", which leaves the icon folder; no icon");
      // The row itself is kept, because its id, conditions and step count still matter to the task
      // model.
      row.TitleImage.clear();
    }
  }
  return TaskConfigDataList{std::move(*rows)};
}

}  // namespace game
