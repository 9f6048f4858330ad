// The level controller: the end of a level, won (the credit, then the win screen after the
// bonus phase) or lost (the count of the loss and the lose screen).
#include <memory>
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "board/Board.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/config/DemoConfig.h"
#include "core/hooks/DialogOpener.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameLogic/GameLogic.h"
#include "progression/LifeManager.h"
#include "rules/LevelDisplay.h"
#include "rules/ProcessTool.h"
#include "tween/SpriteTweens.h"

namespace game {

namespace {

// Closes a level in one of two ways. For a win, SettleAccounts writes the rewards into the player
// record, and GameEnd separately pauses the game loop, fades the boards and opens the win screen
// after a short wait. For a loss, LoseAction reports the failure and opens the lose screen, and it
// can run again after the player continues. continueNum links the two paths: it is zero until the
// first loss, and both the stored moves left and the target snapshot depend on that.
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kTintColor = "_TintColor";

// The loss events allow fewer scrolls than the general gate: at most 999.
bool WithinLossGates() {
  UserDataManager& record = UserDataManager::Instance();
  // Both limits are inclusive: 4,999,999 coins with 999 scrolls passes, while 5,000,000 coins or
  // 1,000 scrolls does not.
  return record.GetCoin() <= 4'999'999 && record.GetScrollNum() <= 999;
}

}  // namespace

void GameLogic::SettleAccounts(const std::vector<Cell*>& CellList, const std::vector<int>& TypeList) {
  // Moves left are stored only when no loss came before: a limit of 25 with 18 used gives 7. After
  // a loss the earlier value stands.
  if (continueNum == 0) stepCount = levelData.move - totleMoveCount;
  UserDataManager& record = UserDataManager::Instance();
  // The balances from before the win are kept, and the new totals are computed from them. They are
  // also taken in a tournament, which then returns without crediting anything.
  initCoinsNum = record.GetCoin();
  initScrollNum = record.GetScrollNum();
  initBankNum = record.GetBankNum();
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) {
    SubmitTournamentWinBeforeDialog();
    return;
  }
  DebugUtils::Log(DebugType::Other, "Game Win Level " + std::to_string(record.GetProgress()));

  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  const int levelCoins = levelData.hard != 0 ? tuning.hardCoinNum : tuning.normalCoinNum;
  // The same total feeds the purse and the bank: 50 level coins, 20 for moves and 30 for bombs add
  // 100 coins, and 100 times BankSaleMultiple to the bank.
  const int total = levelCoins + ProcessTool::GetAllCoin(TypeList) + ProcessTool::GetAllCoin(CellList);
  // The scroll test is narrower than the coin test: any non-zero `hard` earns hardCoinNum, but
  // only 2 earns hardBookNum, so a level with `hard` 1 pays hard coins and normal scrolls.
  record.userData().scrollNum =
      initScrollNum + (levelData.hard == 2 ? tuning.hardBookNum : tuning.normalBookNum);
  // The field was written directly, without a setter, so the change is registered by hand.
  record.TrackChange("scrollNum");
  record.SetCoin(initCoinsNum + total);
  record.SetBankNum(initBankNum + total * tuning.BankSaleMultiple);
  if (!GlobalVariables::UseAddStep) StartAnalyticsIEnumerator(1);
  if (record.GetIsComboing()) GlobalVariables::SetComboNum(GlobalVariables::ComboNum() + 1);
  record.IncreaseLevel();
  if (!record.userData().unlimitedLife) LifeManager::AddUserLife(1, false);
  if (record.userData().tutorialProgress == 2) record.SetTutorialProgress(3);
  // Saved after all the record changes above, so that one save covers the rewards, the level, the
  // life and the tutorial step.
  record.Save(true);
  GlobalVariables::LevelFirstPass = true;
}

// The submission goes to the tournament service, which comes with the online layer.
void GameLogic::SubmitTournamentWinBeforeDialog() {}

void GameLogic::GameEnd(MessageDispatcherType, const std::any&) {
  engine::Debug::Log("GameLogic: GameEnd");
  if (UpdateManager* loop = UpdateManager::Instance()) loop->PauseGame();
  if (LevelDisplay* display = LevelDisplay::Instance()) display->SetisCanSkipFinish(false);
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  // The next level counts its attempts afresh and reads its colour weights from its file.
  GlobalVariables::ChallenageNum = -1;
  GlobalVariables::probabilityList.reset();
  if (AnalyticsEvents::WithinBalanceGates()) {
    AnalyticsEvents::SendResourceEvent(analytics::ResourceFlow::Source, "level",
                                       static_cast<float>(UserDataManager::Instance().GetLevel()), "", "");
  }
  FadeBoards();

  UpdateManager* loop = UpdateManager::Instance();
  // The boards are hidden only if the controller still exists, but the event and the win screen do
  // not depend on it.
  auto openWinScreen = [self = engine::Handle<GameLogic>(this)] {
    if (GameLogic* logic = self.get()) {
      for (const auto& board : logic->boardArray) {
        // Sprite fades last 0.5 s and the wait only 0.35 s, so switching the boards off hides
        // whatever has not faded yet.
        if (Board* b = board.get()) b->gameObject().SetActive(false);
      }
    }
    AnalyticsEvents::SendEvent("winLevel", static_cast<float>(UserDataManager::Instance().GetLevel()));
    if (DialogOpener* dialogs = DialogOpener::Instance()) {
      // Closing comes first, or it would take the win screen down as well.
      dialogs->CloseAllDialogs();
      dialogs->ShowDialog(DialogType::GameWinDlg, {}, DialogType::None);
    }
  };
  // With no update loop there is nothing to time the wait, so the screen opens at once.
  if (loop == nullptr) {
    openWinScreen();
    return;
  }
  // On the normal list: the game-scene list is paused now.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>(
      [clock = 0.0f, openWinScreen](float deltaTime) mutable {
        // The clock is tested before the frame time is added: with 0.1 s frames it reads 0.4 after
        // the fourth call, and the fifth opens the screen.
        if (clock > kWinDialogDelay) {
          openWinScreen();
          return true;
        }
        clock += deltaTime;
        return false;
      }));
}

void GameLogic::FadeBoards() {
  for (const auto& handle : boardArray) {
    Board* board = handle.get();
    if (board == nullptr) continue;
    for (engine::MeshRenderer* mesh : board->GetComponentsInChildren<engine::MeshRenderer>()) {
      engine::Material& material = mesh->material();
      // A mesh material with both properties fades only its tint, and one with neither is left as
      // it is. Particle materials below are tested in the opposite order.
      if (material.HasProperty(kTintColor)) {
        tween::DOFade(material, 0.0f, std::string(kTintColor), kMeshFadeTime);
      } else if (material.HasProperty(kColor)) {
        // A skeletal figure would redraw over the colour while it fades.
        if (auto* skeleton = mesh->GetComponent<engine::SkeletonAnimation>()) skeleton->SetEnabled(false);
        tween::DOFade(material, 0.0f, std::string(kColor), kMeshFadeTime);
      }
    }
    for (engine::SpriteRenderer* sprite : board->GetComponentsInChildren<engine::SpriteRenderer>()) {
      tween::DOFade(*sprite, 0.0f, kSpriteFadeTime);
    }
    for (engine::ParticleSystem* system : board->GetComponentsInChildren<engine::ParticleSystem>()) {
      for (engine::Renderer* renderer : system->GetComponentsInChildren<engine::Renderer>()) {
        // Particle renderers can carry several materials, so each is faded, unlike the single
        // material taken from a mesh.
        for (engine::Material* material : renderer->materials()) {
          if (material->HasProperty(kColor)) {
            tween::DOFade(*material, 0.0f, std::string(kColor), kMeshFadeTime);
          } else if (material->HasProperty(kTintColor)) {
            tween::DOFade(*material, 0.0f, std::string(kTintColor), kMeshFadeTime);
          }
        }
      }
    }
  }
}

void GameLogic::LoseAction() {
  if (isFinish) return;
  UserDataManager& records = UserDataManager::Instance();
  DebugUtils::Log(DebugType::Other, "Game Lose Level " + std::to_string(records.GetProgress()));
  // Only the first loss of the level gets here; a loss after continuing keeps the snapshot taken
  // then.
  if (continueNum == 0) {
    if (WithinLossGates()) AnalyticsEvents::SendEvent("failLevel", static_cast<float>(records.GetLevel()));
    // The ids start at index 1 while `target` starts at 0. With ids 4 and 7 at indexes 1 and 2,
    // target[0] receives targetList[4] and target[1] receives targetList[7].
    for (std::size_t k = 1; k < tarIDArray.size() && k - 1 < target.size(); ++k) {
      const auto slot = static_cast<std::size_t>(tarIDArray[k]);
      // An id beyond the list yields 0. A negative id does too, because the unsigned cast turns it
      // into a huge index.
      target[k - 1] = slot < levelData.targetList.size() ? levelData.targetList[slot] : 0;
    }
  }
  // After the snapshot, so every failure report of the level carries the same counts.
  StartAnalyticsIEnumerator(2);
  UserData& record = records.userData();
  // Sent once per record: the flag is set and saved right away, so later losses without lives do
  // not repeat the events.
  if (record.life <= 0 && !record.NoLifeLevelSend && WithinLossGates()) {
    const AnalyticsEvents::Attributes level = {{"NoLifeLevel", std::to_string(record.level)}};
    AnalyticsEvents::SendEvent("NoLifeLevel", level);
    AnalyticsEvents::SendEvent("NoLifeLevelCalculate", static_cast<float>(record.level));
    record.NoLifeLevelSend = true;
    records.TrackChange("NoLifeLevelSend");
    records.Save(true);
  }
  // Raised only after the first-loss test above has read it; from here on SettleAccounts also
  // leaves stepCount alone.
  ++continueNum;
  if (DialogOpener* dialogs = DialogOpener::Instance()) {
    dialogs->ShowDialog(DialogType::GameLoseDlg, {}, DialogType::None);
  }
}

}  // namespace game
