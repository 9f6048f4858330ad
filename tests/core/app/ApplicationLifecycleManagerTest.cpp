// The lifecycle component: one live manager that survives scene loads, the engine's pause,
// resume and quit handed on, saves on disk before a pause or quit ends; and DontDestroy.
#include "core/app/ApplicationLifecycleManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "legacy/AppServiceAnswers.h"
#include "legacy/NotificationManager.h"
#include "core/app/DontDestroy.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneManager.h"
#include "support/EngineFixture.h"
#include "sdl/EventPump.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::GameObject;
using game::ApplicationLifecycleManager;
using game::NotificationManager;
using game::UserDataManager;

// Each test starts and ends with the static services reset, because UserDataManager,
// GlobalVariables and NotificationManager keep their state outside the fixture. The fixture itself
// adds no lifecycle component; each test puts one on an object and then drives pause, resume or
// quit through the engine. The tests read the result from the saves counter, the scheduled
// reminders and the data file.
class ApplicationLifecycleManagerTest : public testing_support::EngineFixture {
 protected:
  ApplicationLifecycleManagerTest() {
    UserDataManager::Reset();
    game::GlobalVariables::Reset();
    NotificationManager::UnregisterAllNotifications();
    game::AppServiceAnswers::Register();
    UserDataManager::Instance().SetUserData(game::UserData{});
    UserDataManager::Instance().InitDesEncrypt({});  // the password from the settings
    // The listener captures this fixture. The Reset in the destructor body runs while saves still
    // exists, because members are destroyed only after that body.
    UserDataManager::Instance().UserDataCached.Add([this] { ++saves; });
  }
  ~ApplicationLifecycleManagerTest() override {
    UserDataManager::Reset();
    game::GlobalVariables::Reset();
    NotificationManager::UnregisterAllNotifications();
  }

  // As a member it is built before the constructor body runs, so the directory is in place before
  // the first UserDataManager::Instance() there, and it goes only after the destructor's resets.
  testing_support::ScopedDataDir dataDir;
  int saves = 0;
};

TEST_F(ApplicationLifecycleManagerTest, TheFirstManagerStaysAndASecondDestroysItsObject) {
  GameObject& boot = GameObject::Create("InitGame");
  auto& first = boot.AddComponent<ApplicationLifecycleManager>();
  EXPECT_EQ(ApplicationLifecycleManager::Instance(), &first);

  GameObject& other = GameObject::Create("InitGame");
  // The handle turns false once its object is destroyed, so it can be tested after the Step, when
  // the plain reference may no longer be used.
  engine::Handle<GameObject> otherHandle(other);
  other.AddComponent<ApplicationLifecycleManager>();
  Step();
  EXPECT_FALSE(otherHandle);
  EXPECT_EQ(ApplicationLifecycleManager::Instance(), &first);

  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("CastleScene");
  Step(2);
  ASSERT_EQ(ApplicationLifecycleManager::Instance(), &first) << "kept across the scene load";

  // No Step follows: the instance pointer has to be cleared by the destruction itself, or later
  // callers would reach a dead component.
  engine::Object::DestroyImmediate(&boot);
  EXPECT_EQ(ApplicationLifecycleManager::Instance(), nullptr);
}

// No Step runs between the second AddComponent and the pause, so the duplicate's object has not
// yet been through the frame that removes it. One save instead of two shows that only the first
// manager passes the pause on.
TEST_F(ApplicationLifecycleManagerTest, ADuplicateAwaitingItsDestructionHandsNothingOn) {
  GameObject::Create("InitGame").AddComponent<ApplicationLifecycleManager>();
  GameObject::Create("InitGame").AddComponent<ApplicationLifecycleManager>();
  engine::Runtime::Pause();
  EXPECT_EQ(saves, 1);
}

TEST_F(ApplicationLifecycleManagerTest, TheEnginesPauseResumeAndQuitReachTheController) {
  GameObject::Create("InitGame").AddComponent<ApplicationLifecycleManager>();
  engine::Runtime::Pause();
  EXPECT_EQ(saves, 1);
  // The pause leaves reminders scheduled for the time away, and the resume takes them back. The
  // later quit schedules them again, so the list is empty only while the game is in use.
  EXPECT_FALSE(NotificationManager::ScheduledIds().empty());
  engine::Runtime::Resume();
  EXPECT_TRUE(NotificationManager::ScheduledIds().empty());

  engine::Runtime::Quit();
  // The count runs on from the pause: one save there, none on resume, one more on quit.
  EXPECT_EQ(saves, 2);
  EXPECT_NE(UserDataManager::Instance().userData().LastQuitTime, 0);
  EXPECT_FALSE(NotificationManager::ScheduledIds().empty());
}

TEST_F(ApplicationLifecycleManagerTest, MinimisingTheWindowSavesTheRecordToItsFileAndRestoringCancelsReminders) {
  GameObject::Create("InitGame").AddComponent<ApplicationLifecycleManager>();
  Step();
  const std::filesystem::path file = UserDataManager::Instance().dataFilePath;
  // With the old file gone, the file found after the event can only have been written by the
  // minimise.
  std::filesystem::remove(file);
  UserDataManager::Instance().userData().coin = 4321;

  SDL_Event minimise{};
  minimise.type = SDL_WINDOWEVENT;
  minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
  // The event goes through the pump, not straight to Runtime::Pause, so the translation from
  // window event to pause is tested too.
  sdl::EventPump::Handle(minimise, 1920);
  EXPECT_EQ(saves, 1);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(NotificationManager::ScheduledIds().empty());

  // A new manager has nothing in memory, so 4321 can only come back from the file. The password is
  // set again before Load, as the fixture did for the first manager.
  UserDataManager::Reset();
  UserDataManager::Instance().InitDesEncrypt({});
  UserDataManager::Instance().Load();
  EXPECT_EQ(UserDataManager::Instance().userData().coin, 4321) << "the record on disk is the paused one";

  SDL_Event restore = minimise;
  restore.window.event = SDL_WINDOWEVENT_RESTORED;
  sdl::EventPump::Handle(restore, 1920);
  EXPECT_TRUE(NotificationManager::ScheduledIds().empty());
}

// The pause waits for the writer, so a failed write is said before the app may be ended.
TEST_F(ApplicationLifecycleManagerTest, AFailingSaveIsLoggedBeforeThePauseEnds) {
  GameObject::Create("InitGame").AddComponent<ApplicationLifecycleManager>();
  // The directory "missing" is never created, so the writer cannot open its file there.
  UserDataManager::Instance().dataFilePath = (dataDir.path() / "missing" / "GameData.dat").string();
  engine::Runtime::Pause();
  EXPECT_EQ(saves, 1);
  // Checked straight after Pause with no frame between, so the message must already be logged when
  // the hook returns. A failed write counts as a logged problem and not as an exception, and
  // UserDataCached is still raised.
  EXPECT_EQ(log.CountContaining("the previous file is kept"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

TEST_F(ApplicationLifecycleManagerTest, ThePauseAndTheQuitFindTheSaveOnDisk) {
  GameObject::Create("InitGame").AddComponent<ApplicationLifecycleManager>();
  const std::filesystem::path file = UserDataManager::Instance().dataFilePath;
  engine::Runtime::Pause();
  EXPECT_TRUE(std::filesystem::exists(file)) << "written before the pause hook returned";
  // Without this removal the file left by the pause would satisfy the check after the quit.
  std::filesystem::remove(file);
  engine::Runtime::Quit();
  EXPECT_TRUE(std::filesystem::exists(file)) << "written before the quit hook returned";
}

TEST_F(ApplicationLifecycleManagerTest, DontDestroyKeepsItsObjectFromTheFirstFrame) {
  GameObject& keeper = GameObject::Create("Keeper");
  keeper.AddComponent<game::DontDestroy>();
  engine::Handle<GameObject> kept(keeper);
  // The control object: it has no DontDestroy and must go with its scene, which proves that the
  // load really clears objects.
  engine::Handle<GameObject> plain(GameObject::Create("Plain"));
  // The component gets one frame before the load is asked for; after that the object has to
  // outlive its scene.
  Step();
  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("CastleScene");
  Step(2);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(plain);
}

}  // namespace
