// The boot sequence: wake, first frame, the loading steps, the hand-over to the start menu and
// the work the boot object does in every scene afterwards.
#include "startup/InitGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "analytics/FacebookUtilities.h"
#include "analytics/NetworkConfig.h"
#include "analytics/NotificationManager.h"
#include "castle/CastleSceneUIManager.h"
#include "core/ActionUpdate.h"
#include "core/ApplicationLifecycleManager.h"
#include "core/AudioManager.h"
#include "core/DebugUtils.h"
#include "core/DialogType.h"
#include "core/FPS.h"
#include "core/GeneralConfig.h"
#include "core/GlobalVariables.h"
#include "core/LanguageConfig.h"
#include "core/LocalizationText.h"
#include "core/MessageDispatcher.h"
#include "core/PlayGameData.h"
#include "core/SceneTransManager.h"
#include "core/SystemConfig.h"
#include "core/TestConfig.h"
#include "core/Timer.h"
#include "core/UIPersianUtils.h"
#include "core/UpdateManager.h"
#include "core/UserDataManager.h"
#include "dialogs/DialogManagerTemp.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/AtomicFile.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/LoadingPriority.h"
#include "engine/Permission.h"
#include "engine/Prefabs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "engine/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/BoardLogicSteps.h"
#include "levelui/TutorialManager.h"
#include "net/BundleName.h"
#include "net/HttpClient.h"
#include "net/HttpResponse.h"
#include "net/ImageLoader.h"
#include "net/Poster.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/NakamaConfig.h"
#include "online/core/NakamaInitializer.h"
#include "online/core/NakamaManager.h"
#include "online/core/NakamaRPCUtility.h"
#include "online/services/NakamaDynamicAssetHandler.h"
#include "startup/LegacyVersionRule.h"
#include "store/NrbfWriter.h"
#include "store/Purchaser.h"

namespace game {

namespace {

// Drives the game from its first scene to the start menu and then keeps per-frame duties such as
// the sale and combo countdowns. Awake prepares services and the player record, Start subscribes
// to sign-in results, and a timer leads to LoadingSequence, EndLoading and HandOver. Hot-fix
// routines run beside this and share counters and flags with Update, which shows their progress
// and starts loading when they finish or fail. Waiting work runs as coroutines, so callbacks hold
// handles to this object. Most failures are logged and the boot goes on.
constexpr float kCameraSizePerAspect = 3.8f;
constexpr int kTargetFrameRate = 60;
constexpr int kLastSdkLevelWithoutNotificationPrompt = 32;
constexpr const char* kLoginIconKey = "login_icon";
constexpr std::size_t kHttpWorkers = 2;
// Long enough for a slow phone network; a hung post must not hold a worker for ever.
constexpr net::Timeout kLegacyPostTimeout = std::chrono::seconds(30);

// Seconds on the local clock. Start times compared with this value must be stored on the same
// clock.
int64_t NowSeconds() { return engine::WallClock::LocalTicks() / SystemConfig::TickToSecnd; }

void SetKey(const engine::Handle<LocalizationText>& label, const std::string& key) {
  if (label) label->SetKeyString(key);
}

void Hide(engine::Component* component) {
  if (component != nullptr) component->gameObject().SetActive(false);
}

bool IsWebAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Two to four parts separated by '.', each a non-negative decimal integer. Throws with the
// reason otherwise.
std::vector<int32_t> ParseVersion(const std::string& text) {
  // "1.12.3" gives {1, 12, 3}. "1..2" and "1." both contain an empty part and throw, and "5"
  // throws at the end for having only one part.
  std::vector<int32_t> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      throw std::invalid_argument("\"" + text + "\" is not a version of dotted whole numbers");
    }
    int64_t value = 0;
    for (char c : part) {
      value = value * 10 + (c - '0');
      // Tested after each digit, so the 64-bit value never grows far beyond the 32-bit limit and
      // cannot overflow, however long the part is.
      if (value > INT32_MAX) throw std::out_of_range("a part of \"" + text + "\" is too large");
    }
    parts.push_back(static_cast<int32_t>(value));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 4) {
    throw std::invalid_argument("\"" + text + "\" does not have two to four parts");
  }
  return parts;
}

// Part by part from the left; a missing part ranks below any present one.
bool IsBelow(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  // Numbers are compared, not text: 1.9 is below 1.10. 1.2 is below 1.2.0 because it is shorter.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

std::string TwoDigits(int64_t value) {
  char text[24];
  // Two is a minimum width: 5 becomes "05", while 123 keeps its three digits.
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives nothing, while an empty file gives an empty string.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

InitGame::InitGame() {
  // A first value without the application version; Awake replaces it with the full path before any
  // request is made from the loading flow.
  serverPath = engine::Settings::Get(kUpdateServiceSetting).value_or("") + "/update";
}

InitGame::~InitGame() = default;

// --- Wake -------------------------------------------------------------------------------------

void InitGame::Awake() {
  instance = this;
  // The frame loop below hands the board's messages to the level flow.
  BoardLogicSteps::Register();
  engine::GameObject& go = gameObject();
  // These components are added before the rest of the wake, because AddStoreRetryItem at its end
  // needs the UpdateManager.
  go.AddComponent<UpdateManager>();
  go.AddComponent<FacebookUtilities>();
  go.AddComponent<ApplicationLifecycleManager>();
  go.AddComponent<NakamaInitializer>();
  ConnectionStateHandler::Instance();
  DebugUtils::Init(go);
  engine::LoadingPriority::SetBackground(engine::ThreadPriority::High);
  // The size follows the screen shape so that size times width over height stays 3.8: a 1080 by
  // 1920 screen gives about 6.76. A width of zero is skipped to avoid the division.
  if (engine::Camera* camera = engine::Camera::main(); camera != nullptr && engine::Screen::width() > 0) {
    camera->SetOrthographicSize(static_cast<float>(engine::Screen::height()) /
                                static_cast<float>(engine::Screen::width()) * kCameraSizePerAspect);
  }
  try {
    UserDataManager::Instance().Load();
  } catch (const std::exception& e) {
    // A save that cannot be written must not stop the boot; the record stays in memory.
    DebugUtils::LogError(DebugType::IO, std::string("The player record could not be saved at start-up: ") + e.what());
  }
  engine::Input::SetMultiTouchEnabled(false);
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  // The start menu stays hidden until HandOver shows it again.
  if (mainSceneUI) mainSceneUI->SetActive(false);
  if (loadingBar) loadingBar->SetValue(kLoadingBarStart);
  LanguageConfig::Load();
  if (FPS* fps = GetComponent<FPS>()) fps->SetEnabled(TestConfig::isEnableFrameAndMemoryInfo);
  isStarting = true;
  // Hot-fix files are kept per application version and platform: version 1.4.0 asks below
  // "/update/1.4.0/Android". The requests add "/AB/" and the file name.
  serverPath = engine::Settings::Get(kUpdateServiceSetting).value_or("") + "/update/" +
               engine::Application::version() + "/Android";
  AddStoreRetryItem();
}

void InitGame::AddStoreRetryItem() {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  // The clock lives inside the closure, which is why the lambda is mutable. A true result means
  // the item is finished, false that it wants another frame.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([clock = 0.0f](float deltaTime) mutable {
    if (clock > kStoreRetrySeconds) {
      Purchaser* purchaser = Purchaser::Instance();
      const bool online =
          engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
      // An initialised store ends the retries. This is looked at only when the interval has run
      // out, not on each frame.
      if (purchaser != nullptr && purchaser->IsInitialized()) return true;
      if (online && purchaser != nullptr) purchaser->InitializePurchasing();
      // The clock restarts even when the device was offline or no purchaser existed, so the next
      // attempt again waits a full interval.
      clock = 0.0f;
    }
    clock += deltaTime;
    return false;
  }));
}

// --- First frame ------------------------------------------------------------------------------

void InitGame::Start() {
  // OnDestroy removes this with the same object and method pair; change both places together.
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::StartLoadData,
                                                       MessageHandler(this, &InitGame::StartLoadData));
  engine::GameObject* gameManager = engine::GameObject::Find("GameManager");
  if (gameManager == nullptr) {
    engine::Debug::LogError("InitGame: the scene has no GameManager; its services go under the boot object");
    // With the boot object as parent, the audio prefab still gets created in a scene that lacks
    // the manager object.
    gameManager = &gameObject();
  }
  SetKey(slideText, "LoadingDlg_Loading");
  SetKey(loadingText, "MainLoadingText" + std::to_string(engine::Random::Range(1, 6)));
  engine::Prefabs::Instantiate(AudioManager::kPrefabPath, &gameManager->transform());
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioMusic("music_main");
  if (Loading) Loading->SetActive(true);
  isCanConnectVersionService = false;
  // This only schedules the loading after a delay, so the sign-in handlers below are attached
  // before LoadingSequence starts the online services.
  StartLoadingData();
  if (NakamaManager* manager = NakamaManager::instance()) {
    const engine::Handle<InitGame> self(this);
    // The manager may outlive this object. The handle makes a late call harmless, and the token is
    // what OnDestroy uses to unsubscribe.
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

// The common way into normal loading, used at the first start, by the StartLoadData message, when
// a hot-fix check ends early and when the hot-fix phase is over.
void InitGame::StartLoadingData() {
  PlayGameData::Instance();
  if (Loading) Loading->SetActive(true);
  // Clearing this stops UpdateSlider from writing download progress over the loading text.
  isHotFix = false;
  SetKey(slideText, "LoadingDlg_Loading");
  const engine::Handle<InitGame> self(this);
  Timer::Schedule(this, kLoadingDelaySeconds, [self] {
    if (self) self->StartCoroutine(self->LoadingSequence());
  });
}

void InitGame::StartLoadData(MessageDispatcherType, const std::any&) {
  // Before the update service has answered, the hot-fix attempt is dropped and loading starts at
  // once. After it has answered, only the flag is raised, which releases the waits in
  // FetchServiceList.
  if (!isHotFixConnected) {
    if (hotFixDownLoadCoroutine.isRunning()) StopCoroutine(hotFixDownLoadCoroutine);
    StartLoadingData();
  } else {
    CanContinue = true;
  }
}

// --- Loading ----------------------------------------------------------------------------------

void InitGame::Step() {
  // Each step is an equal share of the bar: with a total of 40, one step adds 0.025. The cast
  // keeps the division from being done in whole numbers.
  if (loadingBar) loadingBar->SetValue(loadingBar->value() + 1.0f / static_cast<float>(_resTotal));
  ++_resCount;
  std::ostringstream line;
  line.precision(3);
  line << "InitGame: loading step " << _resCount;
  if (loadingBar) line << ", bar " << loadingBar->value();
  engine::Debug::Log(line.str());
}

// Spreads the loading over many frames: each heavy piece is followed by a step and a frame's
// pause, so the bar can be drawn between them. The order matters at the end, where the online
// start-up is awaited before EndLoading shows the menu.
engine::Routine InitGame::LoadingSequence() {
  engine::GameObject* gameManager = engine::GameObject::Find("GameManager");
  // Without a manager object the scene-change prefab goes under this object, as Start does for the
  // audio.
  engine::Transform* managerParent = gameManager != nullptr ? &gameManager->transform() : &transform();

  SetKey(slideText, "LoadingDlg_Loading");
  engine::Prefabs::Instantiate(SceneTransManager::kPrefabPath, managerParent);
  Step();
  co_await engine::NextFrame{};

  engine::GameObject* ui = engine::GameObject::Find("UI");
  if (ui == nullptr) engine::Debug::LogError("InitGame: the scene has no UI object for the tutorials");
  // With no UI object the tutorial prefab is created without a parent instead of being left out.
  engine::Prefabs::Instantiate(TutorialManager::kPrefabPath, ui != nullptr ? &ui->transform() : nullptr);
  Step();
  co_await engine::NextFrame{};

  SendDayPassLevelAnalytic();
  // A player in the middle of the board tutorial goes back to the board, so that scene is loaded
  // ahead; everyone else gets the castle. It runs as its own coroutine, so the dialogs are built
  // while the scene loads.
  if (UserDataManager::Instance().userData().tutorialProgress == kGameSceneTutorialProgress) {
    StartCoroutine(PreloadScene(kGameScenePath));
  } else {
    StartCoroutine(PreloadScene(kCastleScenePath));
  }
  // One dialog per frame. The step is taken even when there is no manager, so the progress count
  // does not depend on it.
  for (DialogType type : kAllDialogTypes) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->CreateDialog(type);
    } else if (type == DialogType::None) {
      // Logged only on the None pass, so a missing manager does not repeat the line for each
      // dialog type.
      engine::Debug::LogError("InitGame: no DialogManagerTemp; the dialogs are not created");
    }
    Step();
    co_await engine::NextFrame{};
  }

  UserData& record = UserDataManager::Instance().userData();
  // Test switches change the loaded record in memory, after Awake has read it from disk.
  if (TestConfig::active && TestConfig::noCoin) record.coin = 0;
  if (TestConfig::active && TestConfig::noLife) record.life = 0;
  NotificationManager::RegisterForNotification();
  NotificationManager::UnregisterAllNotifications();
  // Started but not awaited: a slow analytics post must not hold up the loading.
  StartCoroutine(ResendLegacyAnalytics());
  Step();
  SetKey(slideText, "LoadingDlg_Loading");
  if (NakamaInitializer* online = NakamaInitializer::Instance()) {
    // The result is only logged. Loading continues to the start menu whether or not the online
    // services came up.
    co_await online->InitializeManually(kOnlineWaitSeconds);
    DebugUtils::Log(DebugType::NetWork, std::string("Online start-up done: ") +
                                            (online->isInitialized ? "True" : "False"));
  }

  EndLoading();
  co_await engine::NextFrame{};
}

engine::Routine InitGame::PreloadScene(std::string_view path) {
  std::shared_ptr<engine::AsyncOperation> operation = engine::SceneManager::LoadSceneAsync(path);
  if (!operation) co_return;  // the engine has logged the unknown scene
  // The scene is loaded but held back, so it does not replace the boot scene while the dialogs are
  // still being built.
  operation->SetAllowSceneActivation(false);
  // The operation is shared through a field so that code outside this routine can allow the
  // activation. Any path other than the board's is filed as the main scene.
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
  // The logo moves under the castle UI so that it remains after the loading widgets are hidden.
  if (LogoImage && CastleUI) LogoImage->SetParent(CastleUI.get());
  Hide(loadingBar.get());
  Hide(loadingText.get());
  Hide(progressText.get());
  RequestNotificationPermission();
  AnalyticsEvents::SendEvent("GameLoaded");
  engine::Debug::Log("InitGame: GameLoaded");
  if (CastleAnim) {
    // Animations are looked up through the whole hierarchy and started together, before the
    // delayed hand-over.
    for (engine::Animation* animation : CastleAnim->gameObject().GetComponentsInChildren<engine::Animation>()) {
      animation->Play();
    }
  }
  const engine::Handle<InitGame> self(this);
  // The delay leaves the castle animations time to play before the menu appears.
  Timer::Schedule(this, kHandOverSeconds, [self] {
    if (self) self->HandOver();
  });
}

void InitGame::HandOver() {
  isStarting = false;
  if (mainSceneUI) mainSceneUI->SetActive(true);
  engine::Debug::Log("InitGame: start menu shown");
}

// --- Notification permission ------------------------------------------------------------------

void InitGame::RequestNotificationPermission() {
  const std::string_view permission = engine::Permission::PostNotifications;
  // The prompt exists from SDK level 33 on. Level 32 and below, or a permission already given,
  // goes straight to the other branch and counts as allowed.
  if (!engine::Permission::HasUserAuthorizedPermission(permission) &&
      engine::Permission::SdkLevel() > kLastSdkLevelWithoutNotificationPrompt) {
    const engine::Handle<InitGame> self(this);
    engine::PermissionCallbacks callbacks;
    // The player's answer can arrive after this object is gone, so each callback goes through the
    // handle.
    callbacks.PermissionGranted = [self](const std::string& name) {
      if (self) self->OnPermissionGranted(name);
    };
    callbacks.PermissionDenied = [self](const std::string& name) {
      if (self) self->OnPermissionDenied(name);
    };
    callbacks.PermissionDeniedAndDontAskAgain = [self](const std::string& name) {
      if (self) self->OnPermissionDeniedAndDontAskAgain(name);
    };
    engine::Permission::RequestUserPermission(permission, std::move(callbacks));
  } else {
    GeneralConfig::HasNotificationPermission = true;
  }
}

void InitGame::OnPermissionGranted(const std::string&) { GeneralConfig::HasNotificationPermission = true; }

void InitGame::OnPermissionDenied(const std::string&) { GeneralConfig::HasNotificationPermission = false; }

// A permanent refusal is stored just like a simple one; the flag does not tell them apart.
void InitGame::OnPermissionDeniedAndDontAskAgain(const std::string&) {
  GeneralConfig::HasNotificationPermission = false;
}

// --- Day-pass analytics -----------------------------------------------------------------------

void InitGame::SendDayPassLevelAnalytic() {
  UserDataManager& manager = UserDataManager::Instance();
  UserData& record = manager.userData();
  // Without a positive first-download time no number of days can be worked out, so nothing is
  // sent.
  if (record.FirstDownloadTime <= 0) return;
  const int64_t passed = NowSeconds() - record.FirstDownloadTime;
  const auto& days = GeneralConfig::SendDayPassLevelDay;
  // An older record may hold fewer flags than there are day counts.
  if (record.DayPassLevelSend.size() < days.size()) record.DayPassLevelSend.resize(days.size(), false);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int64_t day = days[i];
    // Stops at the first day not yet passed, so the day list must be in ascending order. With days
    // 1, 3 and 7 and 200000 seconds passed, day 1 (86400) is handled and day 3 (259200) ends the
    // loop.
    if (day * 86400 >= passed) break;
    if (record.DayPassLevelSend[i]) continue;
    // The last level passed is one below the current one, but never less than 1: level 8 reports 7
    // and level 1 reports 1.
    const int32_t level = std::max(record.level - 1, 1);
    AnalyticsEvents::SendEvent("DayPassLevel", {{"Day" + std::to_string(day) + "PassLevel", std::to_string(level)}});
    record.DayPassLevelSend[i] = true;
    try {
      // Saved after each event, so leaving the game in the middle does not send the earlier days
      // again.
      manager.Save(false);
    } catch (const std::exception& e) {
      // The flag stays set in memory; the next save writes it.
      DebugUtils::LogError(DebugType::IO, std::string("Day-pass flag not saved: ") + e.what());
    }
  }
}

// --- Every frame ------------------------------------------------------------------------------

void InitGame::Update() {
  // Runs before the slider update: once it has started the loading, UpdateSlider returns early in
  // the same frame.
  StartAsyncLoad();
  UpdateSlider();
  // The key is ignored during a tutorial, so a guided step cannot be left through it.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !GlobalVariables::ShowingTutorial) {
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PressEsc);
  }
  BankCountDown();
  ComboCountDown();
}

std::string InitGame::FormatRemainingTime(int64_t remainingSeconds) {
  // Negative input is shown as zero. 3725 gives "01:02:05", 86399 gives "23:59:59", and 86400 is
  // the first value shown as "1 Days". Partial days are dropped.
  const int64_t remaining = std::max<int64_t>(remainingSeconds, 0);
  if (remaining > 86399) return std::to_string(remaining / 86400) + " Days";
  return TwoDigits(remaining / 3600) + ":" + TwoDigits((remaining % 3600) / 60) + ":" + TwoDigits(remaining % 60);
}

void InitGame::BankCountDown() {
  UserDataManager& manager = UserDataManager::Instance();
  CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
  if (!manager.GetIsBanking()) {
    if (castle != nullptr && castle->BankBtn) castle->BankBtn->gameObject().SetActive(false);
    return;
  }
  UserData& record = manager.userData();
  if (castle != nullptr && castle->BankBtn) castle->BankBtn->gameObject().SetActive(true);
  // Duration plus start minus now: a sale of 1800 seconds begun at 1000 has 800 left at 2000,
  // shown as "00:13:20".
  const int64_t remaining = record.BankSaleTM + record.BankSaleStartTM - NowSeconds();
  if (castle != nullptr && castle->BankTime) castle->BankTime->SetText(FormatRemainingTime(remaining));
  // The label is written before this test, so it shows "00:00:00" when the time is up.
  if (remaining > 0) return;
  manager.SetIsBanking(false);
  record.BankSaleTM = -1;
  UpdateManager* loop = UpdateManager::Instance();
  // Without a castle screen or update loop there is no button to handle later; the sale itself has
  // already been ended above.
  if (castle == nullptr || loop == nullptr) return;
  const engine::Handle<CastleSceneUIManager> display(castle);
  // The button goes once the coins it is collecting have arrived.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([display](float) {
    CastleSceneUIManager* shown = display.get();
    if (shown == nullptr) return true;
    if (shown->BankCollectDelay > 0.0f) return false;
    if (shown->BankBtn) shown->BankBtn->gameObject().SetActive(false);
    return true;
  }));
}

void InitGame::ComboCountDown() {
  UserDataManager& manager = UserDataManager::Instance();
  CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
  if (!manager.GetIsComboing()) {
    if (castle != nullptr && castle->ComboBtn) castle->ComboBtn->gameObject().SetActive(false);
    return;
  }
  // The record, not the castle display, decides the countdown, so it also runs out in scenes where
  // the castle UI is missing.
  UserData& record = manager.userData();
  if (castle != nullptr && castle->ComboBtn) castle->ComboBtn->gameObject().SetActive(true);
  const int64_t remaining = record.ComboTM + record.ComboStartTM - NowSeconds();
  if (castle != nullptr && castle->ComboTime) castle->ComboTime->SetText(FormatRemainingTime(remaining));
  if (remaining > 0) return;
  // Ending the combo clears the flag, the duration and the combo count together, so no count
  // carries over into the next combo.
  manager.SetIsComboing(false);
  record.ComboTM = -1;
  GlobalVariables::SetComboNum(0);
  if (castle != nullptr && castle->ComboBtn) castle->ComboBtn->gameObject().SetActive(false);
}

// --- Sign-in ----------------------------------------------------------------------------------

void InitGame::OnAuthenticationSuccess() {
  if (NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance()) {
    if (assets->isLoaded) {
      ShowLoginIcon();
    } else {
      // A repeated sign-in would otherwise leave the earlier handlers attached and run each result
      // twice.
      RemoveDynamicAssetHandlers();
      // Remembered so that the two tokens are later removed from the same object that issued them.
      assetService_ = assets;
      const engine::Handle<InitGame> self(this);
      // Both handlers are attached before the fetch is requested, so a quick answer cannot be
      // missed.
      assetsLoadedToken_ = assets->OnAssetsLoaded.Add([self](const NakamaDynamicAssetHandler::AssetMap& map) {
        if (self) self->OnDynamicAssetsLoaded(map);
      });
      assetsFailedToken_ = assets->OnAssetsLoadFailed.Add([self](const std::string& error) {
        if (self) self->OnDynamicAssetsLoadFailed(error);
      });
      NakamaManager* manager = NakamaManager::instance();
      if (manager != nullptr && manager->IsOnline()) assets->FetchDynamicAssetsAsync();
    }
  }
  // The version check does not depend on the icon assets, so it starts on each successful sign-in.
  StartCoroutine(CheckAppVersionOnServer());
}

void InitGame::OnDynamicAssetsLoaded(const std::map<std::string, std::string>&) {
  // The handlers serve one result only; both are removed whichever of the two events arrives.
  RemoveDynamicAssetHandlers();
  ShowLoginIcon();
}

void InitGame::OnDynamicAssetsLoadFailed(const std::string& error) {
  DebugUtils::LogError(DebugType::Other, "Failed to load dynamic assets for login icon: " + error);
  RemoveDynamicAssetHandlers();
}

// Calling this with nothing attached changes nothing: the handle is empty and the tokens are
// already zero. That lets it be used before subscribing, after either result and on destruction.
void InitGame::RemoveDynamicAssetHandlers() {
  if (NakamaDynamicAssetHandler* assets = assetService_.get()) {
    assets->OnAssetsLoaded.Remove(assetsLoadedToken_);
    assets->OnAssetsLoadFailed.Remove(assetsFailedToken_);
  }
  assetService_.reset();
  assetsLoadedToken_ = 0;
  assetsFailedToken_ = 0;
}

net::HttpClient& InitGame::Http() {
  // Created on first use and then shared by the icon loader, the analytics posts and the hot-fix
  // downloads. Results are posted to the main thread, so the code that receives them may touch
  // game objects.
  if (!http_) http_ = std::make_unique<net::HttpClient>(net::MainThreadPoster(), kHttpWorkers);
  return *http_;
}

void InitGame::ShowLoginIcon() {
  NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance();
  const std::optional<std::string> url = assets != nullptr ? assets->GetAssetUrl(kLoginIconKey) : std::nullopt;
  // No address, an empty one or no images to fill all mean there is no icon to load.
  if (!url || url->empty() || _loginIconList.empty()) return;
  if (!imageLoader_) {
    imageLoader_ = std::make_unique<net::ImageLoader>(
        Http(), std::filesystem::path(engine::Application::persistentDataPath()) / "ImageCache");
  }
  // The sprite is referred to by this cache path, so the downloaded picture is found again from
  // its address alone.
  const std::filesystem::path cached = imageLoader_->CachePathFor(*url);
  for (const engine::Handle<engine::Image>& image : _loginIconList) {
    if (!image) continue;
    // Each image has its own request and its own handle, so one destroyed image does not affect
    // the others.
    imageLoader_->Load(*url, net::CacheMode::UseCache, {}, [image, cached](const net::ImageResult& result) {
      if (!result.Ok()) {
        DebugUtils::LogError(DebugType::NetWork, "Login icon not loaded: " + result.error);
        return;
      }
      if (engine::Image* target = image.get()) target->SetSprite(engine::SpriteRef{kLoginIconKey, cached});
    });
  }
}

engine::Routine InitGame::CheckAppVersionOnServer() {
  NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr) co_return;
  NakamaRPCUtility::AppVersionsAnswer answer;
  // The error text is carried out of the try block, so the result is handled in one place after
  // the wait.
  std::string failure;
  try {
    std::shared_future<NakamaRPCUtility::AppVersionsAnswer> call =
        NakamaRPCUtility::GetAppVersionsAsync(manager->client, manager->session, false);
    answer = co_await call;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    DebugUtils::LogError(DebugType::Other, "Error checking app version: " + failure);
    co_return;
  }
  // An answer without success or data is ignored, and the player keeps playing with the installed
  // version.
  if (answer && answer->success && answer->data) {
    CheckAppVersion(answer->data->current_version, answer->data->min_version);
  }
}

void InitGame::CheckAppVersion(const std::string& currentVersionStr, const std::string& minVersionStr) {
  std::vector<int32_t> current;
  std::vector<int32_t> minimum;
  std::vector<int32_t> local;
  // All three versions must be readable. If one is not, no dialog is shown, since a wrong
  // comparison could force an update.
  try {
    current = ParseVersion(currentVersionStr);
    minimum = ParseVersion(minVersionStr);
    local = ParseVersion(NakamaConfig::GetDefault().ClientVersion);
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::Other, std::string("Error parsing versions: ") + e.what());
    return;
  }
  // The minimum is tested first because it is the stricter rule. With minimum 1.3 and current 1.5,
  // a local 1.2 must update, 1.4.2 is only offered an update, and 1.5 sees nothing.
  if (IsBelow(local, minimum)) {
    isForceUpdate = true;
    ShowDialogNoArgument(DialogType::ForceUpdateDlg);
  } else if (IsBelow(local, current)) {
    isForceUpdate = false;
    ShowDialogNoArgument(DialogType::UpdateDlg);
  }
}

void InitGame::OnFailedAuthentication(const std::string& errorMessage) {
  // Ban errors open no dialog from here.
  if (NakamaManager::IsBanError(errorMessage)) return;
  // The error texts are matched exactly; any other text leaves the screen as it is.
  if (errorMessage == "user_not_allowed") {
    ShowDialogNoArgument(DialogType::LostNetworkDlg);
  } else if (errorMessage == "update_required") {
    ShowDialogNoArgument(DialogType::ForceUpdateDlg);
  }
}

void InitGame::ShowDialogNoArgument(DialogType type) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->ShowDialog(type, {}, DialogType::None);
  } else {
    DebugUtils::LogError(DebugType::UI, "No dialog manager to show " + DialogTypeName(type));
  }
}

// --- Legacy analytics -------------------------------------------------------------------------

engine::Routine InitGame::ResendLegacyAnalytics() {
  const std::string folder = engine::Application::persistentDataPath();
  const std::pair<std::string_view, std::string> files[] = {
      {NetworkConfig::LevelDataFile, NetworkConfig::AnalyticsDataAddress()},
      {NetworkConfig::MoneySpendFile, NetworkConfig::AnalyticsMoneySpendAddress()},
  };
  for (const auto& [file, address] : files) {
    // No separator is added, so the configured file name has to bring its own leading slash.
    const std::string path = folder + std::string(file);
    const std::optional<std::string> text = ReadText(path);
    // Nothing waiting in a file ends the resend; the next start tries again.
    if (!text || text->empty() || *text == " ") co_return;
    // Awaited inside the loop, so the second file is sent only after the first has finished,
    // whatever its result.
    co_await PostLegacyFile(path, address, *text);
  }
}

engine::Routine InitGame::PostLegacyFile(std::string path, std::string address, std::string text) {
  // Without a usable address the file is left untouched, so its data waits for a later start.
  if (!IsWebAddress(address)) {
    DebugUtils::LogError(DebugType::NetWork, "Legacy analytics kept in " + path + ": no http or https address is set");
    co_return;
  }
  net::RequestOptions options;
  options.timeout = kLegacyPostTimeout;
  std::shared_future<net::HttpResponse> response = Http().PostFormAsync(address, {{"data", text}}, options);
  const net::HttpResponse result = co_await response;
  if (!result.Ok()) {
    DebugUtils::LogError(DebugType::NetWork, "   |      " + result.error + "    Analytics|    ");
    co_return;
  }
  // A completed request is not enough: only the exact body "success" lets the file be emptied. Any
  // other answer keeps the data.
  if (result.body != "success") co_return;
  // Opening with truncation is what empties the file; nothing is written to it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) DebugUtils::LogError(DebugType::IO, "Legacy analytics sent but " + path + " could not be emptied");
}

// --- Hot-fix download ---------------------------------------------------------------------------

namespace {

constexpr std::string_view kBundleList = "AssetBundles";
constexpr std::string_view kBundleListManifest = "AssetBundles.manifest";
constexpr std::string_view kLuaBundle = "/AB/lua/lua.ab";
constexpr std::string_view kLevelInfoBundle = "/AB/levelinfo/levelinfo.ab";
constexpr std::string_view kLuaUnpackTrigger = "luainfo";
constexpr std::string_view kMetaSuffix = ".meta";
constexpr const char* kLuaModuleAssets[] = {"level.lua", "levelDispose.lua", "util.lua"};

void LogHotFixError(const std::string& error, std::string_view where) {
  DebugUtils::LogError(DebugType::NetWork, "   |      " + error + "    " + std::string(where) + "|    ");
}

std::string DataFolder() { return engine::Application::persistentDataPath(); }

void EnsureFolder(const std::string& path) {
  // A folder that already exists is not an error. A real failure is only logged, and the later
  // writes will fail on their own.
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) DebugUtils::LogError(DebugType::IO, "Cannot create " + path + ": " + ec.message());
}

// The manifest inside a bundle list's bytes; nothing (with the reason) when there is none.
std::optional<engine::AssetBundleManifest> ManifestOf(const std::optional<engine::AssetBundle>& bundle) {
  if (!bundle) return std::nullopt;
  return bundle->LoadManifest();
}

bool AllSafeNames(const std::vector<std::string>& names, std::string& refused) {
  for (const std::string& name : names) {
    // Both the bundle and its manifest become file names on disk, so the derived name is tested
    // too. The first bad name is reported; an empty list passes.
    if (!net::IsSafeBundleName(name) || !net::IsSafeBundleName(InitGame::ManifestName(name))) {
      refused = name;
      return false;
    }
  }
  return true;
}

// Hash -> name, as the two lists are compared.
std::map<std::string, std::string> ByHash(const engine::AssetBundleManifest& manifest) {
  std::map<std::string, std::string> byHash;
  for (const std::string& name : manifest.GetAllAssetBundles()) {
    // Keyed by content hash, so a changed bundle gets a new key even when its name stays the same.
    // Of two entries with equal hashes, the later name is kept.
    byHash[manifest.GetAssetBundleHash(name).value_or("")] = name;
  }
  return byHash;
}

}  // namespace

std::string InitGame::BundleFolder() { return DataFolder() + "/AB"; }

std::string InitGame::ManifestName(std::string_view bundleName) {
  // Cuts at the first dot: "room/room.ab" gives "room/room.ab.manifest", and a name without a dot
  // is kept whole before the suffix. The list's own manifest does not follow this form and has its
  // own constant.
  return std::string(bundleName.substr(0, bundleName.find('.'))) + ".ab.manifest";
}

std::shared_future<net::HttpResponse> InitGame::Request(const std::string& url, net::Timeout timeout) {
  net::RequestOptions options;
  options.timeout = timeout;
  return Http().GetAsync(url, options);
}

void InitGame::SaveRecordQuietly() {
  try {
    // A failed save leaves the changed flags in memory, so the download routines can go on and a
    // later save can write them.
    UserDataManager::Instance().Save(false);
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::IO, std::string("The player record could not be saved: ") + e.what());
  }
}

void InitGame::FailHotFix(const std::string& why) {
  DebugUtils::LogError(DebugType::NetWork, "Hot-fix download stopped: " + why);
  // DownloadOne reads this flag to stop the calling routine, and StartAsyncLoad takes it as leave
  // to load with what is installed.
  hotFixFailed_ = true;
}

engine::Routine InitGame::HotFixLoad() {
  const std::string folder = DataFolder();
  std::error_code ec;
  if (UserDataManager::Instance().userData().isDownloadAB) {
    if (std::filesystem::exists(BundleFolder() + "/" + std::string(kBundleList), ec)) {
      // The running download is kept in a field so that StartLoadData can stop it. With a list on
      // disk only the differences are fetched; without one, everything is.
      hotFixDownLoadCoroutine = StartCoroutine(LoadServerManifest());
    } else {
      hotFixDownLoadCoroutine = StartCoroutine(DownLoadAssetBundle());
    }
  } else {
    EnsureFolder(folder + "/Lua");
    EnsureFolder(folder + "/Level");
    if (!std::filesystem::exists(BundleFolder(), ec)) {
      EnsureFolder(BundleFolder());
      hotFixDownLoadCoroutine = StartCoroutine(DownLoadAssetBundle());
    }
  }
  co_await engine::NextFrame{};
}

// Asks the service whether a newer set of bundles exists. The result goes through the reference,
// so the caller must stay alive during the wait; both callers do so by awaiting. An empty list
// tells them to stop.
engine::Routine InitGame::FetchServiceList(int framesBeforeList, std::optional<engine::AssetBundleManifest>& list) {
  list.reset();
  net::HttpResponse answer = co_await Request(serverPath + "/AB/version.ab", kHotFixRequestTimeout);
  // Nothing is started here. If the service has not answered before, isHotFixConnected is still
  // false and the StartLoadData message begins normal loading.
  if (!answer.Ok()) {
    LogHotFixError(answer.error, "HotFixGetData");
    co_return;
  }
  isHotFixConnected = true;
  // Held until the StartLoadData message or the legacy version check raises the flag.
  co_await engine::WaitUntil{[this] { return CanContinue; }};
  isHotFix = true;
  std::string error;
  const std::optional<engine::AssetBundle> versionBundle = engine::AssetBundle::LoadFromMemory(answer.body, error);
  const std::optional<std::string> served =
      versionBundle ? versionBundle->LoadTextAsset("version") : std::optional<std::string>();
  // An unreadable version bundle or an equal version means there is nothing to update. A bundle
  // without the text "version" does not compare equal, so the check goes on to the list.
  if (!versionBundle || served == engine::Application::version()) {
    StartLoadingData();
    co_return;
  }
  if (framesBeforeList > 0) co_await engine::WaitFrames{framesBeforeList};

  answer = co_await Request(serverPath + "/AB/" + std::string(kBundleList), kHotFixRequestTimeout);
  isHotFixConnected = true;
  co_await engine::WaitUntil{[this] { return CanContinue; }};
  isHotFix = true;
  if (!answer.Ok()) {
    LogHotFixError(answer.error, "HotFixGetData");
    StartLoadingData();
    co_return;
  }
  std::optional<engine::AssetBundleManifest> fetched = ManifestOf(engine::AssetBundle::LoadFromMemory(answer.body, error));
  if (!fetched) {
    StartLoadingData();
    co_return;
  }
  std::string refused;
  if (!AllSafeNames(fetched->GetAllAssetBundles(), refused)) {
    // One bad name makes the whole list untrustworthy; nothing is written.
    DebugUtils::LogError(DebugType::NetWork, "Hot-fix bundle list refused: unsafe name \"" + refused + "\"");
    StartLoadingData();
    co_return;
  }
  // Handed over only after every test has passed, so a caller that sees a list can rely on its
  // names having been checked.
  list = std::move(fetched);
}

engine::Routine InitGame::DownloadOne(std::string name, bool& ok) {
  // Cleared before the download starts, because a refused name can finish it before the wait
  // begins; clearing it later would lose that signal and wait for ever.
  finishDownload = false;
  StartCoroutine(DownloadResourceCortine(serverPath, name, BundleFolder()));
  co_await engine::WaitUntil{[this] { return finishDownload; }};
  // The wait ends for success and failure alike, so the result is taken from the failure flag.
  ok = !hotFixFailed_;
}

engine::Routine InitGame::DownloadBundleAndManifest(std::string name, bool& ok) {
  co_await DownloadOne(name, ok);
  // The manifest is requested only if its bundle arrived, and ok then reports the second download.
  if (ok) co_await DownloadOne(ManifestName(name), ok);
}

engine::Routine InitGame::DownLoadAssetBundle() {
  std::optional<engine::AssetBundleManifest> list;
  co_await FetchServiceList(0, list);
  if (!list) co_return;

  UserDataManager& manager = UserDataManager::Instance();
  // Cleared and saved before the first file, so an interrupted run still knows that the level
  // files have to be unpacked.
  manager.userData().isUnloadAB = false;
  SaveRecordQuietly();
  const std::vector<std::string> names = list->GetAllAssetBundles();
  getHotfixNumberFinished = true;
  // Each bundle counts twice, for itself and its manifest, and the list and its manifest add two:
  // 5 bundles give 12.
  hotFixResTotal = 2 * static_cast<int32_t>(names.size()) + 2;
  bool ok = true;
  for (const std::string& name : names) {
    co_await DownloadBundleAndManifest(name, ok);
    // The failure is already logged and flagged, so StartAsyncLoad takes over from here.
    if (!ok) co_return;
  }
  // The list goes last, so a list on disk never names a bundle that did not arrive.
  co_await DownloadOne(std::string(kBundleList), ok);
  if (!ok) co_return;
  StartCoroutine(DownloadResourceCortine(serverPath, std::string(kBundleListManifest), BundleFolder()));
  co_await engine::NextFrame{};

  WriteLuaFile();
  StartCoroutine(UnloadLevelInfo());
  // Set only at the end. From then on HotFixLoad compares lists instead of downloading the whole
  // set.
  if (!manager.userData().isDownloadAB) {
    manager.userData().isDownloadAB = true;
    SaveRecordQuietly();
  }
}

// The strings are taken by value because the routine may be started without being awaited, when
// the caller's temporaries are already gone.
engine::Routine InitGame::DownloadResourceCortine(std::string AssetsHost, std::string AssetName,
                                                  std::string saveLocalPath) {
  const std::optional<std::filesystem::path> target = net::BundlePath(saveLocalPath, AssetName);
  if (!target) {
    FailHotFix("refused bundle name \"" + AssetName + "\"");
    // Even a refused name must raise this, or DownloadOne would wait for ever.
    finishDownload = true;
    co_return;
  }
  net::RequestOptions options;
  options.timeout = kHotFixFileTimeout;
  const net::HttpResponse answer = co_await Http().DownloadToFileAsync(AssetsHost + "/AB/" + AssetName, *target, options);
  // Raised before the result is examined. There is no pause before FailHotFix, so the waiting
  // routine sees both values together.
  finishDownload = true;
  if (!answer.Ok()) {
    FailHotFix(AssetName + ": " + answer.error);
    co_return;
  }
  // Only files that arrived are counted, so the shown progress never includes a failed one.
  ++hotFixResCount;
}

engine::Routine InitGame::LoadServerManifest() {
  std::optional<engine::AssetBundleManifest> list;
  co_await FetchServiceList(1, list);
  if (!list) co_return;

  std::string error;
  const std::string localListPath = BundleFolder() + "/" + std::string(kBundleList);
  std::optional<engine::AssetBundleManifest> local = ManifestOf(engine::AssetBundle::LoadFromFile(localListPath, error));
  if (!local) {
    DebugUtils::LogError(DebugType::IO, "Local bundle list unreadable, every bundle is fetched again: " + error);
    // An empty list makes every served bundle look new, and nothing is deleted.
    local.emplace();
  }
  const std::map<std::string, std::string> serverByHash = ByHash(*list);
  const std::map<std::string, std::string> localByHash = ByHash(*local);
  deleteABName.clear();
  downloadABName.clear();
  // A changed bundle appears on both sides: its old hash is missing on the server and its new hash
  // is missing here, so the same name is deleted and then downloaded.
  for (const auto& [hash, name] : localByHash) {
    if (!serverByHash.contains(hash)) deleteABName.push_back(name);
  }
  for (const auto& [hash, name] : serverByHash) {
    if (!localByHash.contains(hash)) downloadABName.push_back(name);
  }
  std::string refused;
  // These names come from the disk and are about to be used for deletion, so they are tested as
  // well; the served names were tested in FetchServiceList.
  if (!AllSafeNames(deleteABName, refused)) {
    DebugUtils::LogError(DebugType::IO, "Local bundle list refused: unsafe name \"" + refused + "\"");
    StartLoadingData();
    co_return;
  }

  const bool nothingChanged = deleteABName.empty() && downloadABName.empty();
  if (nothingChanged) {
    // Equal lists do not prove that the files are present, so that routine looks for missing ones
    // and sets its own total.
    StartCoroutine(JudgeLackOfFile());
  } else {
    getHotfixNumberFinished = true;
    // With one changed bundle, both lists hold one name: 2 * 2 + 2 = 6, made of two deleted files,
    // two downloaded ones, and the list with its manifest.
    hotFixResTotal = 2 * static_cast<int32_t>(deleteABName.size() + downloadABName.size()) + 2;
  }
  // Deletion has to come before the downloads: a changed bundle has the same name in both lists,
  // and the other order would remove the new file.
  for (const std::string& name : deleteABName) {
    for (const std::string& file : {name, name + ".manifest"}) {
      if (const auto path = net::BundlePath(BundleFolder(), file)) {
        std::error_code ec;
        std::filesystem::remove(*path, ec);
      }
    }
    // Counted whether or not the files existed, so the total can still be reached.
    hotFixResCount += 2;
  }
  bool ok = true;
  for (const std::string& name : downloadABName) {
    co_await DownloadBundleAndManifest(name, ok);
    if (!ok) co_return;
    if (name == kLuaUnpackTrigger) WriteLuaFile();
  }
  UserDataManager& manager = UserDataManager::Instance();
  if (nothingChanged) {
    // Also covers an earlier run that brought the bundles but ended before the levels were
    // unpacked.
    if (!manager.userData().isUnloadAB) StartCoroutine(UnloadLevelInfo());
    co_return;
  }
  manager.userData().isUnloadAB = false;
  SaveRecordQuietly();
  // The list is replaced only after the bundles. If a download fails, the old list stays on disk
  // and the next comparison finds the differences again.
  co_await DownloadOne(std::string(kBundleList), ok);
  if (!ok) co_return;
  co_await DownloadOne(std::string(kBundleListManifest), ok);
  if (!ok) co_return;
  StartCoroutine(UnloadLevelInfo());
}

engine::Routine InitGame::JudgeLackOfFile() {
  co_await engine::NextFrame{};
  std::string error;
  const std::optional<engine::AssetBundleManifest> local =
      ManifestOf(engine::AssetBundle::LoadFromFile(BundleFolder() + "/" + std::string(kBundleList), error));
  std::vector<std::string> missing;
  if (local) {
    for (const std::string& name : local->GetAllAssetBundles()) {
      std::error_code ec;
      // The error code version keeps a failed lookup from throwing; such a file counts as missing.
      if (!std::filesystem::exists(BundleFolder() + "/" + name, ec)) missing.push_back(name);
    }
  } else {
    DebugUtils::LogError(DebugType::IO, "Local bundle list unreadable: " + error);
  }
  std::string refused;
  if (!AllSafeNames(missing, refused)) {
    FailHotFix("unsafe name \"" + refused + "\" in the local bundle list");
    co_return;
  }
  // The list itself is not fetched again, so nothing is added: 3 missing bundles give 6. With none
  // missing the total is 0 and StartAsyncLoad has nothing to wait for.
  hotFixResTotal = 2 * static_cast<int32_t>(missing.size());
  getHotfixNumberFinished = true;
  bool ok = true;
  for (const std::string& name : missing) {
    co_await DownloadBundleAndManifest(name, ok);
    if (!ok) co_return;
  }
}

engine::Routine InitGame::UnloadLevelInfo() {
  const std::string folder = DataFolder();
  std::string error;
  std::error_code ec;
  const std::string bundlePath = folder + std::string(kLevelInfoBundle);
  if (std::filesystem::exists(bundlePath, ec)) {
    const std::optional<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(bundlePath, error);
    if (!bundle) {
      // A broken bundle must not cost the level files already there.
      DebugUtils::LogError(DebugType::IO, "Level bundle not unpacked: " + error);
    } else {
      const std::filesystem::path levels = folder + "/Level";
      EnsureFolder(levels.string());
      // Old level files go first, so a level that is absent from the new bundle does not linger as
      // an override. Subfolders and .meta files are left alone.
      for (const auto& entry : std::filesystem::directory_iterator(levels, ec)) {
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc)) continue;
        if (entry.path().filename().string().ends_with(kMetaSuffix)) continue;
        std::filesystem::remove(entry.path(), fileEc);
      }
      for (const std::string& asset : bundle->GetAllAssetNames()) {
        const std::optional<std::string> text = bundle->LoadTextAsset(asset);
        // Keeps only the file name: "assets/level/level_12.txt" becomes "level_12.txt". Without a
        // slash the search result plus one wraps to 0, so the whole name is used.
        const std::string_view fileName = std::string_view(asset).substr(asset.find_last_of('/') + 1);
        // The name comes out of a downloaded bundle, so it has to pass the same path test as the
        // bundles before anything is written.
        const std::optional<std::filesystem::path> target = net::BundlePath(levels, fileName);
        if (!text || !target) {
          DebugUtils::LogError(DebugType::IO, "Level bundle entry \"" + asset + "\" skipped");
          continue;
        }
        engine::AtomicFile::Write(*target, *text);
      }
      // Set after the entries have been gone through; a bundle that could not be opened leaves it
      // unset.
      UserDataManager::Instance().userData().isUnloadAB = true;
      SaveRecordQuietly();
    }
  }
  co_await engine::NextFrame{};
}

void InitGame::WriteLuaFile() {
  const std::string folder = DataFolder();
  std::string error;
  const std::optional<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(folder + std::string(kLuaBundle), error);
  if (!bundle) {
    DebugUtils::LogError(DebugType::IO, "Script bundle not unpacked: " + error);
    return;
  }
  // Kept as the service sent them; the script host reads only the shipped folder.
  EnsureFolder(folder + "/Lua");
  for (const char* asset : kLuaModuleAssets) {
    const std::optional<std::string> text = bundle->LoadTextAsset(asset);
    if (!text) {
      DebugUtils::LogError(DebugType::IO, std::string("Script bundle has no ") + asset);
      // One absent script does not stop the remaining ones from being written.
      continue;
    }
    // The suffix is added to the asset name, so "level.lua" is stored as "level.lua.txt".
    engine::AtomicFile::Write(folder + "/Lua/" + asset + ".txt", *text);
  }
}

void InitGame::StartAsyncLoad() {
  // Runs its body once. With 11 of 12 files done it waits, unless a failure has been flagged, in
  // which case the remaining files are not waited for.
  if (isStartLoad || (hotFixResCount < hotFixResTotal && !hotFixFailed_)) return;
  isStartLoad = true;
  if (loadingBar) loadingBar->SetValue(kLoadingBarStart);
  StartLoadingData();
}

void InitGame::UpdateSlider() {
  // Progress is shown only while a download with a known total is running. Leaving when the count
  // reaches the total also keeps a zero total out of the division below.
  if (!isHotFix || isStartLoad || hotFixResCount >= hotFixResTotal || !getHotfixNumberFinished) return;
  const float dt = engine::Time::deltaTime();
  hotFixStoptimer += dt;
  if (LocalizationText* label = slideText.get()) {
    // The key is cleared because the label now shows composed text, not one looked-up string.
    label->KeyString.clear();
    label->SetText(UIPersianUtils::ToPersian(LanguageConfig::GetString(kUpdatingKey) + "(" +
                                              std::to_string(hotFixResCount) + "/" +
                                              std::to_string(hotFixResTotal) + ")"));
  }
  hotFixtimer += dt;
  const float target = static_cast<float>(hotFixResCount) / static_cast<float>(hotFixResTotal);
  if (!loadingBar) return;
  const float bar = loadingBar->value();
  // Once the bar has reached the real progress its timer goes to zero, so the blend weight below
  // is zero and the bar holds until another file arrives.
  if (bar >= target) hotFixtimer = 0.0f;
  // Moves towards a point 0.1 beyond the real progress, with a weight that grows over five
  // seconds. At 3 of 10 files the aim is 0.4; from 0.2 after one second it becomes 0.2 + 0.2 * 0.2
  // = 0.24.
  loadingBar->SetValue(bar + (target + 0.1f - bar) * std::clamp(hotFixtimer / 5.0f, 0.0f, 1.0f));
}

// --- Legacy version check -----------------------------------------------------------------------

engine::Routine InitGame::ConfirmVersion() {
  const std::optional<int32_t> native = LegacyVersionRule::NativeVersion(engine::Application::version());
  const net::HttpResponse answer = co_await Request(NetworkConfig::GetVersionURL(), kHotFixRequestTimeout);
  if (!answer.Ok()) {
    LogHotFixError(answer.error, "ConfirmVersion");
    // An unreachable version service must not block the start, so the waiting routines are
    // released.
    CanContinue = true;
    co_return;
  }
  UserDataManager& manager = UserDataManager::Instance();
  const LegacyVersionRule::Outcome outcome = LegacyVersionRule::Decide(native, answer.body, manager.versionData.Version);
  if (outcome.connected) isCanConnectVersionService = true;
  // The versions are saved one after another, so the last one remains in the record. A failed save
  // is logged and does not change the action below.
  for (int32_t version : outcome.savedVersions) {
    manager.versionData.Version = version;
    try {
      manager.SaveVersion();
    } catch (const std::exception& e) {
      DebugUtils::LogError(DebugType::IO, std::string("The version record could not be saved: ") + e.what());
    }
  }
  switch (outcome.action) {
    // Neither update case raises CanContinue here; only the Continue case does so directly.
    case LegacyVersionRule::Action::ForceUpdate:
      isForceUpdate = true;
      CreateAndShowDialog(DialogType::ForceUpdateDlg);
      break;
    case LegacyVersionRule::Action::OfferUpdate:
      isForceUpdate = false;
      CreateAndShowDialog(DialogType::UpdateDlg);
      break;
    case LegacyVersionRule::Action::Continue:
      CanContinue = true;
      break;
  }
}

void InitGame::CreateAndShowDialog(DialogType type) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    // This check can run before LoadingSequence has built the dialogs, so the dialog is created
    // first.
    dialogs->CreateDialog(type);
    dialogs->ShowDialog(type, {}, DialogType::None);
  } else {
    DebugUtils::LogError(DebugType::UI, "No dialog manager to show " + DialogTypeName(type));
  }
}

// --- The rest ---------------------------------------------------------------------------------

std::optional<engine::SpriteRef> InitGame::GetAtlasImage(std::string_view spriteName) const {
  // The order is the priority: when several atlases hold the name, the first one wins. Atlases
  // that are not assigned are skipped.
  for (const auto* atlas : {bedRoomAtlas.get(), wallAtlas.get(), antechAtlas.get()}) {
    if (atlas == nullptr) continue;
    if (auto sprite = atlas->GetSprite(spriteName)) return sprite;
  }
  return std::nullopt;
}

void InitGame::DeleteNakamaManager() {
  // Destroyed immediately, not at the end of the frame, so no later code in this frame works with
  // the old manager.
  if (NakamaManager* manager = NakamaManager::instance()) engine::Object::DestroyImmediate(manager);
}

std::vector<uint8_t> InitGame::Serialize(const store::NrbfObject& data) const {
  return store::NrbfWriter().Write(data);
}

void InitGame::CreateModelFile(const std::filesystem::path& path, const std::string& name,
                               const std::vector<uint8_t>& info) const {
  const std::filesystem::path file = path / name;
  std::error_code ec;
  // An existing file is kept as it is, so this only ever writes the first version. The folder must
  // already exist.
  if (std::filesystem::exists(file, ec)) return;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(info.data()), static_cast<std::streamsize>(info.size()));
  // A failed open also ends here, since writing to a stream that is not open leaves it in the
  // failed state.
  if (!out) DebugUtils::LogError(DebugType::IO, "Could not write " + file.string());
}

void InitGame::OnDestroy() {
  // The manager may already be gone during shutdown, and its handler lists with it.
  if (NakamaManager* manager = NakamaManager::instance()) {
    manager->OnAuthenticationFailed.Remove(authFailedToken_);
    manager->OnAuthenticationSuccess.Remove(authSuccessToken_);
  }
  RemoveDynamicAssetHandlers();
  MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::StartLoadData,
                                                         MessageHandler(this, &InitGame::StartLoadData));
  // Cleared only while it still points here, so a newer boot object that has taken the place is
  // not lost.
  if (instance.get() == this) instance.reset();
}

}  // namespace game
