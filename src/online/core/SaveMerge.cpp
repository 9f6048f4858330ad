// The range check and the merge of the player record's server copy.
#include "online/core/SaveMerge.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "engine/system/Resources.h"

namespace game {
namespace {

// Checks whether a copy of the record is usable and folds two copies that went separate ways into
// one. OutOfRange walks tables of bounds and reports the first value outside them, with the top
// level taken from the level files. Merge starts from the server's copy and brings in the device's
// values group by group, using the last common copy, when there is one, to tell which side changed
// what. DifferingFields then names what ended up unlike the server's copy, for the summary. Only
// the level count is kept between calls.
int Count(const std::string& tasks, char separator = ';') {
  return static_cast<int>(std::count(tasks.begin(), tasks.end(), separator));
}

// The task ids of a task string ("3;1;2;" or "3;1"), in order.
std::vector<std::string> Ids(const std::string& tasks) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start < tasks.size()) {
    std::size_t end = tasks.find(';', start);
    // The last id may lack its separator, so its end becomes the end of the string. Empty pieces
    // are dropped: "3;;1" gives 3 and 1.
    if (end == std::string::npos) end = tasks.size();
    if (end > start) ids.push_back(tasks.substr(start, end - start));
    start = end + 1;
  }
  return ids;
}

// How far a copy has come: stage, then level, then finished tasks.
std::tuple<int32_t, int32_t, int> Progress(const UserDTO& c) { return {c.stage, c.level, Count(c.finishTaskString)}; }

// Keeps the order of `first` and appends what only `second` has, so the caller picks whose order
// leads. Repeats within `second` go in once, repeats already in `first` stay: {3,1} and {1,4,4}
// give {3,1,4}.
template <class T>
std::vector<T> Union(const std::vector<T>& first, const std::vector<T>& second) {
  std::vector<T> out = first;
  for (const T& v : second) {
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

int64_t Clamp(int64_t v, int64_t cap) { return std::clamp<int64_t>(v, 0, cap); }

// Both ends belong to the range.
struct Range {
  int64_t low;
  int64_t high;
};

}  // namespace

// Probes Level_1, Level_2 and so on up to the first missing number, so a gap hides the levels
// after it. A count of zero is not kept: the next call probes again.
int32_t SaveMerge::LastShippedLevel() {
  // Counted once the content is there (the resources folder is set before the first sign-in).
  static int32_t last = 0;
  if (last == 0) {
    while (engine::Resources::Exists("Levels/Level_" + std::to_string(last + 1))) ++last;
  }
  return last;
}

std::optional<std::string> SaveMerge::OutOfRange(const UserDTO& c) {
  // With no level files at all this still gives 2, so a record at level 1 passes; 160 files give
  // 161.
  const int64_t lastLevel = std::max<int32_t>(LastShippedLevel(), 1) + 1;
  // Values are held as int64_t so that one loop can check them all, also against bounds too large
  // for 32 bits such as kMaxTime.
  const std::pair<const char*, std::pair<int64_t, Range>> numbers[] = {
      {"level", {c.level, {1, lastLevel}}},
      {"preLevel", {c.preLevel, {0, lastLevel}}},
      {"stage", {c.stage, {1, kMaxStage}}},
      {"exp", {c.exp, {0, kMaxCurrency}}},
      {"medal", {c.medal, {0, kMaxCurrency}}},
      {"coin", {c.coin, {0, kMaxCurrency}}},
      {"scrollNum", {c.scrollNum, {0, kMaxCurrency}}},
      {"BankNum", {c.BankNum, {0, kMaxBank}}},
      {"bombNumber", {c.bombNumber, {0, kMaxBoosters}}},
      {"rainBowBallNumber", {c.rainBowBallNumber, {0, kMaxBoosters}}},
      {"doubleBeesNumber", {c.doubleBeesNumber, {0, kMaxBoosters}}},
      {"malletNumber", {c.malletNumber, {0, kMaxBoosters}}},
      {"magicMalletNumber", {c.magicMalletNumber, {0, kMaxBoosters}}},
      {"gloveNumber", {c.gloveNumber, {0, kMaxBoosters}}},
      {"life", {c.life, {0, kMaxLives}}},
      {"lifeConsumeTime", {c.lifeConsumeTime, {-1, kMaxTime}}},
      {"lifeRecoverTime", {c.lifeRecoverTime, {-1, kMaxTime}}},
      {"unlimitedLifeTM", {c.unlimitedLifeTM, {-1, kMaxTime}}},
      {"unlimitedLifeStartTM", {c.unlimitedLifeStartTM, {-1, kMaxTime}}},
      {"unlockRoomIds", {c.unlockRoomIds, {0, kMaxSmallCount}}},
      {"LastFinishTaskID", {c.LastFinishTaskID, {-1, kMaxSmallCount}}},
      {"LastFinishTaskStage", {c.LastFinishTaskStage, {-1, kMaxStage}}},
      {"moneySpend", {c.moneySpend, {0, kMaxCurrency}}},
      {"LastBuyTime", {c.LastBuyTime, {-1, kMaxTime}}},
      {"DailyBonuseLevel", {c.DailyBonuseLevel, {0, kMaxSmallCount}}},
      {"LastLoginTime", {c.LastLoginTime, {-1, kMaxTime}}},
      {"tutorialProgress", {c.tutorialProgress, {0, kMaxSmallCount}}},
  };
  for (const auto& [name, check] : numbers) {
    const auto& [value, range] = check;
    if (value < range.low || value > range.high) {
      return std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(range.low) + ".." +
             std::to_string(range.high);
    }
  }
  // Strings are measured in bytes, not characters, so a name in a multi-byte script reaches its
  // limit sooner; lists are measured in entries.
  const std::pair<const char*, std::pair<std::size_t, std::size_t>> sizes[] = {
      {"castleName", {c.castleName.size(), kMaxNameBytes}},
      {"catName", {c.catName.size(), kMaxNameBytes}},
      {"finishTaskString", {c.finishTaskString.size(), kMaxTaskTextBytes}},
      {"currDoTaskString", {c.currDoTaskString.size(), kMaxTaskTextBytes}},
      {"UnlockRoleIDList", {c.UnlockRoleIDList.size(), kMaxListEntries}},
      {"UnlockRoomIDList", {c.UnlockRoomIDList.size(), kMaxListEntries}},
      {"unlockItemInfo", {c.unlockItemInfo.size(), kMaxListEntries}},
      {"DailyBonuseArray", {c.DailyBonuseArray.size(), kMaxListEntries}},
  };
  for (const auto& [name, check] : sizes) {
    if (check.first > check.second) {
      return std::string(name) + " holds " + std::to_string(check.first) + " (at most " +
             std::to_string(check.second) + ")";
    }
  }
  return std::nullopt;
}

// Walks the table from UserDTO::Shared(), whose entries pair a name with a member pointer. Names
// come out in table order, and a field missing from the table is never reported.
std::vector<std::string> SaveMerge::DifferingFields(const UserDTO& a, const UserDTO& b) {
  std::vector<std::string> names;
  std::apply([&](const auto&... field) { ((a.*(field.dto) == b.*(field.dto) ? void() : void(names.emplace_back(field.name))), ...); },
             UserDTO::Shared());
  return names;
}

// `onto` is taken by value, so the caller's copy stays as it was. A name that matches no shared
// field is ignored without an error.
UserDTO SaveMerge::WithFields(UserDTO onto, const UserDTO& from, const std::vector<std::string>& names) {
  const auto take = [&](const auto& field) {
    if (std::find(names.begin(), names.end(), field.name) != names.end()) onto.*(field.dto) = from.*(field.dto);
  };
  std::apply([&](const auto&... field) { (take(field), ...); }, UserDTO::Shared());
  return onto;
}

SaveMerge::Result SaveMerge::Merge(const UserDTO& local, const UserDTO& server, const std::optional<UserDTO>& base) {
  // A field that no rule below touches keeps the server's value.
  UserDTO m = server;
  // Further on: this device, unless the server's copy is further (or even, with no base).
  const bool localFurther = Progress(local) > Progress(server);
  // Without a base both sides count as changed for every field, which sends the lives and the
  // window below to their both-changed rule.
  const auto changedHere = [&](auto member) { return !base || local.*member != (*base).*member; };
  const auto changedThere = [&](auto member) { return !base || server.*member != (*base).*member; };

  const auto most = [&](auto member) {
    if (local.*member > server.*member) m.*member = local.*member;
  };
  most(&UserDTO::level);
  most(&UserDTO::preLevel);
  most(&UserDTO::tutorialProgress);
  most(&UserDTO::unlockRoomIds);
  most(&UserDTO::LastLoginTime);
  most(&UserDTO::LastBuyTime);
  // The level and its array move as a pair, so the array always comes from the side whose level is
  // kept. On a tie the server's pair stays.
  if (local.DailyBonuseLevel > server.DailyBonuseLevel) {
    m.DailyBonuseLevel = local.DailyBonuseLevel;
    m.DailyBonuseArray = local.DailyBonuseArray;
  }

  // The tasks belong to their stage: a further stage brings its own.
  if (local.stage > server.stage) {
    // When the server's stage is the further one, neither branch runs and its tasks stay whole.
    m.stage = local.stage;
    m.finishTaskString = local.finishTaskString;
    m.currDoTaskString = local.currDoTaskString;
    m.LastFinishTaskID = local.LastFinishTaskID;
    m.LastFinishTaskStage = local.LastFinishTaskStage;
  } else if (local.stage == server.stage) {
    // The side with more finished tasks leads the order: local "3;1;2;" and server "3;4;" become
    // "3;1;2;4;". On an equal count the server leads and its current tasks stay.
    const bool localMoreTasks = Count(local.finishTaskString) > Count(server.finishTaskString);
    const std::vector<std::string> ids = localMoreTasks ? Union(Ids(local.finishTaskString), Ids(server.finishTaskString))
                                                        : Union(Ids(server.finishTaskString), Ids(local.finishTaskString));
    m.finishTaskString.clear();
    // The last id gets a separator too, because Count counts separators, not ids.
    for (const std::string& id : ids) m.finishTaskString += id + ";";
    if (localMoreTasks) m.currDoTaskString = local.currDoTaskString;
    // Stage compares before id: task 2 of stage 5 is later than task 9 of stage 4. Both fields are
    // copied together so the id keeps its stage.
    if (std::pair(local.LastFinishTaskStage, local.LastFinishTaskID) >
        std::pair(server.LastFinishTaskStage, server.LastFinishTaskID)) {
      m.LastFinishTaskStage = local.LastFinishTaskStage;
      m.LastFinishTaskID = local.LastFinishTaskID;
    }
  }

  const auto sum = [&](auto member, int64_t cap) {
    // With no common copy, adding the two numbers could count the same coins twice, so one side's
    // number is taken whole.
    if (!base) {
      if (localFurther) m.*member = local.*member;
      return;
    }
    // Each side's change counts once: base 100, server 120 and local 70 give 90. Widening the
    // first operand makes the whole sum 64-bit, so 32-bit counts cannot wrap before the clamp.
    const int64_t merged = static_cast<int64_t>(server.*member) + local.*member - (*base).*member;
    // Spending on both sides can exceed what the base held: base 100, server 20 and local 10 give
    // -70, stored as 0.
    m.*member = static_cast<std::remove_reference_t<decltype(m.*member)>>(Clamp(merged, cap));
  };
  sum(&UserDTO::coin, kMaxCurrency);
  sum(&UserDTO::scrollNum, kMaxCurrency);
  sum(&UserDTO::BankNum, kMaxBank);
  sum(&UserDTO::exp, kMaxCurrency);
  sum(&UserDTO::medal, kMaxCurrency);
  sum(&UserDTO::moneySpend, kMaxCurrency);
  sum(&UserDTO::bombNumber, kMaxBoosters);
  sum(&UserDTO::rainBowBallNumber, kMaxBoosters);
  sum(&UserDTO::doubleBeesNumber, kMaxBoosters);
  sum(&UserDTO::malletNumber, kMaxBoosters);
  sum(&UserDTO::magicMalletNumber, kMaxBoosters);
  sum(&UserDTO::gloveNumber, kMaxBoosters);

  // Lives: from the side that changed them; this device when both did.
  if (changedHere(&UserDTO::life) || changedHere(&UserDTO::lifeConsumeTime) || changedHere(&UserDTO::lifeRecoverTime) ||
      !(changedThere(&UserDTO::life) || changedThere(&UserDTO::lifeConsumeTime) ||
        changedThere(&UserDTO::lifeRecoverTime))) {
    // The count and its two times go together, never mixed from two sides. The server's three stay
    // only when it alone changed one of them.
    m.life = local.life;
    m.lifeConsumeTime = local.lifeConsumeTime;
    m.lifeRecoverTime = local.lifeRecoverTime;
  }
  // The unlimited-life window: the side that changed it; the one ending later when both did.
  const bool windowHere = changedHere(&UserDTO::unlimitedLife) || changedHere(&UserDTO::unlimitedLifeTM) ||
                          changedHere(&UserDTO::unlimitedLifeStartTM);
  const bool windowThere = changedThere(&UserDTO::unlimitedLife) || changedThere(&UserDTO::unlimitedLifeTM) ||
                           changedThere(&UserDTO::unlimitedLifeStartTM);
  // A window that is switched off ranks below a running one. Two that are off tie, and a tie keeps
  // the server's.
  const auto windowEnd = [](const UserDTO& c) {
    return c.unlimitedLife ? c.unlimitedLifeStartTM + c.unlimitedLifeTM : std::numeric_limits<int64_t>::min();
  };
  if (windowHere && (!windowThere || windowEnd(local) > windowEnd(server))) {
    m.unlimitedLife = local.unlimitedLife;
    m.unlimitedLifeTM = local.unlimitedLifeTM;
    m.unlimitedLifeStartTM = local.unlimitedLifeStartTM;
  }

  // An entry missing on one side comes back from the other, so a merge never shortens these lists.
  m.UnlockRoleIDList = Union(local.UnlockRoleIDList, server.UnlockRoleIDList);
  m.UnlockRoomIDList = Union(local.UnlockRoomIDList, server.UnlockRoomIDList);
  // Built items of both; an item both have keeps the look this device chose, unless only the
  // server's side changed it.
  m.unlockItemInfo = local.unlockItemInfo;
  for (const ItemUnlockInfo& there : server.unlockItemInfo) {
    const auto same = [&](const ItemUnlockInfo& e) { return e.roomID == there.roomID && e.itemID == there.itemID; };
    auto here = std::find_if(m.unlockItemInfo.begin(), m.unlockItemInfo.end(), same);
    if (here == m.unlockItemInfo.end()) {
      m.unlockItemInfo.push_back(there);
      continue;
    }
    if (base) {
      // An item the base lacks counts as chosen here. With look 1 in the base, 1 here and 2 there,
      // the result is 2; with 3 here, 3 stays.
      const auto was = std::find_if(base->unlockItemInfo.begin(), base->unlockItemInfo.end(), same);
      const bool hereChanged = was == base->unlockItemInfo.end() || was->selectIndex != here->selectIndex;
      if (!hereChanged) here->selectIndex = there.selectIndex;
    }
  }
  for (bool UserDTO::*flag : {&UserDTO::UnlockAreaBomb, &UserDTO::UnlockDoubleBee, &UserDTO::UnlockColorBomb,
                              &UserDTO::UnlockSpoon, &UserDTO::UnlockHammar, &UserDTO::UnlockGlove, &UserDTO::isCatUnlock}) {
    // Once either side has unlocked it, it stays unlocked.
    m.*flag = local.*flag || server.*flag;
  }
  const auto name = [&](std::string UserDTO::*member) {
    const std::string& here = local.*member;
    // With a base, a name unchanged here gives way to the server's, so a rename made elsewhere
    // survives. An empty name never overwrites one.
    if (!here.empty() && (!base || here != (*base).*member)) m.*member = here;
  };
  name(&UserDTO::castleName);
  name(&UserDTO::catName);

  Result result;
  result.merged = m;
  std::string kept;
  for (const std::string& f : DifferingFields(m, server)) kept += (kept.empty() ? "" : ", ") + f;
  result.summary = std::string(base ? "both sides' changes since the copy they last shared"
                                    : "no copy in common, the further progress decides") +
                   "; differing from the server's copy: " + (kept.empty() ? std::string("nothing") : kept);
  return result;
}

}  // namespace game
