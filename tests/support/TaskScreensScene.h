// Test fixture for the castle's task screens on virtual time: the dialog framework as start-up
// leaves it with the task screens' own templates, the shipped text tables, the task tables of
// tests/fixtures/tasks (stage 3: T1 cost 5 single-step, T2 cost 2 in three steps, T3 and T4
// offered once T1 is done), a player record saving into a temp folder, the audio service, the
// castle display, and a story player stand-in that records every start request.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/TaskAndRoleDlg.h"
#include "castle/interface/TaskPanelManager.h"
#include "castle/interface/TaskScreens.h"
#include "castle/interface/TaskSonPanel.h"
#include "core/assets/AudioManager.h"
#include "core/types/DialogType.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "engine/system/Settings.h"
#include "engine/loop/Time.h"
#include "engine/ui/Text.h"
#include "progression/StageManage.h"
#include "progression/StoryHooks.h"
#include "progression/TaskManager.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"
#include "support/TextTables.h"

namespace testing_support {

struct StoryAsk {
  int32_t taskID = 0;
  int32_t taskStep = 0;
  float delayTime = 0.0f;
  bool isHideBtn = false;
  float at = 0.0f;
};

class TaskScreensScene : public DialogScene {
 protected:
  static constexpr game::DialogType kScreens[] = {game::DialogType::TaskAndRoleDlg, game::DialogType::StageRewardDlg,
                                                  game::DialogType::LackOfScrollDlg,
                                                  game::DialogType::EntranceRenovatedDlg};

  TaskScreensScene() {
    engine::AudioLog::Clear();
    game::StoryHooks::Reset();
    game::StoryHooks::SetDelayStartPlot([this](int32_t id, int32_t step, float delay, bool hide) {
      asks.push_back({id, step, delay, hide, engine::Time::time()});
    });
    game::UserDataManager::Reset();
    game::UserDataManager& records = game::UserDataManager::Instance();
    game::UserData start;
    start.stage = 3;
    start.scrollNum = 10;
    start.level = 20;
    start.tutorialProgress = 10;
    records.SetUserData(start);
    records.InitDesEncrypt({});
    // Its clips and the save's settings come from the shipped resources.
    engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
    (void)engine::Settings::Get("save.password");
    engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/tasks");
    engine::GameObject::Create("InitGame").AddComponent<game::UpdateManager>();
    castle = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    castle->scrollNumText = &engine::GameObject::Create("scrollText").AddComponent<engine::Text>();
    game::TaskScreens::RegisterPrefabs();
    for (game::DialogType type : kScreens) {
      manager().DestroyDialog(type);
      manager().CreateDialog(type);
    }
  }

  ~TaskScreensScene() override {
    game::StoryHooks::Reset();
    game::UserDataManager::Instance().WaitForSaves();
    game::UserDataManager::Reset();
    engine::Resources::SetRoot({});
  }

  // The castle's stage manager and task model for the record as it stands, then one frame.
  void StartCastle() {
    engine::GameObject& go = engine::GameObject::Create("TaskManager");
    go.AddComponent<game::StageManage>();
    tasks = &go.AddComponent<game::TaskManager>();
    Step();
  }
  void OpenTasks() { ShowSettled(game::DialogType::TaskAndRoleDlg, std::string("HideDown")); }

  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  static game::TaskPanelManager& panel() { return *game::TaskPanelManager::Instance(); }
  // The live rows with a task, in list order.
  static std::vector<game::TaskSonPanel*> Rows() {
    std::vector<game::TaskSonPanel*> rows;
    for (const auto& row : panel().taskSonPanelList) {
      if (row && row->HasTask()) rows.push_back(row.get());
    }
    return rows;
  }
  static game::TaskSonPanel* Row(int32_t id) {
    for (game::TaskSonPanel* row : Rows()) {
      if (row->currTaskID == id) return row;
    }
    return nullptr;
  }
  // Game times of each play of a clip.
  static std::vector<float> Plays(const std::string& clip) {
    std::vector<float> times;
    for (const engine::AudioEvent& event : engine::AudioLog::Events()) {
      const bool play = event.action == engine::AudioAction::Play || event.action == engine::AudioAction::PlayOneShot;
      if (play && event.clip == clip) times.push_back(event.time);
    }
    return times;
  }

  ScopedTextTables tables{""};
  ScopedDataDir dataDir;
  game::CastleSceneUIManager* castle = nullptr;
  game::TaskManager* tasks = nullptr;
  std::vector<StoryAsk> asks;
};

}  // namespace testing_support
