// Test helper: a player record with every member set away from its constructor value.
#pragma once

#include "core/record/UserData.h"

namespace core_test {

// Builds one player record whose fields carry values a test can tell apart, so a field that a copy
// or a save and load drops, swaps or narrows shows up in a comparison. It starts from the
// constructor's values, assigns member by member and returns the record by value, so each caller
// owns its own copy. The nested lists, the optional parts and the text fields are filled as well.
// A member added to the record needs a line here, or it keeps its constructor value and its loss
// goes unseen.
inline game::UserData FullRecord() {
  game::UserData d;
  d.coin = 1234;
  d.level = 57;
  d.preLevel = 56;
  d.life = 3;
  d.lifeConsumeTime = 63871234567;
  d.exp = 890;
  d.medal = 12;
  d.moneySpend = 7;
  d.LastBuyTime = 63870000001;
  d.soundEnabled = true;
  d.firstEnterGame = true;
  d.musicEnabled = true;
  d.notificationEnabled = true;
  d.removeAdPurchased = true;
  d.isDownloadAB = true;
  d.isUnloadAB = true;
  d.popRateLevel = 20;
  d.sessionCount = 41;
  d.lastQuitTime = 11;
  d.lastLoginDay = 12;
  d.facebookId = "fb-778";
  d.sentGiftFriendIds = {"f1", "f2", "f1"};
  d.unlockItemInfo = {{1, 2, 3}, {2, 5, 1}, {4, 1, 0}, {1, 3, 2}, {3, 3, 3}};
  d.unlockRoomIds = 4;
  d.videoLeft = 2;
  d.scrollNum = 19;
  d.stage = 3;
  d.finishTaskString = "1;2;3;";
  d.currDoTaskString = "4;5";
  d.plotFinishNum = 6;
  d.unlimitedLife = true;
  d.lifeRecoverTime = 63871234999;
  d.unlimitedLifeTM = 3600;
  d.unlimitedLifeStartTM = 1767225600;
  d.SaleStartTM = 21;
  d.SaleTM = 22;
  d.isSaling = true;
  d.BankSaleStartTM = 23;
  d.BankSaleTM = 24;
  d.isBanking = true;
  d.isShowBankLastTime = true;
  // Unknown is a real choice, the value 43 under which the text tables keep Persian, and differs
  // from the constructor's Afrikaans.
  d.language = engine::SystemLanguage::Unknown;
  d.castleName = "\xD9\x82\xD9\x84\xD8\xB9\xD9\x87 \xD9\x86\xD9\x88\xD8\xB1";  // Persian
  d.catName = "\xD9\x85\xD9\x84\xD9\x88\xD8\xB3";
  d.avatarId = "avatar_07";
  d.tutorialProgress = 6;
  d.isCatUnlock = true;
  d.bombNumber = 1;
  d.rainBowBallNumber = 2;
  d.doubleBeesNumber = 3;
  d.malletNumber = 4;
  d.magicMalletNumber = 5;
  d.gloveNumber = 6;
  // Too large for a double to hold exactly: near this size doubles lie 128 apart, so a trip
  // through one changes the last digits.
  d.LastQuitTime = 638712345678901234;
  // The number is below 2^62, so the flag bit and the number share no bits and both can be read
  // back from raw.
  d.PreGetDailyBonusTime.raw = (1ull << 62) | 638700000000000000ull;
  d.PreGetDailyBonusTime2 = "2026:12:27";
  d.SaveDate = 27;
  d.SaveMonth = 12;
  d.SaveYear = 2026;
  d.DailyBonuseLevel = 4;
  d.LastFinishTaskID = 31;
  d.LastFinishTaskStage = 3;
  d.DailyBonuseArray = {game::DropType::Hammer, game::DropType::None, game::DropType::Glove};
  d.watchVideoTime = 2;
  d.watchVideoTimeTodayInGameWin = 1;
  d.boosterTutorialShow = {true, false, true};
  d.HasBeenAskForLiftFriendList = {"ask-1"};
  d.UnlockRoleIDList = {1, 3, 4};
  d.UnlockRoomIDList = {1, 2};
  d.cameraSavePositioin = game::PositionInfo{78.1f, 73.3f, -102.5f};
  // Entries 1 and 3 are all zero here and in the rotations below, so the two lists of five stay in
  // step by index.
  d.roleSavePosition = {{1, 2, 3}, {0, 0, 0}, {4.5f, -1, 0}, {0, 0, 0}, {9, 9, 9}};
  d.roleSaveRotation = {{0, 0, 0, 1}, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, {0, 1, 0, 0}};
  d.boosterPurchaseData = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 7};
  d.currentVersion = 123;
  d.UnlockAreaBomb = true;
  d.UnlockDoubleBee = true;
  d.UnlockColorBomb = true;
  d.UnlockSpoon = true;
  d.UnlockHammar = true;
  d.UnlockGlove = true;
  d.NoGoldLevelSend = true;
  d.NoLifeLevelSend = true;
  d.DayPassLevelSend = {true, true, false, false, false, false, false, false, true};
  d.FirstDownloadTime = 63860000000;
  d.FirstDownloadVersion = "1.1.0";
  d.lastVersion = "1.2.2";
  d.nowVersion = "1.2.3";
  d.isFreshMan = false;
  d.SaleShowNum = 5;
  d.SaleShowTime = 6;
  d.SaleShowTime_L = 63871111111;
  d.BankSaleShowNum = 7;
  d.BankSaleShowTime = 8;
  d.BankSaleShowTime_L = 63872222222;
  d.ShowMagicBook = true;
  d.rateVersion = "1.2.3";
  d.SalePackID = 2;
  d.BankNum = 6500;
  d.productData = game::ShopConfigData{105, 1, 1, "Pack of coins", 5000, "shop_pack_2", "1,5;2,1", "4.99", 30, 0.25f};
  d.ComboStartTM = 31;
  d.ComboTM = 32;
  d.isComboing = true;
  d.ComboShowNum = 9;
  d.LastLoginTime = 1767225601;
  return d;
}

}  // namespace core_test
