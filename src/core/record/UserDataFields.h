// The player record's fields by name, in the save file's member order: the one list the save file
// and the server sync both read.
#pragma once

#include "core/record/UserData.h"

namespace game {

// Pairs each name in the player record with a pointer to its member, so that code can walk the
// record without knowing its layout. A caller hands ForEach a visitor, which is called once per
// field, in the order the members are declared in UserData; nothing is stored here and no record
// is needed, since a member pointer is applied to a record later by the visitor. A member added to
// UserData must also be added here at the matching position, or such walks skip it.
class UserDataFields {
 public:
  // Equals the number of visit calls in ForEach and is kept by hand: a field added or removed
  // below has to change this number as well, since nothing in this class derives or checks it.
  static constexpr int kCount = 104;

  // Calls visit(name, &UserData::field) for every field.
  template <class Visit>
  static void ForEach(Visit&& visit) {
    // The pointer's type changes from call to call, here int32_t and further down bool, text,
    // lists and enums, so the visitor must be a generic lambda or have a templated call operator.
    // It is called as an lvalue each time, so one visitor object can gather state over the whole
    // walk.
    visit("coin", &UserData::coin);
    visit("level", &UserData::level);
    visit("preLevel", &UserData::preLevel);
    visit("life", &UserData::life);
    visit("lifeConsumeTime", &UserData::lifeConsumeTime);
    visit("exp", &UserData::exp);
    visit("medal", &UserData::medal);
    visit("moneySpend", &UserData::moneySpend);
    visit("LastBuyTime", &UserData::LastBuyTime);
    visit("soundEnabled", &UserData::soundEnabled);
    visit("firstEnterGame", &UserData::firstEnterGame);
    visit("musicEnabled", &UserData::musicEnabled);
    visit("notificationEnabled", &UserData::notificationEnabled);
    visit("removeAdPurchased", &UserData::removeAdPurchased);
    visit("isDownloadAB", &UserData::isDownloadAB);
    visit("isUnloadAB", &UserData::isUnloadAB);
    visit("popRateLevel", &UserData::popRateLevel);
    visit("sessionCount", &UserData::sessionCount);
    // Differs only in its first letter from LastQuitTime further down. They are separate members,
    // so names have to be compared with case, or one would take the other's value.
    visit("lastQuitTime", &UserData::lastQuitTime);
    visit("lastLoginDay", &UserData::lastLoginDay);
    visit("facebookId", &UserData::facebookId);
    visit("sentGiftFriendIds", &UserData::sentGiftFriendIds);
    visit("unlockItemInfo", &UserData::unlockItemInfo);
    visit("unlockRoomIds", &UserData::unlockRoomIds);
    visit("videoLeft", &UserData::videoLeft);
    visit("scrollNum", &UserData::scrollNum);
    visit("stage", &UserData::stage);
    visit("finishTaskString", &UserData::finishTaskString);
    visit("currDoTaskString", &UserData::currDoTaskString);
    visit("plotFinishNum", &UserData::plotFinishNum);
    visit("unlimitedLife", &UserData::unlimitedLife);
    visit("lifeRecoverTime", &UserData::lifeRecoverTime);
    visit("unlimitedLifeTM", &UserData::unlimitedLifeTM);
    visit("unlimitedLifeStartTM", &UserData::unlimitedLifeStartTM);
    visit("SaleStartTM", &UserData::SaleStartTM);
    visit("SaleTM", &UserData::SaleTM);
    visit("isSaling", &UserData::isSaling);
    visit("BankSaleStartTM", &UserData::BankSaleStartTM);
    visit("BankSaleTM", &UserData::BankSaleTM);
    visit("isBanking", &UserData::isBanking);
    visit("isShowBankLastTime", &UserData::isShowBankLastTime);
    // An enum member, as a visitor sees it: code that handles only integers, flags and text needs
    // a branch for engine::SystemLanguage.
    visit("language", &UserData::language);
    visit("castleName", &UserData::castleName);
    visit("catName", &UserData::catName);
    visit("avatarId", &UserData::avatarId);
    visit("tutorialProgress", &UserData::tutorialProgress);
    visit("isCatUnlock", &UserData::isCatUnlock);
    visit("bombNumber", &UserData::bombNumber);
    visit("rainBowBallNumber", &UserData::rainBowBallNumber);
    visit("doubleBeesNumber", &UserData::doubleBeesNumber);
    visit("malletNumber", &UserData::malletNumber);
    visit("magicMalletNumber", &UserData::magicMalletNumber);
    visit("gloveNumber", &UserData::gloveNumber);
    visit("LastQuitTime", &UserData::LastQuitTime);
    visit("PreGetDailyBonusTime", &UserData::PreGetDailyBonusTime);
    visit("PreGetDailyBonusTime2", &UserData::PreGetDailyBonusTime2);
    visit("SaveDate", &UserData::SaveDate);
    visit("SaveMonth", &UserData::SaveMonth);
    visit("SaveYear", &UserData::SaveYear);
    visit("DailyBonuseLevel", &UserData::DailyBonuseLevel);
    visit("LastFinishTaskID", &UserData::LastFinishTaskID);
    visit("LastFinishTaskStage", &UserData::LastFinishTaskStage);
    visit("DailyBonuseArray", &UserData::DailyBonuseArray);
    visit("watchVideoTime", &UserData::watchVideoTime);
    visit("watchVideoTimeTodayInGameWin", &UserData::watchVideoTimeTodayInGameWin);
    visit("boosterTutorialShow", &UserData::boosterTutorialShow);
    visit("HasBeenAskForLiftFriendList", &UserData::HasBeenAskForLiftFriendList);
    visit("UnlockRoleIDList", &UserData::UnlockRoleIDList);
    visit("UnlockRoomIDList", &UserData::UnlockRoomIDList);
    // The spelling is that of the member, and correcting it in the string alone would break the
    // match with names already stored. The value is an optional, so a visitor must handle the case
    // of no position.
    visit("cameraSavePositioin", &UserData::cameraSavePositioin);
    visit("roleSavePosition", &UserData::roleSavePosition);
    visit("roleSaveRotation", &UserData::roleSaveRotation);
    // The only fixed-size member: a visitor cannot resize it as it would the vectors, and has to
    // deal with a stored list whose length is not 12.
    visit("boosterPurchaseData", &UserData::boosterPurchaseData);
    visit("currentVersion", &UserData::currentVersion);
    visit("UnlockAreaBomb", &UserData::UnlockAreaBomb);
    visit("UnlockDoubleBee", &UserData::UnlockDoubleBee);
    visit("UnlockColorBomb", &UserData::UnlockColorBomb);
    visit("UnlockSpoon", &UserData::UnlockSpoon);
    // Spelled as the member is. UnlockDrop() reports a change of the hammer flag under this same
    // string, so the two must stay equal.
    visit("UnlockHammar", &UserData::UnlockHammar);
    visit("UnlockGlove", &UserData::UnlockGlove);
    visit("NoGoldLevelSend", &UserData::NoGoldLevelSend);
    visit("NoLifeLevelSend", &UserData::NoLifeLevelSend);
    visit("DayPassLevelSend", &UserData::DayPassLevelSend);
    visit("FirstDownloadTime", &UserData::FirstDownloadTime);
    visit("FirstDownloadVersion", &UserData::FirstDownloadVersion);
    visit("lastVersion", &UserData::lastVersion);
    visit("nowVersion", &UserData::nowVersion);
    visit("isFreshMan", &UserData::isFreshMan);
    visit("SaleShowNum", &UserData::SaleShowNum);
    visit("SaleShowTime", &UserData::SaleShowTime);
    // A 64-bit member beside the 32-bit SaleShowTime, with its own name and value; the pair is
    // visited separately, as are BankSaleShowTime and BankSaleShowTime_L.
    visit("SaleShowTime_L", &UserData::SaleShowTime_L);
    visit("BankSaleShowNum", &UserData::BankSaleShowNum);
    visit("BankSaleShowTime", &UserData::BankSaleShowTime);
    visit("BankSaleShowTime_L", &UserData::BankSaleShowTime_L);
    visit("ShowMagicBook", &UserData::ShowMagicBook);
    visit("rateVersion", &UserData::rateVersion);
    visit("SalePackID", &UserData::SalePackID);
    visit("BankNum", &UserData::BankNum);
    visit("productData", &UserData::productData);
    visit("ComboStartTM", &UserData::ComboStartTM);
    visit("ComboTM", &UserData::ComboTM);
    visit("isComboing", &UserData::isComboing);
    visit("ComboShowNum", &UserData::ComboShowNum);
    visit("LastLoginTime", &UserData::LastLoginTime);
  }
};

}  // namespace game
