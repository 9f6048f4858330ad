// The player's whole saved state. Member names and order are those of the save file, the
// change set and the server copy, letter for letter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types/DropType.h"
#include "core/record/ItemUnlockInfo.h"
#include "core/record/PositionInfo.h"
#include "core/record/RotationInfo.h"
#include "core/config/ShopConfigData.h"
#include "engine/system/SystemLanguage.h"
#include "savefile/NrbfValue.h"

namespace game {

// Values here are the constructor's; the first-run defaults are the record manager's. A null
// text or list in an older file reads as empty; absent members read as zero, false or empty.
struct UserData {
  int32_t coin = 0;
  int32_t level = 0;
  int32_t preLevel = 0;
  int32_t life = 0;
  int64_t lifeConsumeTime = 0;  // whole seconds; -1 none
  int32_t exp = 0;
  int32_t medal = 0;
  int32_t moneySpend = 0;
  int64_t LastBuyTime = 0;
  bool soundEnabled = false;
  bool firstEnterGame = false;
  bool musicEnabled = false;
  bool notificationEnabled = false;
  bool removeAdPurchased = false;
  bool isDownloadAB = false;
  bool isUnloadAB = false;
  int32_t popRateLevel = 0;
  int32_t sessionCount = 0;
  int64_t lastQuitTime = 0;
  int64_t lastLoginDay = 0;
  std::string facebookId;
  std::vector<std::string> sentGiftFriendIds;
  std::vector<ItemUnlockInfo> unlockItemInfo;
  int32_t unlockRoomIds = 0;
  int32_t videoLeft = 0;
  int32_t scrollNum = 0;
  int32_t stage = 1;
  std::string finishTaskString;  // task ids, each followed by ';'
  std::string currDoTaskString;  // task ids separated by ';'
  int32_t plotFinishNum = 0;
  bool unlimitedLife = false;
  int64_t lifeRecoverTime = 0;
  int64_t unlimitedLifeTM = 0;       // seconds; -1 none
  int64_t unlimitedLifeStartTM = 0;  // Unix seconds; -1 none
  int64_t SaleStartTM = 0;
  int64_t SaleTM = 0;
  bool isSaling = false;
  int64_t BankSaleStartTM = 0;
  int64_t BankSaleTM = 0;
  bool isBanking = false;
  bool isShowBankLastTime = false;
  engine::SystemLanguage language = engine::SystemLanguage::Afrikaans;  // Unknown (43) is Persian
  std::string castleName;
  std::string catName;
  std::string avatarId;
  int32_t tutorialProgress = 0;
  bool isCatUnlock = false;
  int32_t bombNumber = 0;         // AreaBomb
  int32_t rainBowBallNumber = 0;  // ColorBomb
  int32_t doubleBeesNumber = 0;   // DoubleBee
  int32_t malletNumber = 0;       // Spoon
  int32_t magicMalletNumber = 0;  // Hammer
  int32_t gloveNumber = 0;        // Glove
  int64_t LastQuitTime = 0;       // local clock ticks (100 ns since year 1)
  store::NrbfDateTime PreGetDailyBonusTime;
  std::string PreGetDailyBonusTime2;
  int32_t SaveDate = 0;
  int32_t SaveMonth = 0;
  int32_t SaveYear = 0;
  int32_t DailyBonuseLevel = 0;
  int32_t LastFinishTaskID = 0;
  int32_t LastFinishTaskStage = 0;
  std::vector<DropType> DailyBonuseArray;
  int32_t watchVideoTime = 0;
  int32_t watchVideoTimeTodayInGameWin = 0;
  std::vector<bool> boosterTutorialShow;
  std::vector<std::string> HasBeenAskForLiftFriendList;
  std::vector<int32_t> UnlockRoleIDList;
  std::vector<int32_t> UnlockRoomIDList;
  std::optional<PositionInfo> cameraSavePositioin;
  std::vector<PositionInfo> roleSavePosition;  // by RoleType; all zero = none saved
  std::vector<RotationInfo> roleSaveRotation;  // by RoleType; all zero = none saved
  std::array<int32_t, 12> boosterPurchaseData{};
  int32_t currentVersion = 0;
  bool UnlockAreaBomb = false;
  bool UnlockDoubleBee = false;
  bool UnlockColorBomb = false;
  bool UnlockSpoon = false;
  bool UnlockHammar = false;
  bool UnlockGlove = false;
  bool NoGoldLevelSend = false;
  bool NoLifeLevelSend = false;
  std::vector<bool> DayPassLevelSend;
  int64_t FirstDownloadTime = -1;  // whole seconds since year 1, local; -1 not set
  std::string FirstDownloadVersion;
  std::string lastVersion;
  std::string nowVersion;
  bool isFreshMan = true;
  int32_t SaleShowNum = 0;
  int32_t SaleShowTime = 0;
  int64_t SaleShowTime_L = 0;
  int32_t BankSaleShowNum = 0;
  int32_t BankSaleShowTime = 0;
  int64_t BankSaleShowTime_L = 0;
  bool ShowMagicBook = false;
  std::string rateVersion;
  int32_t SalePackID = 1;
  int32_t BankNum = 0;
  std::optional<ShopConfigData> productData;  // the purchase in progress
  int64_t ComboStartTM = 0;
  int64_t ComboTM = 0;
  bool isComboing = false;
  int32_t ComboShowNum = 0;
  int64_t LastLoginTime = -1;  // Unix seconds of the last load

  // Level 1, 100 coins and no scrolls: the legacy social login lets a cloud copy replace such a
  // record without asking.
  bool isNewData() const;

  bool operator==(const UserData&) const = default;
};

}  // namespace game
