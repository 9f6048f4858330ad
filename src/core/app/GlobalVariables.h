// Run-time flags shared across the game and never saved: scene hand-over, tutorial and item
// control, the purchase in progress, the level being played, the tournament hand-over, the
// screen masks and the combo level.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types/GameMode.h"
#include "core/app/SceneType.h"

namespace game {

class GlobalVariables {
 public:
  static inline bool ShowingTutorial = false;

  static inline bool Purchasing = false;
  static inline bool isSale = false;
  static inline bool isBank = false;
  // False while the game itself has sent the player to an outside activity.
  static inline bool ResumeFromDesktop = true;
  static inline int32_t PurchasingID = -1;
  static inline std::optional<std::string> PurchasingProductId;
  static inline bool PurchaseSuccess = false;

  static inline SceneType targetScene = SceneType::GameScene;

  static inline bool LevelFirstPass = false;
  static inline bool UnderChangeItemControl = false;
  static inline int32_t ChallenageNum = -1;
  static inline std::optional<std::vector<int32_t>> probabilityList;
  static inline int32_t FlyingGoldCoinCount = 0;
  static inline int64_t LevelStartTime = 0;
  static inline bool UseAddStep = false;

  static inline GameMode CurrentGameMode = GameMode::Normal;
  static inline int32_t TournamentLevelOverride = 0;  // 0: none
  static inline std::optional<std::string> CurrentTournamentId;
  static inline bool TournamentIsLoseResult = false;
  static inline int64_t TournamentScoreBeforeLose = 0;
  static inline bool OpenTournamentDlgOnCastleArrival = false;

  static inline bool IsMaskCastleUI = false;
  static inline bool IsMaskDialog = false;

  // 0 to 4; a value outside is clamped.
  static int32_t ComboNum() { return _ComboNum; }
  static void SetComboNum(int32_t value) { _ComboNum = std::clamp(value, 0, 4); }

  // Every flag back to its start value (a fresh engine, in tests).
  static void Reset();

 private:
  static inline int32_t _ComboNum = 0;
};

}  // namespace game
