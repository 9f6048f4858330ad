// The castle scene's stage data: the stage table and the story script of the current chapter,
// with the look-ups the story player, the stage reward and the unlock repair make.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "chapter/CDAction.h"
#include "progression/ItemIndex.h"
#include "progression/StageConfigData.h"
#include "chapter/Task.h"

namespace game {

class StageManage : public engine::Component {
 public:
  static constexpr std::string_view ChapterPathPrefix = "Config/Plot/Chapter";

  static StageManage* Instance() { return instance.get(); }

  // Sets the instance and reads the stage table.
  void Awake() override;
  // Test switches, then the current chapter.
  void Start() override;

  // Empties taskList and reads the chapter of the record's stage.
  void LoadChapterInfo();
  // Reads "Config/Plot/Chapter" + the record's stage under the root "Chapter" + chapter into
  // taskList; nothing past the last stage. A faulty script is logged with the file and the
  // element, and adds no task.
  void LoadChapter(int32_t chapter);
  // One action element of a chapter script. Throws ChapterError naming the element.
  static CDAction LoadAction(pugi::xml_node actionElem);

  // The loaded chapter's story for a castle task (entry taskId at stage 1, taskId - 1 later),
  // or its step subTaskId when that is not -1. The object is shared with the chapter. Null,
  // with an error line, when the chapter has no such entry.
  Task* GetActionWithTaskId(int32_t taskId, int32_t subTaskId);

  // Award and name of the stage's first row; "" when it has none.
  std::string GetStageAward(int32_t stage) const;
  std::string GetStageName(int32_t stage) const;
  // Opens the chapter-end screen.
  void ShowStageFinish();

  // Where the builds of a whole chapter, or of one task of it (task ids as above), stand.
  // Empty, with an error line, when the script or the task cannot be read.
  std::vector<ItemIndex> GetItemWithStageId(int32_t stageID);
  std::vector<ItemIndex> GetUnlockItemID(int32_t stageID, int32_t taskID);
  // The task at place taskID (from 0) of the chapter's script; nothing when it has fewer. Its
  // element handles point into a look-up document that lives until the next look-up.
  std::optional<Task> GetActionWithStageAndTaskId(int32_t stageID, int32_t taskID);

  std::vector<Task> taskList;
  std::vector<StageConfigData> stageConfig;
  // The current chapter's document; taskList's element handles point into it.
  pugi::xml_document xml;
  pugi::xml_node plotRoot;
  std::vector<pugi::xml_node> xmlTaskNodes;

 private:
  // Reads a whole chapter into its own document; nothing, with an error line, on a fault.
  std::optional<std::vector<Task>> ReadChapter(pugi::xml_document& document, int32_t fileStage,
                                               int32_t chapter, pugi::xml_node* root);

  // The unlock repair's documents, kept apart so they never invalidate taskList.
  pugi::xml_document lookupXml;

  static inline engine::Handle<StageManage> instance;
};

}  // namespace game
