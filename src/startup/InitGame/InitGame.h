// The boot object of the start scene: brings up the core services when it wakes, runs the
// loading sequence one step per frame, hands over to the start menu, and afterwards turns the
// back key into PressEsc, runs the bank and combo count-downs and checks the app version after
// every sign-in.
#pragma once

#include <any>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/DialogType.h"
#include "core/events/MessageDispatcherType.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRef.h"
#include "engine/objects/Transform.h"
#include "net/HttpResponse.h"
#include "savefile/NrbfObject.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace net {
class HttpClient;
class ImageLoader;
}  // namespace net

namespace engine {
class AssetBundle;
class AssetBundleManifest;
}  // namespace engine

namespace game {

class LocalizationText;
class NakamaDynamicAssetHandler;

class InitGame : public engine::Component {
 public:
  // Denominator of the loading bar's step.
  static constexpr int32_t kResTotal = 36;
  // Where the bar starts.
  static constexpr float kLoadingBarStart = 0.1f;
  // Seconds before the loading sequence starts, after the first frame.
  static constexpr float kLoadingDelaySeconds = 0.1f;
  // Most seconds of frame time the loading waits for the online start-up.
  static constexpr float kOnlineWaitSeconds = 15.0f;
  // Seconds between the end of loading and the start menu.
  static constexpr float kHandOverSeconds = 2.3f;
  // Seconds between two checks of the store item.
  static constexpr float kStoreRetrySeconds = 10.0f;
  static constexpr std::string_view kCastleScenePath = "_Scenes/CastleScene";
  static constexpr std::string_view kGameScenePath = "_Scenes/GameScene";
  // The tutorial progress at which the game scene, not the castle, comes after the start menu.
  static constexpr int32_t kGameSceneTutorialProgress = 2;
  // The base address of the (dormant) hot-fix download service.
  static constexpr std::string_view kUpdateServiceSetting = "legacy.updateServiceUrl";

  static InitGame* Instance() { return instance.get(); }

  InitGame();
  ~InitGame() override;

  // The held background loads; the start menu allows the one that was started.
  std::shared_ptr<engine::AsyncOperation> asyncMainScene;
  std::shared_ptr<engine::AsyncOperation> asyncGameScene;

  // Set with the scene.
  engine::Handle<engine::GameObject> mainSceneUI;
  engine::Handle<engine::Transform> CastleUI;
  engine::Handle<engine::Transform> LogoImage;
  engine::Handle<LocalizationText> loadingText;
  engine::Handle<LocalizationText> slideText;
  engine::Handle<engine::Slider> loadingBar;
  engine::Handle<engine::Text> progressText;
  engine::Handle<engine::GameObject> JiaZai;
  engine::Handle<engine::GameObject> Loading;
  engine::Handle<engine::Transform> CastleAnim;

  // Set by the record manager when it makes a fresh record; nothing reads it.
  bool EnterGameFirstGame = false;

  // Images that show the server-supplied login icon.
  std::vector<engine::Handle<engine::Image>> _loginIconList;

  int32_t _resTotal = kResTotal;
  // Loading steps done.
  int32_t _resCount = 0;

  // Searched by GetAtlasImage; set with the scene.
  std::shared_ptr<const engine::SpriteAtlas> antechAtlas;
  std::shared_ptr<const engine::SpriteAtlas> bedRoomAtlas;
  std::shared_ptr<const engine::SpriteAtlas> wallAtlas;

  // Never loaded by the game; let go when the boot object goes.
  std::shared_ptr<const engine::AssetBundle> imageBundle;
  std::shared_ptr<const engine::AssetBundle> atlasBundle;

  bool isCanConnectVersionService = false;
  // Whether the last version check opened the forced (true) or the optional update dialog.
  bool isForceUpdate = false;
  std::string serverPath;
  bool isHotFix = false;
  bool isHotFixConnected = false;
  engine::Coroutine hotFixDownLoadCoroutine;
  // From wake until the start menu is shown.
  bool isStarting = false;
  // Lets a waiting hot-fix download go on.
  bool CanContinue = false;

  // Hot-fix download units expected and done; the loading restarts once done reaches expected.
  int32_t hotFixResTotal = 7;
  int32_t hotFixResCount = 0;
  // Easing clock of the hot-fix progress bar; the second only accumulates.
  float hotFixtimer = 0.0f;
  float hotFixStoptimer = 0.0f;
  // False while one file download runs.
  bool finishDownload = true;
  // The download list is known.
  bool getHotfixNumberFinished = false;
  // Names of the script modules; nothing reads it.
  std::vector<std::string> downloadLuaName{"util", "level", "levelDispose"};
  std::vector<std::string> downloadABName;
  std::vector<std::string> deleteABName;
  // A finished (or failed) hot-fix download restarted the loading.
  bool isStartLoad = false;

  // Seconds a hot-fix or version request may take before it counts as failed.
  static constexpr net::Timeout kHotFixRequestTimeout = std::chrono::seconds(30);
  static constexpr net::Timeout kHotFixFileTimeout = std::chrono::seconds(300);
  // Key of the progress text on the loading bar.
  static constexpr std::string_view kUpdatingKey = "Main_Updating";

  // The first hit in the bedroom, wall and antechamber atlases.
  std::optional<engine::SpriteRef> GetAtlasImage(std::string_view spriteName) const;

  // Bus handler of StartLoadData: starts the loading again unless a hot-fix service answered.
  void StartLoadData(MessageDispatcherType iMessageType, const std::any& arg);

  // Opens the forced update dialog when the client is below the minimum version, else the
  // optional one when it is below the current version. Unparseable versions are logged and
  // open nothing.
  void CheckAppVersion(const std::string& currentVersionStr, const std::string& minVersionStr);

  // Settles GeneralConfig::HasNotificationPermission for this run.
  void RequestNotificationPermission();
  void OnPermissionGranted(const std::string& permissionName);
  void OnPermissionDenied(const std::string& permissionName);
  void OnPermissionDeniedAndDontAskAgain(const std::string& permissionName);

  // Handlers of the online manager's events.
  void OnAuthenticationSuccess();
  void OnFailedAuthentication(const std::string& errorMessage);

  // The "DayPassLevel" events of every day count fully passed since the first download and
  // not sent before.
  void SendDayPassLevelAnalytic();

  // Remaining seconds of an offer as the castle display shows them: "N Days" above a day,
  // otherwise "HH:MM:SS".
  static std::string FormatRemainingTime(int64_t remainingSeconds);

  // The hot-fix download chain and the legacy version check; nothing in the game starts them.
  // Bundle names from the service are checked before anything is written or deleted under
  // them, and a download replaces its file only when it arrived whole: a failure keeps the old
  // file, is not counted, ends the chain and lets the loading go on with what is there.
  engine::Routine HotFixLoad();
  engine::Routine DownLoadAssetBundle();
  engine::Routine LoadServerManifest();
  engine::Routine JudgeLackOfFile();
  engine::Routine DownloadResourceCortine(std::string AssetsHost, std::string AssetName, std::string saveLocalPath);
  engine::Routine UnloadLevelInfo();
  void WriteLuaFile();
  engine::Routine ConfirmVersion();
  // Per-frame hooks; they change nothing unless a hot-fix download has run.
  void StartAsyncLoad();
  void UpdateSlider();
  // The data folder's bundle folder ("/AB").
  static std::string BundleFolder();
  // A bundle's manifest: the name up to its first "." + ".ab.manifest".
  static std::string ManifestName(std::string_view bundleName);

  // Nothing calls these.
  // Turns the screen to landscape.
  static void DoItBeforeLoadScene();
  // The named sprite from the sprite atlases of imageBundle, or its image file; nothing without
  // the bundle or the sprite.
  std::optional<engine::SpriteRef> GetLocalSprite(std::string_view spriteName) const;
  std::optional<std::filesystem::path> GetLocalTexture(std::string_view spriteName) const;
  void DeleteNakamaManager();
  void CheckFirebase() {}
  // The object graph as a binary object stream: exactly the bytes written.
  std::vector<uint8_t> Serialize(const store::NrbfObject& data) const;
  // Writes the bytes to path + "/" + name unless that file exists.
  void CreateModelFile(const std::filesystem::path& path, const std::string& name,
                       const std::vector<uint8_t>& info) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartLoadingData();
  engine::Routine LoadingSequence();
  // One loading step: the bar and the step count.
  void Step();
  engine::Routine PreloadScene(std::string_view path);
  void EndLoading();
  void HandOver();

  void AddStoreRetryItem();
  void StartLifeService();
  void BankCountDown();
  void ComboCountDown();

  void ShowLoginIcon();
  void OnDynamicAssetsLoaded(const std::map<std::string, std::string>& assets);
  void OnDynamicAssetsLoadFailed(const std::string& error);
  void RemoveDynamicAssetHandlers();
  engine::Routine CheckAppVersionOnServer();

  engine::Routine ResendLegacyAnalytics();
  // Posts the text as the form field "data"; only the answer "success" empties the file.
  engine::Routine PostLegacyFile(std::string path, std::string address, std::string text);

  net::HttpClient& Http();
  // A request whose answer a routine can co_await.
  std::shared_future<net::HttpResponse> Request(const std::string& url, net::Timeout timeout);
  // Steps 1 to 4 shared by both download routines: the service's version, then its bundle list.
  // Nothing in list when the chain ends there (logged, or the loading restarted).
  engine::Routine FetchServiceList(int framesBeforeList, std::optional<engine::AssetBundleManifest>& list);
  // Downloads the bundle and then its manifest, each awaited; false once a download failed.
  engine::Routine DownloadBundleAndManifest(std::string name, bool& ok);
  engine::Routine DownloadOne(std::string name, bool& ok);
  void FailHotFix(const std::string& why);
  static void SaveRecordQuietly();
  static void CreateAndShowDialog(DialogType type);

  static void ShowDialogNoArgument(DialogType type);

  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<net::ImageLoader> imageLoader_;
  int authSuccessToken_ = 0;
  int authFailedToken_ = 0;
  int assetsLoadedToken_ = 0;
  int assetsFailedToken_ = 0;
  engine::Handle<NakamaDynamicAssetHandler> assetService_;
  // A hot-fix download failed or was refused this run.
  bool hotFixFailed_ = false;

  static inline engine::Handle<InitGame> instance;
};

}  // namespace game
