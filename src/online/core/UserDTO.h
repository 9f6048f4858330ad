// The full server copy of the player record: 43 of its fields, in this fixed order, under their
// own names.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "core/record/ItemUnlockInfo.h"
#include "core/record/UserData.h"
#include "online/core/JsonRecord.h"

namespace game {

// Holds a plain value copy of the shared part of the record, and the table that drives the
// copying. Shared() ties each JSON name to a member here and to its record counterpart;
// JsonFields() takes the name and member from it for reading and writing text, and the presence
// check walks the same entries. A new field therefore needs a member and a table row; without the
// row it is neither copied nor sent. After a read, IsWhole() has to be asked before ToUserData(),
// which does not check it itself.
struct UserDTO {
  // Each type is taken from the record's own field, so a type changed in UserData changes here
  // too, and with it the JSON form. The braces give a default copy zero or empty values instead of
  // indeterminate ones.
  decltype(UserData::level) level{};
  decltype(UserData::stage) stage{};
  decltype(UserData::exp) exp{};
  decltype(UserData::medal) medal{};
  decltype(UserData::preLevel) preLevel{};
  decltype(UserData::coin) coin{};
  decltype(UserData::scrollNum) scrollNum{};
  decltype(UserData::BankNum) BankNum{};
  decltype(UserData::bombNumber) bombNumber{};
  decltype(UserData::rainBowBallNumber) rainBowBallNumber{};
  decltype(UserData::doubleBeesNumber) doubleBeesNumber{};
  decltype(UserData::malletNumber) malletNumber{};
  decltype(UserData::magicMalletNumber) magicMalletNumber{};
  decltype(UserData::gloveNumber) gloveNumber{};
  decltype(UserData::life) life{};
  decltype(UserData::lifeConsumeTime) lifeConsumeTime{};
  decltype(UserData::unlimitedLife) unlimitedLife{};
  decltype(UserData::lifeRecoverTime) lifeRecoverTime{};
  decltype(UserData::unlimitedLifeTM) unlimitedLifeTM{};
  decltype(UserData::unlimitedLifeStartTM) unlimitedLifeStartTM{};
  decltype(UserData::UnlockRoleIDList) UnlockRoleIDList{};
  // This list and unlockRoomIds are separate record fields under separate JSON names, and both are
  // carried.
  decltype(UserData::UnlockRoomIDList) UnlockRoomIDList{};
  decltype(UserData::unlockRoomIds) unlockRoomIds{};
  decltype(UserData::unlockItemInfo) unlockItemInfo{};
  decltype(UserData::UnlockAreaBomb) UnlockAreaBomb{};
  decltype(UserData::UnlockDoubleBee) UnlockDoubleBee{};
  decltype(UserData::UnlockColorBomb) UnlockColorBomb{};
  decltype(UserData::UnlockSpoon) UnlockSpoon{};
  decltype(UserData::UnlockHammar) UnlockHammar{};
  decltype(UserData::UnlockGlove) UnlockGlove{};
  decltype(UserData::finishTaskString) finishTaskString{};
  decltype(UserData::currDoTaskString) currDoTaskString{};
  decltype(UserData::LastFinishTaskID) LastFinishTaskID{};
  decltype(UserData::LastFinishTaskStage) LastFinishTaskStage{};
  decltype(UserData::moneySpend) moneySpend{};
  decltype(UserData::LastBuyTime) LastBuyTime{};
  decltype(UserData::DailyBonuseLevel) DailyBonuseLevel{};
  decltype(UserData::DailyBonuseArray) DailyBonuseArray{};
  decltype(UserData::LastLoginTime) LastLoginTime{};
  decltype(UserData::castleName) castleName{};
  decltype(UserData::catName) catName{};
  decltype(UserData::isCatUnlock) isCatUnlock{};
  decltype(UserData::tutorialProgress) tutorialProgress{};

  // False for a copy read from text that lacked one of the 43 members (or held null for it):
  // applying it would zero what it lacks.
  bool IsWhole() const { return missing_.empty(); }
  // The names come in table order, as AfterJsonRead walks the table: text lacking coin and stage
  // lists stage first.
  const std::vector<std::string>& MissingMembers() const { return missing_; }
  void AfterJsonRead(const json_record_detail::In& text);

  // The 43 fields copied out of the record; texts and lists as they are (never null in C++).
  static UserDTO FromUserData(const UserData& userData);
  // Writes the 43 fields into the record; no other field changes.
  void ToUserData(UserData& userData) const;
  // missing_ is not in the table, so it never appears in the text.
  std::string ToJson() const;
  // Throws JsonRecordError for text that is not a full copy; null gives a record of zeros.
  static UserDTO FromJson(const std::string& json);

  // Each field with its JSON name and the record field it copies.
  static constexpr auto Shared() {
    // The quoted name is both the key written and the key looked up by AfterJsonRead, so its
    // spelling, such as UnlockHammar or DailyBonuseLevel, is part of the stored format: renaming
    // one makes text already stored read as lacking that member. The two pointers of a row must
    // name the same field, as a mix-up between two fields of equal type would still compile.
    return std::make_tuple(
        Field("level", &UserDTO::level, &UserData::level),
        Field("stage", &UserDTO::stage, &UserData::stage),
        Field("exp", &UserDTO::exp, &UserData::exp),
        Field("medal", &UserDTO::medal, &UserData::medal),
        Field("preLevel", &UserDTO::preLevel, &UserData::preLevel),
        Field("coin", &UserDTO::coin, &UserData::coin),
        Field("scrollNum", &UserDTO::scrollNum, &UserData::scrollNum),
        Field("BankNum", &UserDTO::BankNum, &UserData::BankNum),
        Field("bombNumber", &UserDTO::bombNumber, &UserData::bombNumber),
        Field("rainBowBallNumber", &UserDTO::rainBowBallNumber, &UserData::rainBowBallNumber),
        Field("doubleBeesNumber", &UserDTO::doubleBeesNumber, &UserData::doubleBeesNumber),
        Field("malletNumber", &UserDTO::malletNumber, &UserData::malletNumber),
        Field("magicMalletNumber", &UserDTO::magicMalletNumber, &UserData::magicMalletNumber),
        Field("gloveNumber", &UserDTO::gloveNumber, &UserData::gloveNumber),
        Field("life", &UserDTO::life, &UserData::life),
        Field("lifeConsumeTime", &UserDTO::lifeConsumeTime, &UserData::lifeConsumeTime),
        Field("unlimitedLife", &UserDTO::unlimitedLife, &UserData::unlimitedLife),
        Field("lifeRecoverTime", &UserDTO::lifeRecoverTime, &UserData::lifeRecoverTime),
        Field("unlimitedLifeTM", &UserDTO::unlimitedLifeTM, &UserData::unlimitedLifeTM),
        Field("unlimitedLifeStartTM", &UserDTO::unlimitedLifeStartTM, &UserData::unlimitedLifeStartTM),
        Field("UnlockRoleIDList", &UserDTO::UnlockRoleIDList, &UserData::UnlockRoleIDList),
        Field("UnlockRoomIDList", &UserDTO::UnlockRoomIDList, &UserData::UnlockRoomIDList),
        Field("unlockRoomIds", &UserDTO::unlockRoomIds, &UserData::unlockRoomIds),
        Field("unlockItemInfo", &UserDTO::unlockItemInfo, &UserData::unlockItemInfo),
        Field("UnlockAreaBomb", &UserDTO::UnlockAreaBomb, &UserData::UnlockAreaBomb),
        Field("UnlockDoubleBee", &UserDTO::UnlockDoubleBee, &UserData::UnlockDoubleBee),
        Field("UnlockColorBomb", &UserDTO::UnlockColorBomb, &UserData::UnlockColorBomb),
        Field("UnlockSpoon", &UserDTO::UnlockSpoon, &UserData::UnlockSpoon),
        Field("UnlockHammar", &UserDTO::UnlockHammar, &UserData::UnlockHammar),
        Field("UnlockGlove", &UserDTO::UnlockGlove, &UserData::UnlockGlove),
        Field("finishTaskString", &UserDTO::finishTaskString, &UserData::finishTaskString),
        Field("currDoTaskString", &UserDTO::currDoTaskString, &UserData::currDoTaskString),
        Field("LastFinishTaskID", &UserDTO::LastFinishTaskID, &UserData::LastFinishTaskID),
        Field("LastFinishTaskStage", &UserDTO::LastFinishTaskStage, &UserData::LastFinishTaskStage),
        Field("moneySpend", &UserDTO::moneySpend, &UserData::moneySpend),
        Field("LastBuyTime", &UserDTO::LastBuyTime, &UserData::LastBuyTime),
        Field("DailyBonuseLevel", &UserDTO::DailyBonuseLevel, &UserData::DailyBonuseLevel),
        Field("DailyBonuseArray", &UserDTO::DailyBonuseArray, &UserData::DailyBonuseArray),
        Field("LastLoginTime", &UserDTO::LastLoginTime, &UserData::LastLoginTime),
        Field("castleName", &UserDTO::castleName, &UserData::castleName),
        Field("catName", &UserDTO::catName, &UserData::catName),
        Field("isCatUnlock", &UserDTO::isCatUnlock, &UserData::isCatUnlock),
        Field("tutorialProgress", &UserDTO::tutorialProgress, &UserData::tutorialProgress));
  }
  // Must stay below Shared(): that function's return type is deduced, and it cannot be called
  // before its body has been seen.
  static constexpr auto JsonFields() {
    // Drops the record pointer, since JSON goes only between text and this struct.
    return std::apply([](auto... f) { return std::make_tuple(JsonField(f.name, f.dto)...); }, Shared());
  }

 private:
  // One M serves both pointers, so a row whose two members differ in type does not compile.
  template <class M>
  struct SharedField {
    // Not owned; the rows pass string literals, which live as long as the program.
    const char* name;
    M UserDTO::*dto;
    M UserData::*record;
  };
  // Lets the compiler deduce M from the two pointers, so rows need not spell their types.
  template <class M>
  static constexpr SharedField<M> Field(const char* name, M UserDTO::*dto, M UserData::*record) {
    return {name, dto, record};
  }

  // Stays empty for a copy made by FromUserData, which therefore counts as whole. AfterJsonRead
  // clears it before filling it, so names from an earlier read do not linger.
  std::vector<std::string> missing_;
};

}  // namespace game
