// Stage table, chapter scripts and their look-ups.
#include "progression/StageManage.h"

#include "core/hooks/DialogOpener.h"
#include "core/types/DialogType.h"
#include "core/config/GeneralConfig.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "chapter/ChapterError.h"
#include "chapter/ChapterReader.h"
#include "progression/StageConfigDataList.h"

namespace game {
namespace {

// Holds the stage table and the current chapter's story tasks, and answers look-ups on both. Awake
// reads the table; Start and LoadChapterInfo parse the chapter of the record's stage into xml and
// taskList. Look-ups that may concern another chapter parse into lookupXml instead, so the node
// handles held by the loaded tasks stay valid. Script faults arrive as ChapterError and are turned
// into an error line and an empty result here, except in LoadAction, which lets them through.
std::string ChapterPath(int32_t stage) {
  return std::string(StageManage::ChapterPathPrefix) + std::to_string(stage);
}

// Every build of the tasks, over each task's steps when it has them.
void CollectBuilds(const Task& task, std::vector<ItemIndex>& out) {
  const auto fromActions = [&out](const std::vector<CDAction>& actions) {
    for (const CDAction& action : actions) {
      if (action.buildConfig.isSet) {
        out.push_back({action.buildConfig.roomID, action.buildConfig.itemID});
      }
    }
  };
  // A task that has a step list is judged by its steps alone; its own actions are not looked at,
  // and an empty step list gives no builds.
  if (task.subTaskList) {
    for (const Task& step : *task.subTaskList) fromActions(step.actions);
  } else {
    fromActions(task.actions);
  }
}

}  // namespace

// When the table cannot be read, stageConfig stays empty and the award and name look-ups return
// "".
void StageManage::Awake() {
  instance = this;
  if (std::optional<StageConfigDataList> table = StageConfigDataList::Load()) {
    stageConfig = std::move(table->data);
  }
}

void StageManage::Start() {
  if (TestConfig::active && TestConfig::startTask > 0) {
    // This must come before LoadChapterInfo, which picks the chapter from the record's stage.
    UserDataManager::Instance().userData().stage = TestConfig::startStage;
  }
  xml.reset();
  LoadChapterInfo();
}

void StageManage::LoadChapterInfo() {
  // LoadChapter appends to taskList, so without this clear the tasks of the previous chapter would
  // stay in front and shift the places that GetActionWithTaskId computes.
  taskList.clear();
  LoadChapter(UserDataManager::Instance().GetStage());
}

// The record's stage selects the file, while the argument only names the root element expected in
// it. LoadChapterInfo passes the same stage for both.
void StageManage::LoadChapter(int32_t chapter) {
  const int32_t stage = UserDataManager::Instance().GetStage();
  if (stage > GeneralConfig::MaxStage) return;
  std::optional<std::vector<Task>> tasks = ReadChapter(xml, stage, chapter, &plotRoot);
  // ReadChapter has just reloaded or reset xml, so the old node handles are dropped even when the
  // read failed.
  xmlTaskNodes.clear();
  if (!tasks) return;
  for (pugi::xml_node node : plotRoot.children()) xmlTaskNodes.push_back(node);
  for (Task& task : *tasks) taskList.push_back(std::move(task));
}

// The caller owns the document and must keep it as long as it uses the root or the element handles
// of the returned tasks.
std::optional<std::vector<Task>> StageManage::ReadChapter(pugi::xml_document& document,
                                                          int32_t fileStage, int32_t chapter,
                                                          pugi::xml_node* root) {
  const std::string path = ChapterPath(fileStage);
  try {
    *root = ChapterReader::LoadDocument(document, path, "Chapter" + std::to_string(chapter));
    return ChapterReader::ReadTaskList(*root, ChapterReader::Dialect::Chapter);
  } catch (const ChapterError& e) {
    // On a fault the root is nulled and the document emptied, so the caller is not left with part
    // of a chapter.
    engine::Debug::LogError(path + ": " + e.what() + "; the chapter is not used");
    *root = {};
    document.reset();
    return std::nullopt;
  }
}

CDAction StageManage::LoadAction(pugi::xml_node actionElem) {
  return ChapterReader::ReadAction(actionElem, ChapterReader::Dialect::Chapter);
}

// The pointer refers into taskList and is good only until the chapter is loaded again.
Task* StageManage::GetActionWithTaskId(int32_t taskId, int32_t subTaskId) {
  const int32_t stage = UserDataManager::Instance().GetStage();
  // Task 3 is entry 3 at stage 1 but entry 2 at later stages. The 64-bit subtraction cannot
  // overflow even for the smallest id.
  const int64_t index = stage == 1 ? taskId : int64_t{taskId} - 1;
  if (index < 0 || index >= static_cast<int64_t>(taskList.size())) {
    engine::Debug::LogError("StageManage: chapter " + std::to_string(stage) + " has no story for task " +
                            std::to_string(taskId));
    return nullptr;
  }
  Task& task = taskList[static_cast<std::size_t>(index)];
  // A subTaskId of -1 asks for the whole task; other values are places in the step list, counted
  // from 0.
  if (subTaskId == -1) return &task;
  if (!task.subTaskList || subTaskId < 0 ||
      subTaskId >= static_cast<int32_t>(task.subTaskList->size())) {
    engine::Debug::LogError("StageManage: chapter " + std::to_string(stage) + " has no step " +
                            std::to_string(subTaskId) + " for task " + std::to_string(taskId));
    return nullptr;
  }
  return &(*task.subTaskList)[static_cast<std::size_t>(subTaskId)];
}

std::string StageManage::GetStageAward(int32_t stage) const {
  for (const StageConfigData& row : stageConfig) {
    if (row.ID == stage) return row.Award;
  }
  return "";
}

std::string StageManage::GetStageName(int32_t stage) const {
  for (const StageConfigData& row : stageConfig) {
    if (row.ID == stage) return row.Name;
  }
  return "";
}

void StageManage::ShowStageFinish() {
  DialogOpener* dialogs = DialogOpener::Instance();
  if (dialogs == nullptr) {
    engine::Debug::LogError("StageManage: no dialog manager to show the chapter end");
    return;
  }
  dialogs->ShowDialog(DialogType::EntranceRenovatedDlg, {}, DialogType::None);
}

// The stage serves as both file number and root number. The result holds plain room and item
// numbers, so it outlives lookupXml's next reload.
std::vector<ItemIndex> StageManage::GetItemWithStageId(int32_t stageID) {
  std::vector<ItemIndex> items;
  pugi::xml_node root;
  const std::optional<std::vector<Task>> tasks = ReadChapter(lookupXml, stageID, stageID, &root);
  if (!tasks) return items;
  for (const Task& task : *tasks) CollectBuilds(task, items);
  return items;
}

std::vector<ItemIndex> StageManage::GetUnlockItemID(int32_t stageID, int32_t taskID) {
  std::vector<ItemIndex> items;
  // This is the same id-to-place rule as in GetActionWithTaskId. Task 0 at a later stage becomes
  // place -1, which the look-up refuses.
  const int32_t place = stageID == 1 ? taskID : taskID - 1;
  const std::optional<Task> task = GetActionWithStageAndTaskId(stageID, place);
  if (!task) {
    engine::Debug::LogError("StageManage: chapter " + std::to_string(stageID) +
                            " has no story for task " + std::to_string(taskID));
    return items;
  }
  // A task without builds is not an error: it gives an empty list and no error line.
  CollectBuilds(*task, items);
  return items;
}

std::optional<Task> StageManage::GetActionWithStageAndTaskId(int32_t stageID, int32_t taskID) {
  if (taskID < 0) return std::nullopt;
  const std::string path = ChapterPath(stageID);
  try {
    const pugi::xml_node root =
        ChapterReader::LoadDocument(lookupXml, path, "Chapter" + std::to_string(stageID));
    int32_t place = 0;
    for (pugi::xml_node child : root.children()) {
      // Places count from 0 over the child nodes, so taskID 2 takes the third child. Only that
      // child is read as a task.
      if (place++ == taskID) {
        if (child.type() != pugi::node_element) {
          // The throw is caught at the end of this function, so a wrong node is logged with the
          // path and gives nothing, like other script faults.
          throw ChapterError(ChapterReader::PathOf(root), "a task is expected to be an element");
        }
        return ChapterReader::ReadTask(child, ChapterReader::Dialect::Chapter);
      }
    }
  } catch (const ChapterError& e) {
    engine::Debug::LogError(path + ": " + e.what());
  }
  return std::nullopt;
}

}  // namespace game
