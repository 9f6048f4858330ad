// The level's heads-up display: so far what the board, the rules and the level end ask of it
// (LevelDisplay) and the skill gauge.
#pragma once

#include <any>
#include <cstdint>

#include "core/DropType.h"
#include "core/GameScreen.h"
#include "core/MessageDispatcherType.h"
#include "core/MessageHandler.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/ui/Text.h"
#include "rules/LevelDisplay.h"

namespace game {

// AnimBook, moveText, SkillRoot and the bomb flights' start points are LevelDisplay's.
class GameSceneUIManager : public engine::Component, public LevelDisplay, public GameScreen {
 public:
  // The game scene's display; null in the other scenes.
  static GameSceneUIManager* Instance() { return instance.get(); }
  // Makes this the display boardsim and the benches build beside a level.
  static void RegisterSimulatorDisplay();

  // Shows every target's count.
  void UpdateTargetNum() override;
  // World position of the coin counter's target.
  engine::Vector3 GetGoldEndPos() const override;
  // Shows the moves left, never below 0.
  void SetMoveText(int32_t move) override;
  // World position of the target icon at `index` (positions as in GameLogic::tarIDArray).
  engine::Vector3 GetCollectEndPos(int32_t index) const override;
  // World position of BookCollectPos, where skill power flies to.
  engine::Vector3 GetSkillCollectEndPos() const override;
  // From targets to coins at the start of the bonus phase; nothing in a tournament.
  void ActiveCoinAndBookGrid(bool active) override;
  // Coins counted during the bonus phase.
  void UpdateCoinNumInGameScene(int32_t num) override;
  int32_t GetCollectGoldNum() const { return collectGoldNum; }

  // The tap-to-skip prompt of the bonus phase is shown exactly while this is true.
  bool isCanSkipFinish() const { return _isCanSkipFinish; }
  void SetisCanSkipFinish(bool value) override;

  // Gauge gain, on the bus: a full gauge keeps its overshoot and asks for the skill.
  void AddSkillPower(MessageDispatcherType iMessageType, const std::any& arg);

  // A booster touch of the level controller: the booster is disarmed.
  void DropUsed(DropType type, bool isSuccessful) override;

  void TearDownScreen() override;
  engine::Transform& DisplayTransform() override { return transform(); }
  const engine::Transform& DisplayTransform() const override { return transform(); }

  engine::Handle<engine::GameObject> GoldGrid;
  engine::Handle<engine::GameObject> TapToSkip;
  engine::Handle<engine::GameObject> ShuShowEff;
  engine::Handle<engine::Transform> BookCollectPos;
  // Gauge target value; persists for the level.
  float powerValue = 0.0f;
  int32_t collectGoldNum = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<GameSceneUIManager> instance;

  bool _isCanSkipFinish = false;
};

}  // namespace game
