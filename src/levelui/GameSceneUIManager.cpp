// The level's heads-up display.
#include "levelui/GameSceneUIManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/render/Screen.h"
#include "engine/loop/Time.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/GameLogic/GameLogic.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "levelui/AddMovesConfig.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/SkillManager.h"
#include "tween/Sequence.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

// Seconds of game loop time, counted by AfterGameTime, that the gain effect stays visible.
constexpr float kGainEffectTime = 0.8f;
// Serves as both length and delay: the coin grid waits this long before fading in, so it starts to
// appear just as the fade-out of the target counters ends.
constexpr float kFadeTime = 0.5f;
// Ids of the two targets whose counts InitTargetInfo takes from GameLogic and writes back into the
// level data.
constexpr int kCloudTarget = 11;
constexpr int kGrassTarget = 8;

// The gauge picture of the first colour that charges it.
constexpr const char* kGaugePictures[] = {
    "Textures/GameScene/lvtiao",     "Textures/GameScene/baitiao",  "Textures/GameScene/lantiao",
    "Textures/GameScene/chengtiao",  "Textures/GameScene/hongtiao", "Textures/GameScene/huangtiao",
    "Textures/GameScene/zitiao",
};

// An interface point in the world the board flies in: through the main camera.
engine::Vector3 WorldOf(const engine::Transform& t) {
  // A plain transform's x and y are read as screen coordinates as they stand; a rectangle gives
  // its screen centre instead.
  engine::Vector2 screen{t.position().x, t.position().y};
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&t)) {
    screen = engine::RectTransformUtility::ScreenCenter(*rect);
  }
  const engine::Camera* camera = engine::Camera::main();
  // With no main camera the screen coordinates are returned unconverted, so callers still get a
  // point, but not one in board units.
  if (camera == nullptr) return {screen.x, screen.y, 0.0f};
  engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  // The board lies at z 0, so the depth that comes out of the camera conversion is dropped.
  world.z = 0.0f;
  return world;
}

// Changes only the alpha of its copy, so a later fade to 1 brings back the same tint.
engine::Color Transparent(engine::Color c) {
  c.a = 0.0f;
  return c;
}

// A key that is missing from the table and a key stored without a picture give the same empty
// result.
std::optional<engine::SpriteRef> PictureOf(const std::map<int32_t, std::optional<engine::SpriteRef>>& table,
                                           int32_t key) {
  const auto found = table.find(key);
  return found != table.end() ? found->second : std::nullopt;
}

// Searches inactive objects too, so a part that the prefab keeps hidden is still found. The result
// is null when there is none.
template <class T>
T* FirstBelow(engine::GameObject& root) {
  return root.GetComponentInChildren<T>(engine::Inactive::Include);
}

}  // namespace

float GameSceneUIManager::CameraSize(float displayHeight, int32_t unitsPerCameraUnit) {
  if (displayHeight <= kBaseDisplayHeight || unitsPerCameraUnit <= 0) return kBaseCameraSize;
  return (displayHeight - kBaseDisplayHeight) / static_cast<float>(unitsPerCameraUnit) + kBaseCameraSize;
}

// The instance is claimed before the two providers are set, because both of them look it up. They
// capture no pointer and ask Instance() on each call, so they follow whichever display is current.
void GameSceneUIManager::Awake() {
  AddMovesConfig::Load();
  ClaimInstance();
  // The board, its rules and the level flow reach the display through this.
  LevelDisplay::SetProvider([]() -> LevelDisplay* { return GameSceneUIManager::Instance(); });
  GameScreen::SetProvider([]() -> GameScreen* { return GameSceneUIManager::Instance(); });
  // A path that is already set wins; the built-in one only fills an empty field.
  if (tarPrefab.empty()) tarPrefab = std::string(kTargetPrefabPath);
}

void GameSceneUIManager::TearDownScreen() { engine::Object::Destroy(&gameObject()); }

void GameSceneUIManager::Start() {
  // The effect has to start hidden, since AddSkillPower shows it only when it finds it inactive.
  if (engine::GameObject* effect = ShuShowEff.get()) effect->SetActive(false);
  if (engine::GameObject* skip = TapToSkip.get()) skip->SetActive(false);

  // Height is tested first so that the ratio is never taken over zero. On a wide screen the left
  // parts move 30 units to the right and the right parts 30 to the left, both towards the middle.
  if (engine::Screen::height() > 0 && engine::Screen::width() / engine::Screen::height() > 1) {
    const auto shift = [](engine::Transform* t, float dx) {
      if (t != nullptr) t->SetLocalPosition(t->localPosition() + engine::Vector3(dx, 0, 0));
    };
    shift(Left.get(), kWideScreenShift);
    shift(SkillRoot ? &SkillRoot->transform() : nullptr, kWideScreenShift);
    shift(Right.get(), -kWideScreenShift);
    shift(settingPanel ? &settingPanel->transform() : nullptr, -kWideScreenShift);
    shift(btnSetting ? &btnSetting->transform() : nullptr, -kWideScreenShift);
  }
  // Must come before the WorldOf calls below: they convert through the main camera, and its size
  // is set here. Coin positions taken earlier would belong to the old size.
  FitCamera();

  // Outside a tournament, a player whose tutorial progress is 2 or less can't press the settings
  // button. Start only switches it off; it has no branch that switches it on again.
  if (GlobalVariables::CurrentGameMode != GameMode::Tournament &&
      UserDataManager::Instance().userData().tutorialProgress <= 2) {
    if (engine::GameObject* setting = btnSetting.get()) {
      if (auto* button = setting->GetComponent<engine::Button>()) button->SetInteractable(false);
    }
  }

  // Without a coin counter the coins fly to the display itself.
  const engine::Vector3 own = WorldOf(transform());
  // Stored first as the default; the position of the coin counter replaces it below once that
  // counter has been created.
  GoldNumV3_x = own.x;
  GoldNumV3_y = own.y;
  GoldNumV3_z = own.z;
  if (engine::GameObject* grid = GoldGrid.get()) {
    if (engine::GameObject* gold = engine::Prefabs::Instantiate(kGoldPrefabPath, &grid->transform())) {
      gold->transform().SetLocalPosition({0, 0, 0});
      GoldNum = gold;
      // Measured after the counter is centred in its grid. GetGoldEndPos returns these stored
      // values when the counter no longer exists.
      const engine::Vector3 at = WorldOf(gold->transform());
      GoldNumV3_x = at.x;
      GoldNumV3_y = at.y;
      GoldNumV3_z = at.z;
      GoldText = FirstBelow<engine::Text>(*gold);
      // Shows the running total rather than a fixed 0, so coins added before Start appear as well.
      if (engine::Text* text = GoldText.get()) text->SetText(std::to_string(collectGoldNum));
    }
  }

  // This list and the one in OnDestroy must stay in step: a message registered here but not
  // removed there would leave the bus holding a handler to a destroyed display.
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.RegisterMessageHandler(MessageDispatcherType::GameEnd, MessageHandler(this, &GameSceneUIManager::GameEnd));
  bus.RegisterMessageHandler(MessageDispatcherType::AddSkillPower,
                             MessageHandler(this, &GameSceneUIManager::AddSkillPower));
  bus.RegisterMessageHandler(MessageDispatcherType::InitSkillPanel,
                             MessageHandler(this, &GameSceneUIManager::InitSkillPanel));
  bus.RegisterMessageHandler(MessageDispatcherType::PingYu, MessageHandler(this, &GameSceneUIManager::ActivePingYu));
  bus.RegisterMessageHandler(MessageDispatcherType::PlayerCanPlay,
                             MessageHandler(this, &GameSceneUIManager::EnableOrDeEnablePlayerControll));
  bus.RegisterMessageHandler(MessageDispatcherType::DropGuide, MessageHandler(this, &GameSceneUIManager::DropGuide));
  bus.RegisterMessageHandler(MessageDispatcherType::ProcessPurchaseSuccess,
                             MessageHandler(this, &GameSceneUIManager::PurchaseSuccess));
  bus.RegisterMessageHandler(MessageDispatcherType::PressEsc, MessageHandler(this, &GameSceneUIManager::PressEsc));
  // Set only after all registrations, and it tells OnDestroy that there is something to undo.
  registered_ = true;
  LoadTournamentBadge();
}

void GameSceneUIManager::OnDestroy() {
  // A display destroyed before its Start has registered nothing, so there is nothing to remove.
  // Clearing the flag at the end also makes a second call harmless.
  if (!registered_) return;
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.UnRegisterMessageHandler(MessageDispatcherType::GameEnd, MessageHandler(this, &GameSceneUIManager::GameEnd));
  bus.UnRegisterMessageHandler(MessageDispatcherType::AddSkillPower,
                               MessageHandler(this, &GameSceneUIManager::AddSkillPower));
  bus.UnRegisterMessageHandler(MessageDispatcherType::InitSkillPanel,
                               MessageHandler(this, &GameSceneUIManager::InitSkillPanel));
  bus.UnRegisterMessageHandler(MessageDispatcherType::PingYu, MessageHandler(this, &GameSceneUIManager::ActivePingYu));
  bus.UnRegisterMessageHandler(MessageDispatcherType::PlayerCanPlay,
                               MessageHandler(this, &GameSceneUIManager::EnableOrDeEnablePlayerControll));
  bus.UnRegisterMessageHandler(MessageDispatcherType::DropGuide, MessageHandler(this, &GameSceneUIManager::DropGuide));
  bus.UnRegisterMessageHandler(MessageDispatcherType::ProcessPurchaseSuccess,
                               MessageHandler(this, &GameSceneUIManager::PurchaseSuccess));
  bus.UnRegisterMessageHandler(MessageDispatcherType::PressEsc, MessageHandler(this, &GameSceneUIManager::PressEsc));
  registered_ = false;
}

void GameSceneUIManager::FitCamera() {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform());
  // The camera rule counts the display's height in units of a 720 wide layout; ours is laid
  // out 1080 wide.
  const float height = (rect != nullptr ? rect->rect().height : static_cast<float>(engine::Screen::height())) *
                       kBaseDisplayHeight / kLayoutWidth;
  // The height has been scaled by 720 / 1080 at this point. A rectangle 1080 high becomes 720 and
  // keeps size 3.8; one 1620 high becomes 1080 and gives 360 / 195 + 3.8, about 5.65.
  const float size = CameraSize(height, sssss);
  // How much larger the view is than the base one: 1 at size 3.8, about 1.49 at size 5.65.
  matchRate = size / kBaseCameraSize;
  if (engine::Camera* camera = engine::Camera::main()) camera->SetOrthographicSize(size);
}

// No tournament configuration is read yet, so there is no badge address to load.
void GameSceneUIManager::LoadTournamentBadge() {}

void GameSceneUIManager::Update() {
  const UpdateManager* loop = UpdateManager::Instance();
  // Only a loop that exists and is paused freezes the gauge; without a loop it keeps moving.
  if (loop == nullptr || !loop->isPause) {
    if (engine::Slider* gauge = PowerCircle.get()) {
      // The share of the remaining distance covered in this frame. The clamp keeps a long frame
      // from carrying the gauge past its target.
      const float step = std::clamp(engine::Time::deltaTime() * PlayGameData::Instance().gameConfig.powerValueSpeed,
                                    0.0f, 1.0f);
      // Eases towards powerValue instead of jumping: from 0.2 towards 0.6 with a step of 0.5 the
      // gauge shows 0.4. After a full charge powerValue falls, and the gauge glides back down in
      // the same way.
      gauge->SetValue(gauge->value() + (powerValue - gauge->value()) * step);
    }
  }
  // Runs outside the pause check, so the badge follows the game mode in a paused game too.
  if (engine::Image* badge = tournamentModeImage.get()) {
    badge->gameObject().SetActive(GlobalVariables::CurrentGameMode == GameMode::Tournament);
  }
}

void GameSceneUIManager::LateUpdate() {
  // The flag is the gate: a press ends the bonus phase only between SetisCanSkipFinish(true) and
  // the next call with false.
  if (_isCanSkipFinish && engine::Input::GetMouseButtonDown(0)) SkipBonus();
}

void GameSceneUIManager::SkipBonus() {
  if (UpdateManager* loop = UpdateManager::Instance()) loop->PauseGame();
  if (GlobalVariables::CurrentGameMode != GameMode::Tournament) {
    const GameLogic* logic = GameLogic::Instance();
    // The total the player should own: the coins at level start plus those collected here. Without
    // GameLogic the starting part counts as 0.
    const int32_t earned = (logic != nullptr ? logic->initCoinsNum : 0) + collectGoldNum;
    UserDataManager& record = UserDataManager::Instance();
    // Raises the record to the total and never lowers it, so coins that were already booked are
    // not added twice. With 100 at the start and 30 collected, a record of 110 becomes 130, while
    // one of 140 stays.
    if (record.GetCoin() < earned) record.SetCoin(earned);
  }
  // One skip per bonus phase.
  SetisCanSkipFinish(false);
  // This display listens to the same message, so its own GameEnd handler switches input off and
  // slides the panels out.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::GameEnd);
}

void GameSceneUIManager::SetLevelText(int32_t level) {
  if (engine::Text* text = levelText.get()) text->SetText("Lv." + std::to_string(level));
}

void GameSceneUIManager::ShowLevelText(bool shown) {
  if (engine::Text* text = levelText.get()) text->gameObject().SetActive(shown);
}

void GameSceneUIManager::SetMoveText(int32_t move) {
  if (engine::Text* text = moveText.get()) text->SetText(std::to_string(std::max(0, move)));
}

// The arrays here are parallel and share the index of tarArray, with index 0 unused. For {0, 5,
// 11} they get four slots, of which 1 and 2 are filled. They are reset before the early returns,
// so a level without targets doesn't keep counters from an earlier call.
void GameSceneUIManager::InitTargetInfo(const std::vector<int32_t>& tarArray) {
  const std::size_t slots = tarArray.size() + 1;
  targetImageArray.assign(slots, {});
  targetTextArray.assign(slots, {});
  targetGouArray.assign(slots, {});
  shownCounts_.assign(slots, 0);
  bounce_.assign(slots, nullptr);
  if (tarArray.size() < 2) return;
  GameLogic* logic = GameLogic::Instance();
  engine::Transform* grid = Grid_.get();
  if (logic == nullptr || grid == nullptr) return;
  LevelData& level = logic->levelData;
  for (std::size_t i = 1; i < tarArray.size(); ++i) {
    const int32_t id = tarArray[i];
    // A negative id turns into a huge unsigned value and fails the range check below, so it is
    // skipped like an id past the end of the list.
    const auto slot = static_cast<std::size_t>(id);
    if (slot >= level.targetList.size()) continue;
    if (id == kCloudTarget || id == kGrassTarget) {
      const int32_t count = id == kCloudTarget ? logic->TotalNumBeCloud() : logic->totalNumBeGrass;
      // The computed total goes into the level data before the counter is built, because the text
      // and the shown count below are both read from there.
      level.targetList[slot] = count;
      if (slot < level.targetListByCollect.size()) level.targetListByCollect[slot] = count;
    }
    engine::GameObject* counter = engine::Prefabs::Instantiate(tarPrefab, grid);
    // The slot keeps its empty handles and null bounce; UpdateTargetNum checks for these, so a
    // target without a counter still counts towards completion.
    if (counter == nullptr) continue;
    counter->SetName("target_" + std::to_string(i));
    engine::Image* icon = FirstBelow<engine::Image>(*counter);
    engine::Text* text = FirstBelow<engine::Text>(*counter);
    engine::Transform* tick = counter->transform().Find("Gou");
    // Pictures are looked up one above the target id, so target 8 uses picture 9.
    if (icon != nullptr) icon->SetSprite(GetHaveElementAndCellTool::GetPicture(id + 1));
    if (text != nullptr) text->SetText(std::to_string(level.targetList[slot]));
    if (tick != nullptr) tick->gameObject().SetActive(false);
    targetImageArray[i] = icon;
    targetTextArray[i] = text;
    targetGouArray[i] = tick != nullptr ? &tick->gameObject() : nullptr;
    // Starting from the real count keeps the first UpdateTargetNum from taking it for a change and
    // playing the bounce.
    shownCounts_[i] = level.targetList[slot];
    if (icon != nullptr) {
      auto bounce = tween::MakeSequence();
      bounce->Append(tween::DOScale(icon->transform(), {1, 1, 1}, 0.3f));
      bounce->Append(tween::DOScale(icon->transform(), {0.76f, 0.76f, 0.76f}, 0.4f));
      // Auto-kill is off so that the sequence survives its end and can be restarted for each drop.
      // It is paused at once, or the icon would bounce as soon as it is built.
      bounce->SetAutoKill(tween::AutoKill::Off);
      bounce->Pause();
      bounce_[i] = bounce;
    }
  }
}

// Works from the live counts in GameLogic, not from the counters on screen. The caller receives
// unparented objects and has to place them and dispose of them.
std::vector<engine::GameObject*> GameSceneUIManager::GetTargetGameObject(const std::string& prefab) const {
  std::vector<engine::GameObject*> copies;
  const GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr) return copies;
  const std::vector<int32_t>& slots = logic->tarIDArray;
  for (std::size_t i = 1; i < slots.size(); ++i) {
    const auto slot = static_cast<std::size_t>(slots[i]);
    const int32_t left = slot < logic->levelData.targetList.size() ? logic->levelData.targetList[slot] : 0;
    // Finished targets, and ids outside the list, which count as 0, get no copy.
    if (left <= 0) continue;
    engine::GameObject* copy = engine::Prefabs::Instantiate(prefab);
    if (copy == nullptr) continue;
    // The number is the position in tarIDArray, so skipped targets leave gaps: with the second one
    // done, the names are target_1 and target_3.
    copy->SetName("target_" + std::to_string(i));
    if (engine::Image* icon = FirstBelow<engine::Image>(*copy)) icon->SetSprite(GetHaveElementAndCellTool::GetPicture(slots[i] + 1));
    if (engine::Text* text = FirstBelow<engine::Text>(*copy)) text->SetText(std::to_string(left));
    if (engine::Transform* tick = copy->transform().Find("Gou")) tick->gameObject().SetActive(false);
    copies.push_back(copy);
  }
  return copies;
}

bool GameSceneUIManager::UpdateTargetNum() {
  const GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr) return false;
  // Stays true when the loop has no target to visit, so a level without targets reports as done.
  bool allDone = true;
  // The arrays were given the same size in InitTargetInfo, so checking against one of them covers
  // the others.
  for (std::size_t i = 1; i < logic->tarIDArray.size() && i < targetTextArray.size(); ++i) {
    const auto slot = static_cast<std::size_t>(logic->tarIDArray[i]);
    const int32_t count = slot < logic->levelData.targetList.size() ? logic->levelData.targetList[slot] : 0;
    if (count > 0) allDone = false;
    engine::Text* text = targetTextArray[i].get();
    // Compares with the count shown last time. Going from 5 to 3 plays the bounce and the
    // particles once, however many were collected in between.
    if (count < shownCounts_[i]) {
      if (const auto& bounce = bounce_[i]) bounce->Restart();
      if (engine::Image* icon = targetImageArray[i].get()) {
        if (auto* sparks = icon->gameObject().GetComponentInChildren<engine::ParticleSystem>()) sparks->Play();
      }
    }
    // True only on the step from above 0 to 0 or less, so the tick and its sound don't repeat on
    // later calls for a finished target.
    if (count <= 0 && shownCounts_[i] > 0) {
      if (text != nullptr) text->gameObject().SetActive(false);
      if (engine::GameObject* tick = targetGouArray[i].get()) tick->SetActive(true);
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("collected_tick", false, 1.0f);
    }
    if (text != nullptr) text->SetText(std::to_string(std::max(0, count)));
    // Must come last, since both comparisons above need the previous value.
    shownCounts_[i] = count;
  }
  return allDone;
}

engine::Vector3 GameSceneUIManager::GetGoldEndPos() const {
  // Converted afresh on each call, so the result follows the counter if the layout or the camera
  // has changed.
  if (const engine::GameObject* gold = GoldNum.get()) return WorldOf(gold->transform());
  return {GoldNumV3_x, GoldNumV3_y, GoldNumV3_z};
}

engine::Vector3 GameSceneUIManager::GetCollectEndPos(int32_t index) const {
  const auto i = static_cast<std::size_t>(index);
  // Index 0, a negative or too large index, and a slot without an icon all lead to the display's
  // own position, so a flight has an end point in each case.
  if (index > 0 && i < targetImageArray.size()) {
    if (const engine::Image* icon = targetImageArray[i].get()) return WorldOf(icon->transform());
  }
  return WorldOf(transform());
}

engine::Vector3 GameSceneUIManager::WorldPositionOf(const engine::Transform& point) const { return WorldOf(point); }

engine::Vector3 GameSceneUIManager::GetSkillCollectEndPos() const {
  const engine::Transform* point = BookCollectPos.get();
  return WorldOf(point != nullptr ? *point : transform());
}

int32_t GameSceneUIManager::GetCollectBookNum() const {
  const GameLogic* logic = GameLogic::Instance();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  // Only hardness 2 gives the larger scroll number, whereas the coin reward already rises at
  // hardness 1. A level of hardness 1 therefore pays hard coins and normal scrolls.
  return logic != nullptr && logic->levelData.hard == 2 ? tuning.hardBookNum : tuning.normalBookNum;
}

void GameSceneUIManager::ActiveCoinAndBookGrid(bool active) {
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) return;
  const GameLogic* logic = GameLogic::Instance();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  if (logic != nullptr) {
    // Adds the level's coin reward to the running total, whatever `active` says. A second call in
    // the same level would add the reward again.
    UpdateCoinNumInGameScene(logic->levelData.hard != 0 ? tuning.hardCoinNum : tuning.normalCoinNum);
  }
  if (engine::Transform* grid = Grid_.get()) {
    for (engine::Image* image : grid->gameObject().GetComponentsInChildren<engine::Image>()) {
      tween::DOFade(*image, 0.0f, kFadeTime);
      image->SetEnabled(false);
    }
    for (engine::Text* text : grid->gameObject().GetComponentsInChildren<engine::Text>()) {
      tween::DOFade(*text, 0.0f, kFadeTime);
    }
  }
  if (engine::GameObject* grid = GoldGrid.get()) {
    for (engine::Image* image : grid->GetComponentsInChildren<engine::Image>()) {
      // Made transparent before the delayed tween starts, or the coins would stand at full
      // strength for the first half second. They begin to appear at 0.5 s and are complete at 1 s.
      image->SetColor(Transparent(image->color()));
      tween::DOFade(*image, 1.0f, kFadeTime)->SetDelay(kFadeTime);
    }
    for (engine::Text* text : grid->GetComponentsInChildren<engine::Text>()) {
      text->SetColor(Transparent(text->color()));
      tween::DOFade(*text, 1.0f, kFadeTime)->SetDelay(kFadeTime);
    }
    grid->SetActive(active);
  }
}

void GameSceneUIManager::UpdateCoinNumInGameScene(int32_t num) {
  // Takes an increment, not a new total: 20 collected and a call with 5 show 25. SkipBonus uses
  // the same sum for the player's record.
  collectGoldNum += num;
  if (engine::Text* text = GoldText.get()) text->SetText(std::to_string(collectGoldNum));
}

void GameSceneUIManager::SetisCanSkipFinish(bool value) {
  // Stored before the prompt is looked up, so a tap can skip even in a scene that has no prompt
  // object.
  _isCanSkipFinish = value;
  engine::GameObject* skip = TapToSkip.get();
  if (skip == nullptr) return;
  skip->SetActive(value);
  if (!value) return;
  if (auto* image = skip->GetComponentInChildren<engine::Image>()) {
    image->SetColor(Transparent(image->color()));
    tween::DOFade(*image, 1.0f, kFadeTime);
  }
}

void GameSceneUIManager::AfterGameTime(float seconds, std::function<void()> done) {
  UpdateManager* loop = UpdateManager::Instance();
  // Without a loop the callback is dropped, not run at once, so whatever it was meant to hide
  // stays visible.
  if (loop == nullptr) return;
  float clock = 0.0f;
  // The lambda is mutable because it carries its own clock from tick to tick; each call of
  // AfterGameTime has a separate one.
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>([clock, seconds, done = std::move(done)](float deltaTime) mutable {
    // Tested before the tick's time is added, so the callback comes one tick after the limit is
    // passed. With 0.8 s and ticks of 0.5 s the clock goes 0, 0.5, 1.0, and the third tick runs
    // it.
    if (clock > seconds) {
      done();
      return true;
    }
    clock += deltaTime;
    return false;
  }));
}

void GameSceneUIManager::InitSkillPanel(MessageDispatcherType, const BusMessage&) {
  const GameLogic* logic = GameLogic::Instance();
  engine::GameObject* root = SkillRoot.get();
  if (logic == nullptr) return;
  const std::vector<int>& weights = logic->levelData.skillProbabilityList;
  // The first positive weight decides the whole panel. For {0, 0, 12, 5} that is index 2: the
  // third gauge picture, colour key 3 and the number 12; the 5 is not used here.
  const auto first = std::find_if(weights.begin(), weights.end(), [](int w) { return w > 0; });
  if (first == weights.end()) {
    if (root != nullptr) root->SetActive(false);
    return;
  }
  const auto i = static_cast<std::size_t>(first - weights.begin());
  // A colour beyond the seven pictures leaves the gauge image as it was, while the tips and the
  // number are still updated.
  if (engine::Image* gauge = PowerImage.get(); gauge != nullptr && i < std::size(kGaugePictures)) {
    gauge->SetSprite(engine::Resources::LoadSprite(kGaugePictures[i]));
  }
  // Resets only what is drawn. powerValue is kept, so Update moves the gauge from 0 back to the
  // charge already gained.
  if (engine::Slider* slider = PowerCircle.get()) slider->SetValue(0.0f);
  // The picture tables are keyed from 1 and the weights from 0.
  const auto colour = static_cast<int32_t>(i) + 1;
  if (engine::Image* tip = ButtonTip.get()) tip->SetSprite(PictureOf(GeneralConfig::ElementPictures, colour));
  if (engine::Image* tip = Button2Tip.get()) tip->SetSprite(PictureOf(GeneralConfig::ElementPictures, colour));
  if (engine::Image* tip = BombTip.get()) tip->SetSprite(PictureOf(GeneralConfig::SkillPictures, colour));
  if (engine::Text* number = ElementNum.get()) number->SetText(std::to_string(*first));
  if (root != nullptr) root->SetActive(true);
}

void GameSceneUIManager::AddSkillPower(MessageDispatcherType, const BusMessage& arg) {
  // A message that carries no float is ignored and changes nothing.
  const float* amount = std::get_if<float>(&arg);
  if (amount == nullptr) return;
  powerValue += *amount;
  engine::GameObject* effect = ShuShowEff.get();
  const SkillManager* skills = SkillManager::Instance();
  // A gain that arrives while the effect is visible neither restarts nor lengthens it, and none is
  // started while a skill is running.
  if (effect != nullptr && !effect->activeSelf() && (skills == nullptr || !skills->isSkilling)) {
    effect->SetActive(true);
    // Holds a handle, not the raw pointer, because the effect may be destroyed along with the
    // scene before the time is up.
    AfterGameTime(kGainEffectTime, [shown = engine::Handle<engine::GameObject>(effect)] {
      if (engine::GameObject* e = shown.get()) e->SetActive(false);
    });
  }
  // A full gauge keeps what went past the top, so no charge is lost to the next gauge.
  if (powerValue >= 1.0f) {
    // 0.9 plus a gain of 0.3 makes 1.2, which sends one ActiveSkill and leaves 0.2. The
    // subtraction comes first, so a listener that adds power in reply builds on the reduced value.
    powerValue -= 1.0f;
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ActiveSkill);
  }
}

void GameSceneUIManager::ActivePingYu(MessageDispatcherType, const BusMessage& arg) {
  const int32_t* key = std::get_if<int32_t>(&arg);
  // A message without an integer is handled as key 0 and not rejected.
  const int32_t code = key != nullptr ? *key : 0;
  engine::Image* figure = PingYu.get();
  // Checked before the sound, so no praise is heard when there is no figure to show.
  if (figure == nullptr) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("comment_all", false, 1.0f);
  figure->SetSprite(PictureOf(GeneralConfig::CreaterTexturePictures, code));
  figure->gameObject().SetActive(true);
  AfterGameTime(kPraiseTime, [shown = engine::Handle<engine::Image>(figure)] {
    if (engine::Image* f = shown.get()) f->gameObject().SetActive(false);
  });
}

void GameSceneUIManager::GameEnd(MessageDispatcherType, const BusMessage&) {
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  if (engine::RectTransform* left = Left.get()) SlideOut(*left, left->localPosition().x - kSidePanelSlide);
  if (engine::RectTransform* right = Right.get()) {
    SlideOut(*right, right->localPosition().x + kSidePanelSlide);
    if (engine::GameObject* setting = btnSetting.get()) {
      // The button's end point is computed from the right panel's x, not from its own, so both
      // finish at the same local x.
      SlideOut(setting->transform(), right->localPosition().x + kSidePanelSlide);
    }
  }
}

void GameSceneUIManager::SlideOut(engine::Transform& panel, float x) {
  // The win screen stops every running tween as it opens, before a slide is over: a slide cut
  // short still ends where it was going, or the panel would stay half on screen.
  tween::DOLocalMoveX(panel, x, kFadeTime)->OnKill([moved = engine::Handle<engine::Transform>(panel), x] {
    if (engine::Transform* t = moved.get()) {
      engine::Vector3 at = t->localPosition();
      // Only x is forced, so the panel keeps its current y and z.
      at.x = x;
      t->SetLocalPosition(at);
    }
  });
}

void GameSceneUIManager::BtnSettingClicked() {
  if (engine::GameObject* panel = settingPanel.get()) panel->SetActive(!panel->activeSelf());
}

void GameSceneUIManager::PressEsc(MessageDispatcherType, const BusMessage&) {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  // An open dialog takes precedence: the key then neither touches the settings panel nor opens
  // another dialog on top.
  if (dialogs == nullptr || dialogs->IsDialogShowing()) return;
  // Comes before the check for a finished level, so the panel can still be closed after the level
  // has ended.
  if (engine::GameObject* panel = settingPanel.get(); panel != nullptr && panel->activeSelf()) {
    panel->SetActive(false);
    return;
  }
  const GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr || logic->isFinish || logic->isFinishing) return;
  dialogs->ShowDialog(DialogType::QuitLevelDlg, {}, DialogType::None);
}

void GameSceneUIManager::MaskGameUI() {
  if (engine::GameObject* mask = Mask.get()) mask->SetActive(true);
}

void GameSceneUIManager::CancelMaskGameUI() {
  if (engine::GameObject* mask = Mask.get()) mask->SetActive(false);
}

void GameSceneUIManager::ShowUI() { gameObject().SetActive(true); }

}  // namespace game
