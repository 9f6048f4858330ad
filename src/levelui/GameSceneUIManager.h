// The level's heads-up display: level number, moves left, one counter per target, the coin
// counter of the bonus phase, the skill gauge, the praise figure and the tap-to-skip of the
// bonus phase; it also sizes the game camera to the screen.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/types/DropType.h"
#include "core/hooks/GameScreen.h"
#include "core/events/MessageDispatcherType.h"
#include "core/events/MessageHandler.h"
#include "engine/animation/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "rules/LevelDisplay.h"
#include "tween/Sequence.h"

namespace game {

// AnimBook, moveText, SkillRoot and the bomb flights' start points are LevelDisplay's.
class GameSceneUIManager : public engine::Component, public LevelDisplay, public GameScreen, public SingletonComponent<GameSceneUIManager> {
 public:
  // Target counter and coin counter templates.
  static constexpr std::string_view kTargetPrefabPath = "Prefabs/GameScene/Image";
  static constexpr std::string_view kGoldPrefabPath = "Prefabs/GameScene/Gold";
  // The camera shows 3.8 units up to a display this tall, and one more unit per sssss above.
  static constexpr float kBaseCameraSize = 3.8f;
  static constexpr float kBaseDisplayHeight = 720.0f;
  static constexpr float kLayoutWidth = 1080.0f;
  static constexpr float kPraiseTime = 1.5f;
  static constexpr float kSidePanelSlide = 300.0f;
  static constexpr float kWideScreenShift = 30.0f;

  // The game scene's display; null in the other scenes.
  static GameSceneUIManager* Instance() { return Current(); }
  // The camera size for a display rectangle of that height.
  static float CameraSize(float displayHeight, int32_t unitsPerCameraUnit = 195);

  void SetLevelText(int32_t level) override;
  void ShowLevelText(bool shown) override;
  // Shows the moves left, never below 0.
  void SetMoveText(int32_t move) override;
  // The three in-level booster slots (spoon, hammer, glove): lock, stock, free use and buy mark.
  void ShowItem() override;
  void DealBuyBtn(int32_t number, int32_t j);
  // The slots' toggles: on arms the slot's booster, off disarms.
  void ToggleOneSeleted(bool isOn);
  void ToggleTwoSeleted(bool isOn);
  void ToggleThreeSeleted(bool isOn);
  // Input on or off: every slot follows it (not while the guide runs) and an armed booster is
  // disarmed.
  void EnableOrDeEnablePlayerControll(MessageDispatcherType iMessageType, const BusMessage& arg);
  // The guide keeps only slot k usable; -1 lifts that.
  void DropGuide(MessageDispatcherType iMessageType, const BusMessage& arg);
  void PurchaseSuccess(MessageDispatcherType iMessageType, const BusMessage& arg);
  void FirstBuyBtnClick() { ShowBuyItemDlg(DropType::Spoon); }
  void SecondBuyBtnClick() { ShowBuyItemDlg(DropType::Hammer); }
  void ThirdBuyBtnClick() { ShowBuyItemDlg(DropType::Glove); }
  void ShowBuyItemDlg(DropType kind);
  void FirstLockImageClick() { LockButtonClick(0); }
  void SecondLockImageClick() { LockButtonClick(1); }
  void ThirdLockImageClick() { LockButtonClick(2); }
  // Shows the tip of locked slot j for 2.5 s of game time, hiding the others.
  void LockButtonClick(int32_t j);

  // Builds one counter per target of tarArray (entry 0 unread) under Grid_.
  void InitTargetInfo(const std::vector<int32_t>& tarArray) override;
  // Shows every target's count: a drop bounces the icon, a count reaching 0 shows the tick
  // with "collected_tick". True when every target is done.
  bool UpdateTargetNum() override;
  // World position of the coin counter, or where it stood at start once it is gone.
  engine::Vector3 GetGoldEndPos() const override;
  // World position of target counter `index` (positions as in GameLogic::tarIDArray).
  engine::Vector3 GetCollectEndPos(int32_t index) const override;
  // World position of BookCollectPos, where skill power flies to.
  engine::Vector3 GetSkillCollectEndPos() const override;
  // From targets to coins at the start of the bonus phase; nothing in a tournament.
  void ActiveCoinAndBookGrid(bool active) override;
  // Coins counted during the bonus phase.
  void UpdateCoinNumInGameScene(int32_t num) override;
  int32_t GetCollectGoldNum() const { return collectGoldNum; }
  // Scrolls this level gives.
  int32_t GetCollectBookNum() const;
  // Copies (made from `prefab`, without a parent) of the target counters still short, with
  // their pictures and counts; empty when the level has no targets.
  std::vector<engine::GameObject*> GetTargetGameObject(const std::string& prefab) const;

  // The tap-to-skip prompt of the bonus phase is shown (fading in) exactly while this is true.
  bool isCanSkipFinish() const { return _isCanSkipFinish; }
  void SetisCanSkipFinish(bool value) override;

  // Gauge set-up from the level's skill weights, and gain; both also on the bus.
  void InitSkillPanel(MessageDispatcherType iMessageType, const BusMessage& arg);
  void AddSkillPower(MessageDispatcherType iMessageType, const BusMessage& arg);
  // Praise figure for a praise key (51 to 54).
  void ActivePingYu(MessageDispatcherType iMessageType, const BusMessage& arg);
  // The level is over: input off, the side panels slide away.
  void GameEnd(MessageDispatcherType iMessageType, const BusMessage& arg);

  // A booster touch of the level controller: a good one takes one from the stock (or the
  // level's free use) and reports it; either way the slots disarm.
  void DropUsed(DropType type, bool isSuccessful) override;
  // Opens or closes the in-level settings panel.
  void BtnSettingClicked();
  // The back key with no dialog open: closes the settings panel when it is open, else asks
  // whether to leave the level (nothing once the level is won or lost).
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg);
  void MaskGameUI();
  void CancelMaskGameUI();
  void ShowUI();

  void TearDownScreen() override;
  engine::Transform& DisplayTransform() override { return transform(); }
  const engine::Transform& DisplayTransform() const override { return transform(); }
  engine::Vector3 WorldPositionOf(const engine::Transform& point) const override;

  engine::Handle<engine::Text> levelText;
  engine::Handle<engine::Image> tournamentModeImage;
  std::string tarPrefab;
  engine::Handle<engine::GameObject> settingPanel;
  engine::Handle<engine::GameObject> btnSetting;
  engine::Handle<engine::Transform> Grid_;
  engine::Handle<engine::GameObject> GoldGrid;
  // Per target slot, index 1..n; index 0 stays empty.
  std::vector<engine::Handle<engine::Image>> targetImageArray;
  std::vector<engine::Handle<engine::Text>> targetTextArray;
  std::vector<engine::Handle<engine::GameObject>> targetGouArray;
  engine::Handle<engine::GameObject> TapToSkip;
  engine::Handle<engine::GameObject> Mask;
  engine::Handle<engine::GameObject> GoldNum;
  float GoldNumV3_x = 0.0f;
  float GoldNumV3_y = 0.0f;
  float GoldNumV3_z = 0.0f;
  engine::Handle<engine::Text> GoldText;
  engine::Handle<engine::RectTransform> Left;
  engine::Handle<engine::RectTransform> Right;
  engine::Handle<engine::GameObject> ShuShowEff;
  engine::Handle<engine::Transform> BookCollectPos;
  engine::Handle<engine::Image> PowerImage;
  engine::Handle<engine::Slider> PowerCircle;
  engine::Handle<engine::Image> ButtonTip;
  engine::Handle<engine::Image> Button2Tip;
  engine::Handle<engine::Image> BombTip;
  engine::Handle<engine::Text> ElementNum;
  engine::Handle<engine::Image> PingYu;
  // Per booster slot (0 spoon, 1 hammer, 2 glove).
  std::vector<engine::Handle<engine::Image>> itemUnlockImageArray;
  std::vector<engine::Handle<engine::Image>> itemNumImageArray;
  std::vector<engine::Handle<engine::Text>> itemNumTextArray;
  std::vector<engine::Handle<engine::GameObject>> itemBuyImageArray;
  std::vector<engine::Handle<engine::GameObject>> ParticalArray;
  std::vector<engine::Handle<engine::Text>> lockTextArray;
  std::vector<engine::Handle<engine::Toggle>> itemToggleArray;
  std::vector<engine::Handle<engine::GameObject>> FreeArray;
  engine::Handle<engine::Selectable> BtnSet;
  int32_t sssss = 195;
  float matchRate = 1.0f;
  // Gauge target value; persists for the level.
  float powerValue = 0.0f;
  int32_t collectGoldNum = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:

  // Runs `done` once more than `seconds` of game-scene time have passed.
  void AfterGameTime(float seconds, std::function<void()> done);
  void SkipBonus();
  void FitCamera();
  // Tweens a side panel's x to `x`; it lands there even when the tween is stopped early.
  static void SlideOut(engine::Transform& panel, float x);
  void LoadTournamentBadge();

  void SetSlotArmed(int32_t j, bool on);
  void HideTip(int32_t j);

  bool _isCanSkipFinish = false;
  // Counts the shows of a lock tip, so an older tip timer leaves a newer tip alone.
  int32_t lockTipShows_ = 0;
  bool registered_ = false;
  // The counts the counters show, per slot.
  std::vector<int32_t> shownCounts_;
  // The bounce of each counter's icon, kept for replaying.
  std::vector<std::shared_ptr<tween::Sequence>> bounce_;
};

}  // namespace game
