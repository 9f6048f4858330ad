// The boot sequence: wake, first frame, the loading steps, the hand-over to the start menu and
// the work the boot object does in every scene afterwards. Its other concerns have their own
// files: InitGamePermissions, InitGameCountdowns, InitGameSignIn, InitGameVersions,
// InitGameAnalytics, InitGameHotFix and InitGameManifests.
#include "core/config/GeneralConfig.h"
#include "core/hooks/FreshRecordListener.h"
#include "engine/system/AssetBundle.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "startup/InitGame/InitGame.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>

#include "legacy/AppServiceAnswers.h"
#include "analytics/AnalyticsEvents.h"
#include "analytics/NotificationHelper.h"
#include "legacy/FacebookUtilities.h"
#include "legacy/NotificationManager.h"
#include "core/app/ActionUpdate.h"
#include "core/app/ApplicationLifecycleManager.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugUtils.h"
#include "core/types/DialogType.h"
#include "core/log/FPS.h"
#include "core/text/LanguageConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/SceneTransManager.h"
#include "core/config/TestConfig.h"
#include "core/app/Timer.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/animation/Animation.h"
#include "engine/system/Application.h"
#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "engine/input/Input.h"
#include "engine/objects/Object.h"
#include "engine/loop/LoadingPriority.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/system/Settings.h"
#include "level/BoardLogicSteps.h"
#include "levelui/TutorialManager.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/NakamaInitializer.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaNotificationManager.h"
#include "online/services/NakamaDynamicAssetHandler.h"
#include "progression/LifeManager.h"
#include "startup/InitGame/InitGameShared.h"
#include "savefile/NrbfWriter.h"
#include "store/AbstractStore.h"
#include "store/Purchaser.h"

namespace game {

using namespace boot;


InitGame::InitGame() {
  // Only a first value: Awake replaces it with the full path once it runs. A missing setting
  // counts as empty text, leaving just "/update".
  serverPath = engine::Settings::Get(kUpdateServiceSetting).value_or("") + "/update";
}

InitGame::~InitGame() = default;

// --- Wake -------------------------------------------------------------------------------------

void InitGame::Awake() {
  // Comes first because the callbacks set up below find the boot object through Instance().
  ClaimInstance();
  // The frame loop below hands the board's messages to the level flow.
  BoardLogicSteps::Register();
  // Core reaches the analytics events, reminders and crash reports through this answer.
  AppServiceAnswers::Register();
  // The reminders' channel must be there before the first pause can schedule one.
  NotificationHelper::Initialize();
  engine::GameObject& go = gameObject();
  go.AddComponent<UpdateManager>();
  // The answer is looked up through Instance() at each call instead of capturing this, so it turns
  // to false when there is no boot object. While one exists it follows isStarting, which is true
  // from the end of Awake until HandOver.
  go.AddComponent<FacebookUtilities>().isBootStarting = [] {
    const InitGame* boot = Instance();
    return boot != nullptr && boot->isStarting;
  };
  go.AddComponent<ApplicationLifecycleManager>();
  NakamaNotificationManager::RegisterWithStartup();
  // The notifications' purchase codes reach the store's delivery through this.
  AbstractStore::RegisterDelivery();
  go.AddComponent<NakamaInitializer>();
  ConnectionStateHandler::Instance();
  DebugUtils::Init(go);
  engine::LoadingPriority::SetBackground(engine::ThreadPriority::High);
  // The size grows with height over width: 1080 by 1920 gives about 1.78 times
  // kCameraSizePerAspect, 1536 by 2048 about 1.33 times. The width test keeps the division from
  // running on zero, and the casts keep it from being cut to a whole number. Without a main camera
  // the step is skipped.
  if (engine::Camera* camera = engine::Camera::main(); camera != nullptr && engine::Screen::width() > 0) {
    camera->SetOrthographicSize(static_cast<float>(engine::Screen::height()) /
                                static_cast<float>(engine::Screen::width()) * kCameraSizePerAspect);
  }
  // Must stand before Load, so that a record made fresh during the load can already reach this
  // object and its first-game mark. The provider asks for the current instance at each call and
  // holds no pointer of its own.
  FreshRecordListener::SetProvider([]() -> FreshRecordListener* { return InitGame::Instance(); });
  try {
    UserDataManager::Instance().Load();
  } catch (const std::exception& e) {
    // A save that cannot be written must not stop the boot; the record stays in memory.
    DebugUtils::LogError(DebugType::IO, std::string("The player record could not be saved at start-up: ") + e.what());
  }
  // Runs after a failed Load too, since the catch above swallows the error; the life service then
  // works on the record in memory.
  StartLifeService();
  engine::Input::SetMultiTouchEnabled(false);
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  // Stays hidden through the whole loading; HandOver shows it again.
  if (mainSceneUI) mainSceneUI->SetActive(false);
  if (loadingBar) loadingBar->SetValue(kLoadingBarStart);
  LanguageConfig::Load();
  if (FPS* fps = GetComponent<FPS>()) fps->SetEnabled(TestConfig::isEnableFrameAndMemoryInfo);
  isStarting = true;
  // Replaces the constructor's value. With version 1.4 the path ends in "/update/1.4/Android".
  serverPath = engine::Settings::Get(kUpdateServiceSetting).value_or("") + "/update/" +
               engine::Application::version() + "/Android";
  // Needs the UpdateManager added at the top of Awake; without one no retry item is set up.
  AddStoreRetryItem();
}

// Lives recover in every scene from here on; the record is loaded by now, and a boot that runs
// again (a new start scene) keeps the one service.
void InitGame::StartLifeService() {
  // Without this test a second Awake would add another service, because the carrier outlives its
  // scene.
  if (LifeManager::Instance() != nullptr) return;
  engine::GameObject& carrier = engine::GameObject::Create("LifeManager");
  engine::Object::DontDestroyOnLoad(&carrier);
  carrier.AddComponent<LifeManager>();
}

void InitGame::AddStoreRetryItem() {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  // The lambda is mutable because it carries its own clock from frame to frame. It returns true
  // only when the purchaser reports itself initialized, and false on every other frame.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([clock = 0.0f](float deltaTime) mutable {
    // The purchaser is looked at only after more than kStoreRetrySeconds have been added up, not
    // every frame. It is fetched anew each time, so one that appears later is still found. When
    // offline or without a purchaser nothing is started, but the clock restarts all the same and
    // the next look comes a full interval later.
    if (clock > kStoreRetrySeconds) {
      Purchaser* purchaser = Purchaser::Instance();
      const bool online =
          engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
      if (purchaser != nullptr && purchaser->IsInitialized()) return true;
      if (online && purchaser != nullptr) purchaser->InitializePurchasing();
      clock = 0.0f;
    }
    clock += deltaTime;
    return false;
  }));
}

// --- First frame ------------------------------------------------------------------------------

void InitGame::Start() {
  // OnDestroy takes this handler out again by building the same pair of object and method, so the
  // two calls must be changed together.
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::StartLoadData,
                                                       MessageHandler(this, &InitGame::StartLoadData));
  engine::GameObject* gameManager = engine::GameObject::Find("GameManager");
  if (gameManager == nullptr) {
    engine::Debug::LogError("InitGame: the scene has no GameManager; its services go under the boot object");
    gameManager = &gameObject();
  }
  SetKey(slideText, "LoadingDlg_Loading");
  SetKey(loadingText, "MainLoadingText" + std::to_string(engine::Random::Range(1, 6)));
  engine::Prefabs::Instantiate(AudioManager::kPrefabPath, &gameManager->transform());
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioMusic("music_main");
  if (Loading) Loading->SetActive(true);
  isCanConnectVersionService = false;
  StartLoadingData();
  if (NakamaManager* manager = NakamaManager::instance()) {
    // The callbacks hold a handle, not a bare this, and test it first, so a sign-in result that
    // arrives after the boot object is gone does nothing. The tokens are kept because OnDestroy
    // needs them to remove the callbacks.
    const engine::Handle<InitGame> self(this);
    authFailedToken_ = manager->OnAuthenticationFailed.Add([self](const std::string& error) {
      if (self) self->OnFailedAuthentication(error);
    });
    authSuccessToken_ = manager->OnAuthenticationSuccess.Add([self] {
      if (self) self->OnAuthenticationSuccess();
    });
  } else {
    engine::Debug::LogError("InitGame: the scene has no NakamaManager; sign-in results are not followed");
  }
  NakamaDynamicAssetHandler::Instance();
}

// Reached from Start and again from StartLoadData when the hot fix is not connected, so it sets
// the loading view, the hot-fix mark and the text anew each time. The sequence itself begins only
// after kLoadingDelaySeconds.
void InitGame::StartLoadingData() {
  PlayGameData::Instance();
  if (Loading) Loading->SetActive(true);
  isHotFix = false;
  SetKey(slideText, "LoadingDlg_Loading");
  const engine::Handle<InitGame> self(this);
  Timer::Schedule(this, kLoadingDelaySeconds, [self] {
    if (self) self->StartCoroutine(self->LoadingSequence());
  });
}

void InitGame::StartLoadData(MessageDispatcherType, const BusMessage&) {
  // The message has two meanings. Without a hot-fix connection, a download still running is
  // stopped first and the normal loading starts; with one, only CanContinue is set and no loading
  // is started here.
  if (!isHotFixConnected) {
    if (hotFixDownLoadCoroutine.isRunning()) StopCoroutine(hotFixDownLoadCoroutine);
    StartLoadingData();
  } else {
    CanContinue = true;
  }
}

// --- Loading ----------------------------------------------------------------------------------

void InitGame::Step() {
  // Each step adds an equal share: with _resTotal at 50 the bar moves by 0.02, counted from
  // kLoadingBarStart. LoadingSequence makes one step per dialog type plus three more, so a change
  // to its steps or to kAllDialogTypes has to be matched in _resTotal. The cast prevents a
  // whole-number division.
  if (loadingBar) loadingBar->SetValue(loadingBar->value() + 1.0f / static_cast<float>(_resTotal));
  ++_resCount;
  std::ostringstream line;
  // Three significant digits, not three decimals: 0.04567 is logged as 0.0457.
  line.precision(3);
  line << "InitGame: loading step " << _resCount;
  if (loadingBar) line << ", bar " << loadingBar->value();
  engine::Debug::Log(line.str());
}

// Runs as a coroutine that gives up the frame after each heavy piece of work, so the bar can be
// drawn between them. Its order is scene transitions, tutorials, scene preload, dialogs, record
// and notification work, online start-up, then EndLoading.
engine::Routine InitGame::LoadingSequence() {
  engine::GameObject* gameManager = engine::GameObject::Find("GameManager");
  engine::Transform* managerParent = gameManager != nullptr ? &gameManager->transform() : &transform();

  SetKey(slideText, "LoadingDlg_Loading");
  engine::Prefabs::Instantiate(SceneTransManager::kPrefabPath, managerParent);
  Step();
  co_await engine::NextFrame{};

  engine::GameObject* ui = engine::GameObject::Find("UI");
  if (ui == nullptr) engine::Debug::LogError("InitGame: the scene has no UI object for the tutorials");
  engine::Prefabs::Instantiate(TutorialManager::kPrefabPath, ui != nullptr ? &ui->transform() : nullptr);
  Step();
  co_await engine::NextFrame{};

  SendDayPassLevelAnalytic();
  // The preload is started but not awaited, so it runs beside the dialog creation below. It must
  // not be awaited here: its coroutine ends only after the scene has been allowed to activate, and
  // the loading would never reach EndLoading.
  if (UserDataManager::Instance().userData().tutorialProgress == kGameSceneTutorialProgress) {
    StartCoroutine(PreloadScene(kGameScenePath));
  } else {
    StartCoroutine(PreloadScene(kCastleScenePath));
  }
  for (DialogType type : kAllDialogTypes) {
    // The manager is fetched for each type, and a missing one is reported only at
    // DialogType::None, so the log gets one line instead of one per type. Step runs either way and
    // the bar still advances in full.
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->CreateDialog(type);
    } else if (type == DialogType::None) {
      engine::Debug::LogError("InitGame: no DialogManagerTemp; the dialogs are not created");
    }
    Step();
    co_await engine::NextFrame{};
  }

  UserData& record = UserDataManager::Instance().userData();
  // The test switches change the loaded record itself, and each needs TestConfig::active as well
  // as its own flag.
  if (TestConfig::active && TestConfig::noCoin) record.coin = 0;
  if (TestConfig::active && TestConfig::noLife) record.life = 0;
  NotificationManager::RegisterForNotification();
  NotificationManager::UnregisterAllNotifications();
  StartCoroutine(ResendLegacyAnalytics());
  Step();
  SetKey(slideText, "LoadingDlg_Loading");
  if (NakamaInitializer* online = NakamaInitializer::Instance()) {
    // Loading is held here until the online start-up returns, with kOnlineWaitSeconds handed over
    // as its limit. The outcome is only logged: EndLoading follows whether or not the service was
    // initialized.
    co_await online->InitializeManually(kOnlineWaitSeconds);
    DebugUtils::Log(DebugType::NetWork, std::string("Online start-up done: ") +
                                            (online->IsInitialized() ? "True" : "False"));
  }

  EndLoading();
  co_await engine::NextFrame{};
}

// The coroutine keeps the view but not the characters behind it, so path must point to text that
// stays alive; both calls here pass constants.
engine::Routine InitGame::PreloadScene(std::string_view path) {
  std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync(path);
  if (!operation) co_return;  // the engine has logged the unknown scene
  // Set before the first wait; otherwise the new scene could take over as soon as it is loaded,
  // while the boot is still at work.
  operation->SetAllowSceneActivation(false);
  // Every path other than kGameScenePath is stored as the main scene, so a third scene would need
  // its own branch. The operation is shared with the member so that activation can be allowed from
  // outside this coroutine.
  if (path == kGameScenePath) {
    asyncGameScene = operation;
  } else {
    asyncMainScene = operation;
  }
  // Done only once the start menu's play button has allowed the activation.
  while (!operation->isDone()) co_await engine::NextFrame{};
  co_await operation;
}

void InitGame::EndLoading() {
  if (LogoImage && CastleUI) LogoImage->SetParent(CastleUI.get());
  Hide(loadingBar.get());
  Hide(loadingText.get());
  Hide(progressText.get());
  RequestNotificationPermission();
  AnalyticsEvents::SendEvent("GameLoaded");
  engine::Debug::Log("InitGame: GameLoaded");
  if (CastleAnim) {
    for (engine::Animation* animation : CastleAnim->gameObject().GetComponentsInChildren<engine::Animation>()) {
      animation->Play();
    }
  }
  const engine::Handle<InitGame> self(this);
  // isStarting stays true during this delay, so the boot still counts as starting after the
  // loading views are hidden.
  Timer::Schedule(this, kHandOverSeconds, [self] {
    if (self) self->HandOver();
  });
}

void InitGame::HandOver() {
  // Ends the state that Awake opened: the mark is cleared and the menu hidden there is shown.
  isStarting = false;
  if (mainSceneUI) mainSceneUI->SetActive(true);
  engine::Debug::Log("InitGame: start menu shown");
}

// --- The rest ---------------------------------------------------------------------------------

std::optional<engine::SpriteRef> InitGame::GetAtlasImage(std::string_view spriteName) const {
  // The order decides: if two atlases hold the same name, the bedroom one wins over the wall one,
  // and that over the last. Unset atlases are passed over.
  for (const auto* atlas : {bedRoomAtlas.get(), wallAtlas.get(), antechAtlas.get()}) {
    if (atlas == nullptr) continue;
    if (auto sprite = atlas->GetSprite(spriteName)) return sprite;
  }
  return std::nullopt;
}

void InitGame::DeleteNakamaManager() {
  if (NakamaManager* manager = NakamaManager::instance()) engine::Object::DestroyImmediate(manager);
}

std::vector<uint8_t> InitGame::Serialize(const store::NrbfObject& data) const {
  return store::NrbfWriter().Write(data);
}

void InitGame::CreateModelFile(const std::filesystem::path& path, const std::string& name,
                               const std::vector<uint8_t>& info) const {
  const std::filesystem::path file = path / name;
  std::error_code ec;
  // An existing file is kept as it is, even if its content differs from info. The error code form
  // does not throw; if the check itself fails, the write is still tried.
  if (std::filesystem::exists(file, ec)) return;
  // Opening does not create folders, so path must exist already; if it does not, the stream fails
  // and the error below is logged.
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(info.data()), static_cast<std::streamsize>(info.size()));
  if (!out) DebugUtils::LogError(DebugType::IO, "Could not write " + file.string());
}

void InitGame::DoItBeforeLoadScene() { GeneralConfig::ChangeScreenRotationOrientation(false); }

std::optional<engine::SpriteRef> InitGame::GetLocalSprite(std::string_view spriteName) const {
  if (!imageBundle) return std::nullopt;
  // Assets that do not load as an atlas are skipped, and the first atlas holding the name ends the
  // search. Atlases are loaded one after another on each call, so a name that is not there costs a
  // pass over the whole bundle.
  for (const std::string& asset : imageBundle->GetAllAssetNames()) {
    if (const std::optional<engine::SpriteAtlas> atlas = imageBundle->LoadSpriteAtlas(asset)) {
      if (std::optional<engine::SpriteRef> sprite = atlas->GetSprite(spriteName)) return sprite;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> InitGame::GetLocalTexture(std::string_view spriteName) const {
  const std::optional<engine::SpriteRef> sprite = GetLocalSprite(spriteName);
  // Empty in two cases: no sprite of that name was found, or the sprite found has no file.
  return sprite ? sprite->file : std::nullopt;
}

void InitGame::OnDestroy() {
  // From here on GetLocalSprite and GetLocalTexture find nothing, as they return early without the
  // bundle.
  imageBundle.reset();
  atlasBundle.reset();
  // The manager may be gone already, for example after DeleteNakamaManager; there is then nothing
  // to remove the callbacks from.
  if (NakamaManager* manager = NakamaManager::instance()) {
    manager->OnAuthenticationFailed.Remove(authFailedToken_);
    manager->OnAuthenticationSuccess.Remove(authSuccessToken_);
  }
  RemoveDynamicAssetHandlers();
  MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::StartLoadData,
                                                         MessageHandler(this, &InitGame::StartLoadData));
  ReleaseInstance();
}

}  // namespace game
