// The game scene set up for tests.
#include "support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/LevelLoader.h"
#include "core/assets/AudioManager.h"
#include "core/config/GameConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/events/MessageHandler.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/system/Resources.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneLayout.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/TargetNoticeDlg.h"
#include "tween/TweenManager.h"

namespace testing_support {

namespace {

// Prepares global game state for a scene test, then drives that scene frame by frame while bus
// messages are recorded. The constructor resets the shared managers and stores a level 1 player
// before it attaches the recorder. A test then writes its level, calls OpenGameScene and steps
// frames until the notice accepts a tap. The level has to be written before the scene is built.
// FrameBus registers and unregisters from this one list, so a type added here is covered at both
// ends.
constexpr game::MessageDispatcherType kRecorded[] = {
    game::MessageDispatcherType::PlayerCanPlay, game::MessageDispatcherType::GameStart,
    game::MessageDispatcherType::InitSkillPanel, game::MessageDispatcherType::ActiveSkill,
    game::MessageDispatcherType::GameEnd,
};

}  // namespace

FrameBus& FrameBus::Create() {
  // The bus sits on an object of its own, marked to survive scene loads, so the recording
  // continues when a test changes scenes.
  FrameBus& bus = engine::GameObject::Create("FrameBus").AddComponent<FrameBus>();
  engine::Object::DontDestroyOnLoad(&bus.gameObject());
  for (game::MessageDispatcherType type : kRecorded) {
    game::MessageDispatcher::Instance().RegisterMessageHandler(type, game::MessageHandler(&bus, &FrameBus::OnMessage));
  }
  return bus;
}

void FrameBus::OnMessage(game::MessageDispatcherType type, const std::any& arg) {
  // The argument is copied into the record, and the frame number is read when the handler runs, so
  // a stored message stays readable after the sender's argument is gone.
  messages.push_back({type, arg, engine::Time::frameCount()});
}

void FrameBus::OnDestroy() {
  for (game::MessageDispatcherType type : kRecorded) {
    // Builds the handler from the same object and method as in Create, because that pair
    // identifies the registration to remove.
    game::MessageDispatcher::Instance().UnRegisterMessageHandler(type, game::MessageHandler(this, &FrameBus::OnMessage));
  }
}

// Frames come back in arrival order, and two messages of the type in one frame give that frame
// number twice. No match gives an empty list.
std::vector<int64_t> FrameBus::FramesOf(game::MessageDispatcherType type) const {
  std::vector<int64_t> frames;
  for (const Message& m : messages) {
    if (m.type == type) frames.push_back(m.frame);
  }
  return frames;
}

std::vector<int64_t> FrameBus::FramesOf(game::MessageDispatcherType type, bool value) const {
  std::vector<int64_t> frames;
  for (const Message& m : messages) {
    // The pointer form of any_cast gives null instead of throwing when the argument holds another
    // type. It does not convert either, so a message carrying the int 1 is not counted as true.
    const bool* b = std::any_cast<bool>(&m.arg);
    if (m.type == type && b != nullptr && *b == value) frames.push_back(m.frame);
  }
  return frames;
}

GameSceneFixture::GameSceneFixture() {
  engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/resources");
  engine::AudioLog::Clear();
  tween::TweenManager::Reset();
  game::GameConfig::BeeLevel = 1;
  game::GameConfig::CreateOneAreaBoom = false;
  game::GameConfig::CreateOneColorBoom = false;
  // Tests of the level itself play on level 1 without its guide; the guide's tests turn it on.
  game::GameConfig::isActiveGuide = false;
  // The reset comes before the new record is stored, otherwise it would discard the record that
  // the first frame below relies on.
  game::UserDataManager::Reset();
  game::UserData record;
  record.soundEnabled = true;
  record.level = 1;
  game::UserDataManager::Instance().SetUserData(record);
  // The notice's own template, as start-up registers it over the empty panel of its kind.
  manager().DestroyDialog(game::DialogType::TargetNoticeDlg);
  // Registered between destroying the old dialog and creating the new one, so that the new
  // instance is built from this template.
  game::TargetNoticeDlg::RegisterPrefab();
  manager().CreateDialog(game::DialogType::TargetNoticeDlg);
  engine::GameObject& audio = engine::GameObject::Create("AudioManager");
  audio.AddComponent<game::AudioManager>();
  engine::Object::DontDestroyOnLoad(&audio);
  bus = &FrameBus::Create();
  Step(1, kDt);  // the sound service takes the saved settings
}

// These settings are static and outlive the fixture, so they are put back for the next test in the
// same process. The guide flag returns to true, although the constructor turned it off.
GameSceneFixture::~GameSceneFixture() {
  game::GameConfig::isActiveGuide = true;
  game::GameConfig::BeeLevel = 1;
  game::GameConfig::CreateOneAreaBoom = false;
  game::GameConfig::CreateOneColorBoom = false;
  tween::TweenManager::Reset();
  game::UserDataManager::Reset();
  engine::Resources::SetRoot({});
}

void GameSceneFixture::UseLevel(const game::LevelData& level, int n) { UseLevelText(level.ToText(), n); }

void GameSceneFixture::UseLevelText(const std::string& text, int n) {
  const std::filesystem::path path = game::LevelLoader::OverridePath(n);
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // level number changes. Truncation lets a second call for the same level replace a longer text
  // completely.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  game::UserDataManager::Instance().userData().level = n;
}

void GameSceneFixture::OpenGameScene() {
  game::GameSceneLayout::Build(engine::SceneManager::GetActiveScene());
  // Drops what was recorded during set-up and building, so the list starts with the frames that
  // the test steps itself.
  bus->messages.clear();
}

bool GameSceneFixture::StepUntilNoticeWaits(int maxFrames) {
  return StepUntil(
      [] {
        // The dialog may not exist yet in the first frames, so a null instance counts as still
        // waiting. The default limit of 2000 frames at 1/64 second is 31.25 seconds of game time.
        const game::TargetNoticeDlg* dialog = game::TargetNoticeDlg::Instance();
        return dialog != nullptr && dialog->isCanCheck;
      },
      maxFrames, kDt);
}

void GameSceneFixture::Tap() {
  engine::Input::InjectPointer({540, 960}, engine::PointerState::Down, 0);
  // Press and release each get a frame of their own, so a tap moves the game on by two frames, or
  // 1/32 second.
  Step(1, kDt);
  engine::Input::InjectPointer({540, 960}, engine::PointerState::Up, 0);
  Step(1, kDt);
}

game::GameLogic& GameSceneFixture::logic() const {
  game::GameLogic* logic = game::GameLogic::Instance();
  EXPECT_NE(logic, nullptr);
  return *logic;
}

game::GameSceneUIManager& GameSceneFixture::display() const {
  game::GameSceneUIManager* ui = game::GameSceneUIManager::Instance();
  EXPECT_NE(ui, nullptr);
  return *ui;
}

game::TargetNoticeDlg& GameSceneFixture::notice() const {
  game::TargetNoticeDlg* dialog = game::TargetNoticeDlg::Instance();
  EXPECT_NE(dialog, nullptr);
  return *dialog;
}

}  // namespace testing_support
