// Test fixture for the level's end screens and booster slots: the game scene open on a small
// level, with the win, lose and booster purchase dialogs built from their own templates, the
// dialog openings recorded and a fixed tuning.
#pragma once

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "analytics/Recorder.h"
#include "core/types/DialogType.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/BuyInGameDlg.h"
#include "levelui/GameLoseDlg.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/GameWinDlg.h"
#include "support/BoardFixture.h"
#include "support/BusRecorder.h"
#include "support/GameSceneFixture.h"
#include "support/ScopedTuning.h"

namespace testing_support {

class LevelScreenFixture : public GameSceneFixture {
 protected:
  static constexpr game::DialogType kScreens[] = {game::DialogType::GameWinDlg, game::DialogType::GameLoseDlg,
                                                  game::DialogType::BuyInGameDlg};

  LevelScreenFixture() {
    for (game::DialogType type : kScreens) manager().DestroyDialog(type);
    game::GameWinDlg::RegisterPrefab();
    game::GameLoseDlg::RegisterPrefab();
    game::BuyInGameDlg::RegisterPrefab();
    for (game::DialogType type : kScreens) manager().CreateDialog(type);
    opened = &BusRecorder::Create({game::MessageDispatcherType::OpenDlg, game::MessageDispatcherType::PlayerCanPlay});
    engine::Object::DontDestroyOnLoad(&opened->gameObject());
    analytics::Recorder::Main().Clear();
    game::LanguageConfig::Load();
  }
  ~LevelScreenFixture() override {
    game::UserDataManager::Instance().WaitForSaves();
    game::GlobalVariables::Reset();
  }

  // Opens the game scene on level n: one 5 x 5 board of plain pieces, 20 moves, 3 of colour 1
  // to collect.
  void OpenLevel(int n) {
    TestBoard board;
    for (int r = 0; r < 5; ++r) {
      std::vector<int> row;
      for (int c = 0; c < 5; ++c) row.push_back(1 + (r + 2 * c) % 5);
      board.rowsTopFirst.push_back(row);
    }
    game::LevelData level = TestLevel({board});
    level.targetList.assign(game::LevelData::kTargetSlotCount, 0);
    level.targetList[0] = 3;
    level.move = 20;
    UseLevel(level, n);
    OpenGameScene();
    Step(2, kDt);
  }

  // Times the dialog of `type` was asked to open.
  int Opened(game::DialogType type) const {
    int n = 0;
    for (const auto& m : opened->messages()) {
      const auto* kind = std::any_cast<game::DialogType>(&m.arg);
      if (m.type == game::MessageDispatcherType::OpenDlg && kind != nullptr && *kind == type) ++n;
    }
    return n;
  }
  static int EventCount(const std::string& name) {
    const auto events = analytics::Recorder::Main().Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const analytics::Event& e) { return e.name == name; }));
  }
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  // The shop asked for from `from` (this machine's store is not set up, so the shop reports
  // that it could not open, naming where it was asked from).
  static int ShopAskedFrom(const std::string& from) {
    const auto events = analytics::Recorder::Main().Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const analytics::Event& e) {
      const auto at = e.attributes.find("from");
      return e.name == "shop_open_failed" && at != e.attributes.end() && at->second == from;
    }));
  }
  // Times PlayerCanPlay was sent with `on`.
  int InputSent(bool on) const {
    int n = 0;
    for (const auto& m : opened->messages()) {
      const bool* value = std::any_cast<bool>(&m.arg);
      if (m.type == game::MessageDispatcherType::PlayerCanPlay && value != nullptr && *value == on) ++n;
    }
    return n;
  }
  bool Showing(game::DialogType type) const {
    const game::BaseDialog* d = manager().GetDialog(type);
    return d != nullptr && d->gameObject().activeSelf();
  }

  ScopedTuning tuning;
  BusRecorder* opened = nullptr;
};

}  // namespace testing_support
