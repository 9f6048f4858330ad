// The level's heads-up display.
#include "levelui/GameSceneUIManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/ActionUpdate.h"
#include "core/GlobalVariables.h"
#include "core/MessageDispatcher.h"
#include "core/PlayGameData.h"
#include "core/UpdateManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "level/BoardSimulator.h"
#include "level/GameLogic.h"
#include "rules/SkillManager.h"

namespace game {

namespace {

constexpr float kGainEffectTime = 0.8f;

engine::Vector3 PositionOr(const engine::Handle<engine::Transform>& point, engine::Vector3 fallback) {
  const engine::Transform* t = point.get();
  return t != nullptr ? t->position() : fallback;
}

}  // namespace

void GameSceneUIManager::Awake() {
  instance = this;
  // The board, its rules and the level flow reach the display through this.
  LevelDisplay::SetProvider([]() -> LevelDisplay* { return GameSceneUIManager::Instance(); });
  GameScreen::SetProvider([]() -> GameScreen* { return GameSceneUIManager::Instance(); });
}

void GameSceneUIManager::TearDownScreen() { engine::Object::Destroy(&gameObject()); }

void GameSceneUIManager::Start() {
  if (engine::GameObject* effect = ShuShowEff.get()) effect->SetActive(false);
  if (engine::GameObject* skip = TapToSkip.get()) skip->SetActive(false);
  MessageDispatcher::Instance().RegisterMessageHandler(
      MessageDispatcherType::AddSkillPower, MessageHandler(this, &GameSceneUIManager::AddSkillPower));
}

void GameSceneUIManager::OnDestroy() {
  MessageDispatcher::Instance().UnRegisterMessageHandler(
      MessageDispatcherType::AddSkillPower, MessageHandler(this, &GameSceneUIManager::AddSkillPower));
}

// The target row is not drawn yet, so there is no count to show.
void GameSceneUIManager::UpdateTargetNum() {}

// Until the coin counter exists the display's own position stands for it.
engine::Vector3 GameSceneUIManager::GetGoldEndPos() const { return transform().position(); }

void GameSceneUIManager::SetMoveText(int32_t move) {
  if (engine::Text* text = moveText.get()) text->SetText(std::to_string(std::max(0, move)));
}

// Until the target icons exist the display's own position stands for each of them.
engine::Vector3 GameSceneUIManager::GetCollectEndPos(int32_t) const { return transform().position(); }

engine::Vector3 GameSceneUIManager::GetSkillCollectEndPos() const {
  return PositionOr(BookCollectPos, transform().position());
}

void GameSceneUIManager::ActiveCoinAndBookGrid(bool active) {
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) return;
  const GameLogic* logic = GameLogic::Instance();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  if (logic != nullptr) {
    UpdateCoinNumInGameScene(logic->levelData.hard != 0 ? tuning.hardCoinNum : tuning.normalCoinNum);
  }
  if (engine::GameObject* grid = GoldGrid.get()) grid->SetActive(active);
}

void GameSceneUIManager::UpdateCoinNumInGameScene(int32_t num) { collectGoldNum += num; }

void GameSceneUIManager::SetisCanSkipFinish(bool value) {
  _isCanSkipFinish = value;
  if (engine::GameObject* skip = TapToSkip.get()) skip->SetActive(value);
}

void GameSceneUIManager::AddSkillPower(MessageDispatcherType, const std::any& arg) {
  const float* amount = std::any_cast<float>(&arg);
  if (amount == nullptr) return;
  powerValue += *amount;
  engine::GameObject* effect = ShuShowEff.get();
  const SkillManager* skills = SkillManager::Instance();
  UpdateManager* loop = UpdateManager::Instance();
  if (effect != nullptr && !effect->activeSelf() && (skills == nullptr || !skills->isSkilling) &&
      loop != nullptr) {
    effect->SetActive(true);
    float clock = 0.0f;
    loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
        [clock, shown = engine::Handle<engine::GameObject>(effect)](float deltaTime) mutable {
          if (clock > kGainEffectTime) {
            if (engine::GameObject* e = shown.get()) e->SetActive(false);
            return true;
          }
          clock += deltaTime;
          return false;
        }));
  }
  // A full gauge keeps what went past the top, so no charge is lost to the next gauge.
  if (powerValue >= 1.0f) {
    powerValue -= 1.0f;
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ActiveSkill);
  }
}

// The booster slots are not drawn yet: a use, good or not, only disarms the booster.
void GameSceneUIManager::DropUsed(DropType /*type*/, bool /*isSuccessful*/) {
  if (GameLogic* logic = GameLogic::Instance()) logic->SetdropType(DropType::None);
}

void GameSceneUIManager::RegisterSimulatorDisplay() {
  BoardSimulator::DisplayMaker() = [] {
    engine::GameObject::Create("GameSceneUIManager").AddComponent<GameSceneUIManager>();
  };
}

namespace {

// boardsim and the benches build a level without the game scene; this is the display they make.
// (The tools also call it: nothing else of theirs pulls this file into their link.)
const bool kSimulatorDisplay = [] {
  GameSceneUIManager::RegisterSimulatorDisplay();
  return true;
}();

}  // namespace

}  // namespace game
