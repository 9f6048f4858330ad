// The win screen: the coins and scrolls of the win, flown piece by piece into the player's
// totals on a tap, then the way back to the castle; the life line; in a tournament the result.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tween/Sequence.h"

namespace game {

class GameWinDlg : public BaseDialog, public SingletonComponent<GameWinDlg> {
 public:
  static constexpr int32_t kCoinPool = 50000010;
  static constexpr int32_t kScrollPool = 50000011;
  static constexpr float kCoinInterval = 0.06f;
  static constexpr float kScrollInterval = 0.7f;
  static constexpr float kCollectAfter = 1.0f;
  static constexpr float kFireBallAfter = 1.5f;

  static GameWinDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  engine::Handle<engine::Text> scrollNumText;
  engine::Handle<engine::Text> coinNumText;
  engine::Handle<engine::Transform> coinEndPos;
  engine::Handle<engine::Transform> scrollEndPos;
  engine::Handle<engine::Transform> coinStartPos;
  engine::Handle<engine::Transform> scrollStartPos;
  engine::Handle<engine::Transform> coinMidPoint;
  engine::Handle<engine::Transform> scrollMidPoint;
  engine::Handle<engine::Text> coinNumTipText;
  engine::Handle<engine::Text> scrollNumTipText;
  engine::Handle<engine::GameObject> btnParent;
  engine::Handle<engine::Transform> GoldIcon;
  engine::Handle<engine::Transform> ScrollIcn;
  engine::Handle<engine::Text> LiftNum;
  engine::Handle<engine::GameObject> UnLimited;
  engine::Handle<engine::Text> LifeTime;
  bool isCanCollect = false;
  engine::Handle<engine::GameObject> scroll;
  std::vector<engine::Handle<engine::GameObject>> scrollFly;
  engine::Handle<engine::GameObject> FireBall;
  engine::Handle<engine::CanvasGroup> DoubleReward;
  engine::Handle<engine::GameObject> Cat;
  engine::Handle<engine::Text> CatText;
  engine::Handle<engine::Text> tournamentScoreText;
  engine::Handle<engine::GameObject> tournamentTipObject;
  engine::Handle<engine::GameObject> tournamentLoseTipObject;
  engine::Handle<engine::GameObject> disableOnTournamentLoseObject;
  engine::Handle<engine::Image> tournamentResultReaction;
  int32_t getCoinNum = 0;
  int32_t getScrollNum = 0;

  using BaseDialog::Show;
  void Show(const std::any& obj) override;
  // The tap: the coins and scrolls fly, then the way back to the castle.
  void StartCollect();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  // This build has no reward videos: the offer is never shown and this does nothing.
  // Only with a reward video loaded, which the ad facade never has.
  void ClickDoubleReward();
  // The reward of a watched video: the coins of the win doubled.
  void WatchVideoFinish();
  // Back to the castle behind the curtain.
  void BtnCloseClicked();
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void UpdateLifeLine();
  void StartCoinStep();
  void StartScrollStep();
  void Bounce(const std::shared_ptr<tween::Sequence>& bounce);
  void ShowTournamentResult(bool lost);

  std::shared_ptr<tween::Sequence> goldBounce_;
  std::shared_ptr<tween::Sequence> scrollBounce_;
  bool closing_ = false;
};

}  // namespace game
