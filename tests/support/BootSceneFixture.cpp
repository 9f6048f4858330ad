// The start scene set up for the boot tests.
#include "BootSceneFixture.h"

#include <gtest/gtest.h>

#include "analytics/Recorder.h"
#include "core/log/DebugUtils.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneManager.h"
#include "online/core/NakamaInitializer.h"
#include "startup/InitGame/InitGame.h"
#include "startup/MainSceneUIManager.h"
#include "startup/StartSceneLayout.h"

namespace testing_support {

namespace {

// Wipes the game's process-wide state around each test and drives the start scene. The constructor
// clears that state and registers the scenes, Boot loads the start scene, and StepUntilMenu runs
// frames until the boot object's menu is active. The accessors boot() and menu() look the live
// objects up on each call, so they need a scene that has already been booted.
void ResetGameState() {
  game::GlobalVariables::Reset();
  game::UserDataManager::Reset();
  // Texts loaded by an earlier boot would read the record while the scene is built, before the
  // boot object wakes, and the first-game mark would be lost.
  game::LanguageConfig::SetRecordAccess(nullptr);
  game::LanguageConfig::SetCurrentLanguage(engine::SystemLanguage::Unknown);
  game::DebugUtils::Reset();
  game::GeneralConfig::HasNotificationPermission = false;
  analytics::Recorder::Main().Clear();
}

void RegisterScenes() {
  game::StartSceneLayout::RegisterScenes();
  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) { engine::GameObject::Create("CastleRoot"); });
  engine::SceneManager::RegisterScene("GameScene", [](engine::Scene&) { engine::GameObject::Create("GameRoot"); });
}

}  // namespace

BootSceneFixture::BootSceneFixture() {
  ResetGameState();
  RegisterScenes();
}

BootSceneFixture::~BootSceneFixture() {
  // The engine is reset before the game state, so the objects of this test's scenes are dealt with
  // before the records and globals they work on are cleared.
  engine::Runtime::Reset(engine::ClockSource::Virtual);
  game::NakamaInitializer::SetStartup({});
  ResetGameState();
}

void BootSceneFixture::Boot() { engine::SceneManager::LoadScene("StartScene"); }

// Does less than ResetGameState: the language, the notification permission and the recorded
// analytics events are not cleared here, so EventCount can cover both starts. The scenes are
// registered again after the engine reset, because Boot loads the start scene by name.
void BootSceneFixture::Restart() {
  engine::Runtime::Reset(engine::ClockSource::Virtual);
  game::GlobalVariables::Reset();
  game::UserDataManager::Reset();
  game::DebugUtils::Reset();
  RegisterScenes();
  Boot();
}

bool BootSceneFixture::StepUntilMenu(int maxFrames) { return StepUntil([] { return MenuShown(); }, maxFrames); }

game::InitGame& BootSceneFixture::boot() {
  game::InitGame* init = game::InitGame::Instance();
  EXPECT_NE(init, nullptr);
  return *init;
}

game::MainSceneUIManager& BootSceneFixture::menu() {
  EXPECT_TRUE(boot().mainSceneUI);
  auto* found = boot().mainSceneUI->GetComponent<game::MainSceneUIManager>();
  EXPECT_NE(found, nullptr);
  return *found;
}

// Asks for the instance itself instead of going through boot(), so polling before the boot object
// exists gives false and records no test failure.
bool BootSceneFixture::MenuShown() {
  game::InitGame* init = game::InitGame::Instance();
  return init != nullptr && init->mainSceneUI && init->mainSceneUI->activeInHierarchy();
}

int BootSceneFixture::EventCount(std::string_view name) {
  int count = 0;
  for (const analytics::Event& e : analytics::Recorder::Main().Events()) count += e.name == name ? 1 : 0;
  return count;
}

std::string BootSceneFixture::ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

}  // namespace testing_support
