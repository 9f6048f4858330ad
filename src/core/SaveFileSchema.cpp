// Stream names and member lists of the saved classes, in declaration order.
#include "core/SaveFileSchema.h"

namespace game {

// Describes how the saved classes appear in the save stream: the class name, the library it
// belongs to and its members. Each description is a function-local static, built on first request
// and shared afterwards, so the functions can be called in any order, even during start-up.
// Types() collects the root classes for the reader in FileIOHelper, and the NrbfClass and NrbfEnum
// specialisations supply the details. The quoted names are part of the file format: changing one
// changes what is written and what is recognised in existing saves.
const std::string& SaveFileSchema::GameLibrary() {
  // The whole text is the library's identity in the stream, in the display form of a .NET assembly
  // name. Its version part is fixed text and does not follow the game's releases.
  static const std::string name =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  return name;
}

const std::string& SaveFileSchema::EngineLibrary() {
  static const std::string name =
      "UnityEngine.CoreModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  return name;
}

const store::SchemaSet& SaveFileSchema::Types() {
  // Holds the addresses of schemas owned by the static bindings below, which live until the
  // program ends. Only the two classes saved as the root of a file are entries; the item,
  // position, rotation and shop classes have bindings but are not listed. A new kind of root
  // record needs an entry here before FileIOHelper can read it back.
  static const store::SchemaSet types{
      &store::NrbfClass<UserData>::Binding().Schema(),
      &store::NrbfClass<VersionInfo>::Binding().Schema(),
  };
  return types;
}

}  // namespace game

namespace store {

using game::SaveFileSchema;

const ClassSchema& NrbfEnum<game::DropType>::Schema() {
  // An enumeration is described by name and library alone, so no list of its values has to be kept
  // in step here.
  static const ClassSchema schema =
      ClassSchema::Enumeration("Strovik.BrenaMatch3.Core.DropType", SaveFileSchema::GameLibrary());
  return schema;
}

// Older saves name the language member's type as the engine named it, so the name stays.
const ClassSchema& NrbfEnum<engine::SystemLanguage>::Schema() {
  // The only type here filed under the engine's library; the others belong to GameLibrary.
  static const ClassSchema schema =
      ClassSchema::Enumeration("UnityEngine.SystemLanguage", SaveFileSchema::EngineLibrary());
  return schema;
}

const NrbfBinding<game::ItemUnlockInfo>& NrbfClass<game::ItemUnlockInfo>::Binding() {
  using T = game::ItemUnlockInfo;
  // The lambda is called on the spot, so the static is initialised with a complete member list.
  // Concurrent first callers wait for it and none can see a half-filled binding. The other
  // bindings are built the same way.
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("Strovik.GameEngine.Common.ItemUnlockInfo", SaveFileSchema::GameLibrary());
    // Each call pairs the name in the stream with the C++ field that holds the value. The field
    // can be renamed freely as long as the string stays; the string cannot.
    b.Member("roomID", &T::roomID).Member("itemID", &T::itemID).Member("selectIndex", &T::selectIndex);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::PositionInfo>& NrbfClass<game::PositionInfo>::Binding() {
  using T = game::PositionInfo;
  static const NrbfBinding<T> binding = [] {
    // This class name has no namespace prefix, unlike those of ItemUnlockInfo and UserData. The
    // prefix is part of the stored name, so it must not be added here for the sake of uniformity.
    NrbfBinding<T> b("PositionInfo", SaveFileSchema::GameLibrary());
    b.Member("x", &T::x).Member("y", &T::y).Member("z", &T::z);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::RotationInfo>& NrbfClass<game::RotationInfo>::Binding() {
  using T = game::RotationInfo;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("RotationInfo", SaveFileSchema::GameLibrary());
    // Four components, against three in PositionInfo; w has to stay for the rotation to be
    // restored whole.
    b.Member("x", &T::x).Member("y", &T::y).Member("z", &T::z).Member("w", &T::w);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::VersionInfo>& NrbfClass<game::VersionInfo>::Binding() {
  using T = game::VersionInfo;
  static const NrbfBinding<T> binding = [] {
    // VersionInfo is a root class of its own, listed in Types(), so it can be saved as a separate
    // file without a UserData around it.
    NrbfBinding<T> b("VersionInfo", SaveFileSchema::GameLibrary());
    b.Member("Version", &T::Version);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::ShopConfigData>& NrbfClass<game::ShopConfigData>::Binding() {
  using T = game::ShopConfigData;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("ShopConfigData", SaveFileSchema::GameLibrary());
    // Member returns the binding, which lets the list run as one chain. The order of the calls is
    // the member order of the class.
    b.Member("ID", &T::ID)
        .Member("FirstEnterShow", &T::FirstEnterShow)
        .Member("IsPack", &T::IsPack)
        .Member("Name", &T::Name)
        .Member("GoldNum", &T::GoldNum)
        .Member("ImageName", &T::ImageName)
        .Member("Goods", &T::Goods)
        .Member("CostMoney", &T::CostMoney)
        .Member("RichMoney", &T::RichMoney)
        .Member("OffPercent", &T::OffPercent);
    return b;
  }();
  return binding;
}

const NrbfBinding<game::UserData>& NrbfClass<game::UserData>::Binding() {
  using T = game::UserData;
  static const NrbfBinding<T> binding = [] {
    NrbfBinding<T> b("Strovik.GameEngine.Common.UserData", SaveFileSchema::GameLibrary());
    // Names are matched to fields exactly as written, including unusual spellings such as
    // cameraSavePositioin, DailyBonuseLevel and UnlockHammar; correcting a string would make it a
    // different member. Some names differ only slightly yet are separate members with separate
    // fields: lastQuitTime and LastQuitTime, unlockRoomIds and UnlockRoomIDList, SaleShowTime and
    // SaleShowTime_L. A field added to UserData is not part of this description until it gets a
    // Member call of its own.
    b.Member("coin", &T::coin)
        .Member("level", &T::level)
        .Member("preLevel", &T::preLevel)
        .Member("life", &T::life)
        .Member("lifeConsumeTime", &T::lifeConsumeTime)
        .Member("exp", &T::exp)
        .Member("medal", &T::medal)
        .Member("moneySpend", &T::moneySpend)
        .Member("LastBuyTime", &T::LastBuyTime)
        .Member("soundEnabled", &T::soundEnabled)
        .Member("firstEnterGame", &T::firstEnterGame)
        .Member("musicEnabled", &T::musicEnabled)
        .Member("notificationEnabled", &T::notificationEnabled)
        .Member("removeAdPurchased", &T::removeAdPurchased)
        .Member("isDownloadAB", &T::isDownloadAB)
        .Member("isUnloadAB", &T::isUnloadAB)
        .Member("popRateLevel", &T::popRateLevel)
        .Member("sessionCount", &T::sessionCount)
        .Member("lastQuitTime", &T::lastQuitTime)
        .Member("lastLoginDay", &T::lastLoginDay)
        .Member("facebookId", &T::facebookId)
        .Member("sentGiftFriendIds", &T::sentGiftFriendIds)
        .Member("unlockItemInfo", &T::unlockItemInfo)
        .Member("unlockRoomIds", &T::unlockRoomIds)
        .Member("videoLeft", &T::videoLeft)
        .Member("scrollNum", &T::scrollNum)
        .Member("stage", &T::stage)
        .Member("finishTaskString", &T::finishTaskString)
        .Member("currDoTaskString", &T::currDoTaskString)
        .Member("plotFinishNum", &T::plotFinishNum)
        .Member("unlimitedLife", &T::unlimitedLife)
        .Member("lifeRecoverTime", &T::lifeRecoverTime)
        .Member("unlimitedLifeTM", &T::unlimitedLifeTM)
        .Member("unlimitedLifeStartTM", &T::unlimitedLifeStartTM)
        .Member("SaleStartTM", &T::SaleStartTM)
        .Member("SaleTM", &T::SaleTM)
        .Member("isSaling", &T::isSaling)
        .Member("BankSaleStartTM", &T::BankSaleStartTM)
        .Member("BankSaleTM", &T::BankSaleTM)
        .Member("isBanking", &T::isBanking)
        .Member("isShowBankLastTime", &T::isShowBankLastTime)
        .Member("language", &T::language)
        .Member("castleName", &T::castleName)
        .Member("catName", &T::catName)
        .Member("avatarId", &T::avatarId)
        .Member("tutorialProgress", &T::tutorialProgress)
        .Member("isCatUnlock", &T::isCatUnlock)
        .Member("bombNumber", &T::bombNumber)
        .Member("rainBowBallNumber", &T::rainBowBallNumber)
        .Member("doubleBeesNumber", &T::doubleBeesNumber)
        .Member("malletNumber", &T::malletNumber)
        .Member("magicMalletNumber", &T::magicMalletNumber)
        .Member("gloveNumber", &T::gloveNumber)
        .Member("LastQuitTime", &T::LastQuitTime)
        .Member("PreGetDailyBonusTime", &T::PreGetDailyBonusTime)
        .Member("PreGetDailyBonusTime2", &T::PreGetDailyBonusTime2)
        .Member("SaveDate", &T::SaveDate)
        .Member("SaveMonth", &T::SaveMonth)
        .Member("SaveYear", &T::SaveYear)
        .Member("DailyBonuseLevel", &T::DailyBonuseLevel)
        .Member("LastFinishTaskID", &T::LastFinishTaskID)
        .Member("LastFinishTaskStage", &T::LastFinishTaskStage)
        .Member("DailyBonuseArray", &T::DailyBonuseArray)
        .Member("watchVideoTime", &T::watchVideoTime)
        .Member("watchVideoTimeTodayInGameWin", &T::watchVideoTimeTodayInGameWin)
        .Member("boosterTutorialShow", &T::boosterTutorialShow)
        .Member("HasBeenAskForLiftFriendList", &T::HasBeenAskForLiftFriendList)
        .Member("UnlockRoleIDList", &T::UnlockRoleIDList)
        .Member("UnlockRoomIDList", &T::UnlockRoomIDList)
        .Member("cameraSavePositioin", &T::cameraSavePositioin)
        .Member("roleSavePosition", &T::roleSavePosition)
        .Member("roleSaveRotation", &T::roleSaveRotation)
        .Member("boosterPurchaseData", &T::boosterPurchaseData)
        .Member("currentVersion", &T::currentVersion)
        .Member("UnlockAreaBomb", &T::UnlockAreaBomb)
        .Member("UnlockDoubleBee", &T::UnlockDoubleBee)
        .Member("UnlockColorBomb", &T::UnlockColorBomb)
        .Member("UnlockSpoon", &T::UnlockSpoon)
        .Member("UnlockHammar", &T::UnlockHammar)
        .Member("UnlockGlove", &T::UnlockGlove)
        .Member("NoGoldLevelSend", &T::NoGoldLevelSend)
        .Member("NoLifeLevelSend", &T::NoLifeLevelSend)
        .Member("DayPassLevelSend", &T::DayPassLevelSend)
        .Member("FirstDownloadTime", &T::FirstDownloadTime)
        .Member("FirstDownloadVersion", &T::FirstDownloadVersion)
        .Member("lastVersion", &T::lastVersion)
        .Member("nowVersion", &T::nowVersion)
        .Member("isFreshMan", &T::isFreshMan)
        .Member("SaleShowNum", &T::SaleShowNum)
        .Member("SaleShowTime", &T::SaleShowTime)
        .Member("SaleShowTime_L", &T::SaleShowTime_L)
        .Member("BankSaleShowNum", &T::BankSaleShowNum)
        .Member("BankSaleShowTime", &T::BankSaleShowTime)
        .Member("BankSaleShowTime_L", &T::BankSaleShowTime_L)
        .Member("ShowMagicBook", &T::ShowMagicBook)
        .Member("rateVersion", &T::rateVersion)
        .Member("SalePackID", &T::SalePackID)
        .Member("BankNum", &T::BankNum)
        .Member("productData", &T::productData)
        .Member("ComboStartTM", &T::ComboStartTM)
        .Member("ComboTM", &T::ComboTM)
        .Member("isComboing", &T::isComboing)
        .Member("ComboShowNum", &T::ComboShowNum)
        .Member("LastLoginTime", &T::LastLoginTime);
    return b;
  }();
  // Returns the same object on every call. Types() keeps the address of its schema, so this must
  // remain a reference to the static and never become a copy.
  return binding;
}

}  // namespace store
