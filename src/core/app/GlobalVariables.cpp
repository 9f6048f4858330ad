// The start values of the run-time flags.
#include "core/app/GlobalVariables.h"

namespace game {

// Puts each static flag back to the value its declaration in the header gives it. The two lists
// must stay in step: a flag added there but not here would keep its old value through a reset.
void GlobalVariables::Reset() {
  ShowingTutorial = false;
  Purchasing = false;
  isSale = false;
  isBank = false;
  ResumeFromDesktop = true;
  PurchasingID = -1;
  PurchasingProductId.reset();
  PurchaseSuccess = false;
  targetScene = SceneType::GameScene;
  LevelFirstPass = false;
  UnderChangeItemControl = false;
  ChallenageNum = -1;
  probabilityList.reset();
  FlyingGoldCoinCount = 0;
  LevelStartTime = 0;
  UseAddStep = false;
  CurrentGameMode = GameMode::Normal;
  TournamentLevelOverride = 0;
  CurrentTournamentId.reset();
  TournamentIsLoseResult = false;
  TournamentScoreBeforeLose = 0;
  OpenTournamentDlgOnCastleArrival = false;
  IsMaskCastleUI = false;
  IsMaskDialog = false;
  _ComboNum = 0;
}

}  // namespace game
