// The game's fixed settings: constants (economy, lives, camera limits, timings, level lists,
// notification ids, store identity, service addresses), the picture and template tables built
// by Load, and the server-supplied game data and product list.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/AvatarDataCollection.h"
#include "core/config/Config.h"
#include "core/config/FrameDataCollection.h"
#include "core/record/ProductInventory.h"
#include "core/types/StoreType.h"
#include "core/ui/UIType.h"
#include "core/ui/UiSpriteLibrary.h"
#include "engine/render/SpriteRef.h"

namespace game {

class GeneralConfig {
 public:
  static constexpr std::string_view GameName = "ولمیرا";
  static constexpr std::string_view PackageName = "com.qemragames.gildmere";
  // Store product ids are this, ".", and the table id.
  static constexpr std::string_view ShopPackageName = "com.qemra.gildmere";

  static constexpr int32_t MaxStage = 8;
  static constexpr int32_t RoleNumber = 5;
  static constexpr int32_t InitialCoinNum = 1000;
  static constexpr int32_t LifeTotal = 5;
  static constexpr int32_t LifeRecoverTime = 1800;  // seconds per life
  static constexpr int32_t BuyFullLifeCost = 900;
  static constexpr int32_t SendNoLifeLevelDataCoinNumber = 900;
  static constexpr float BubbleShowTime = 4.0f;
  static constexpr float RoomUnlockFadeInTime = 2.0f;
  static constexpr float ItemPressShowChangeTime = 0.7f;
  static constexpr float ItemPressShowArrowTime = 0.3f;
  static constexpr float MaxCameraSize = 5.4f;
  static constexpr float MinCameraSize = 2.0f;
  static constexpr float StartCameraSize = 3.2f;
  static constexpr float CameraSlowDownSpeed = 0.06f;
  static constexpr float DragSpeed = 0.5f;
  static constexpr int32_t ChangeItemTutorialStartPlot = 5;
  // Indexed by DropType - 1: AreaBomb, ColorBomb, DoubleBee, Spoon, Hammer, Glove.
  static constexpr std::array<int32_t, 6> ItemUnlockLevel = {14, 25, 34, 9, 19, 28};
  static constexpr std::array<int32_t, 6> ItemUnlockSendNumber = {3, 3, 3, 3, 3, 3};
  static constexpr std::array<int32_t, 6> ItemBuyPrice = {1800, 1800, 1800, 1800, 3600, 2700};
  static constexpr std::array<int32_t, 7> ShowRateLevel = {11, 41, 71, 101, 131, 161, 191};
  static constexpr std::array<int32_t, 3> WatchVideoRewardCoinNumber = {40, 50, 60};
  static constexpr int32_t PerCoinImageContainCoinNumber = 10;
  static constexpr int32_t WatchVideoTimeLimit = 5;
  static constexpr float BubbleMaxLength = 320;
  static constexpr float FixedMaxMoveDistanceX = 125;
  static constexpr float FixedMinMoveDistanceX = -125;
  static constexpr float FixedMaxMoveDistanceY = 125;
  static constexpr float FixedMinMoveDistanceY = -125;
  // The castle camera changes these as rooms open.
  static inline float MaxMoveDistanceX = 5;
  static inline float MinMoveDistanceX = -25;
  static inline float MaxMoveDistanceY = 25;
  static inline float MinMoveDistanceY = -10;
  static constexpr int32_t RemindPlayNotificationID = 10000;
  static constexpr int32_t RemindDailyBonusNotificationID = 20000;
  static constexpr int32_t RemindHintNotificationID = 30000;
  static constexpr int32_t RemindRewardNotificationID = 40000;
  static constexpr int32_t RemindOneLifeRecoverNotificationID = 90000;
  static constexpr int32_t RemindLifeRecoverNotificationID = 90001;
  // Days after the first start on which the day-n progress event goes out.
  static constexpr std::array<int32_t, 9> SendDayPassLevelDay = {1, 2, 3, 4, 5, 6, 7, 14, 30};
  // Nothing sets it; readers take their no-game-data branch.
  static inline bool IsGameConfigLoaded = false;

  // Settings read at use: "account.baseUrl", "support.url" (may be empty), "account.apiKey".
  static std::string AccountManagementBaseURL();
  static std::string SupportURL();
  static std::string GetAPIKey();
  // The account service's base address followed by "/velmira/api/v1/"; the argument is unused.
  static std::string GetUserManagementURL(bool hasStoreEndPoint);

  static game::StoreType StoreType() { return game::StoreType::Myket; }
  static std::string GetStoreName() { return "Myket"; }
  // The game data's friend-request price when it has a friendship section, else 250.
  static int32_t FriendRequestCoinCost();

  // The screen orientation: portrait, landscape-left, or portrait when `portrait` is set.
  static void ForcePortrait();
  static void RestoreLandscape();
  static void ChangeScreenRotationOrientation(bool portrait);

  // The tables below, each rebuilt in full; called when the level-start dialog and the level
  // editor wake.
  static void Load();

  // Pictures by element and cell code; none when the picture is missing.
  static inline std::map<int32_t, std::optional<engine::SpriteRef>> ElementPictures;
  static inline std::map<int32_t, std::optional<engine::SpriteRef>> SkillPictures;
  static inline std::map<int32_t, std::optional<engine::SpriteRef>> CreaterPictures;
  static inline std::map<UIType, std::optional<engine::SpriteRef>> UIPictures;
  static inline std::map<int32_t, std::optional<engine::SpriteRef>> CreaterTexturePictures;
  // Template paths of list items and tips; empty when no template is registered there.
  static inline std::map<int32_t, std::string> ItemCollect;

  // The server's game data (null once the online layer has dropped it).
  static inline std::shared_ptr<Config> GameConfig = std::make_shared<Config>();
  // Null until the online layer has fetched it.
  static inline std::shared_ptr<game::ProductInventory> ProductInventory;
  static inline bool HasNotificationPermission = false;
  // Null when their asset is missing.
  static inline std::shared_ptr<game::AvatarDataCollection> AvatarDataCollection;
  static inline std::shared_ptr<game::FrameDataCollection> FrameDataCollection;
  static inline std::shared_ptr<game::UiSpriteLibrary> UiSpriteLibrary;
};

}  // namespace game
