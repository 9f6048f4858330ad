// What the save sync does with a server copy that meets local changes never acknowledged: the
// merge that keeps the progress of both sides, and the range check a pulled copy must pass
// before it is used at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/core/UserDTO.h"

namespace game {

class SaveMerge {
 public:
  // Caps a copy's values must keep to (a copy beyond them is refused, not clamped).
  static constexpr int64_t kMaxCurrency = 100'000'000;     // coins, scrolls, experience, money spent
  static constexpr int64_t kMaxBank = 12'000;              // the piggy bank's own limit
  static constexpr int64_t kMaxBoosters = 100'000;         // each booster count
  static constexpr int64_t kMaxLives = 100;
  static constexpr int64_t kMaxStage = 1'000;
  static constexpr int64_t kMaxSmallCount = 100'000;       // task ids, room counts, tutorial steps
  static constexpr int64_t kMaxTime = 1'000'000'000'000;   // seconds or ticks kept as seconds; -1 none
  static constexpr std::size_t kMaxNameBytes = 256;        // castle and cat names
  static constexpr std::size_t kMaxTaskTextBytes = 4'096;  // the task strings
  static constexpr std::size_t kMaxListEntries = 1'000;    // unlocked roles, rooms, items, bonus days

  // The highest shipped level (Levels/Level_N); the record's `level` is the next one to play,
  // so it may be one past it.
  static int32_t LastShippedLevel();

  // Why the copy cannot be used ("level 2147483647 is outside 1..161"), or nothing.
  static std::optional<std::string> OutOfRange(const UserDTO& copy);

  // The names of the shared fields whose values differ.
  static std::vector<std::string> DifferingFields(const UserDTO& a, const UserDTO& b);
  // `onto` with the named shared fields taken from `from` (what a delta makes of a copy).
  static UserDTO WithFields(UserDTO onto, const UserDTO& from, const std::vector<std::string>& names);

  struct Result {
    UserDTO merged;
    // One line for the log: which fields came from where.
    std::string summary;
  };

  // Local changes not yet acknowledged meet the server's copy. `base` is the copy both last had
  // in common (the one the server last acknowledged to this device), when known. The rule:
  //  - progress is never undone: the further level, stage and tutorial step; the rooms, roles,
  //    built items and unlocked boosters of both; the finished tasks of both in one stage (the
  //    further stage's tasks when the stages differ);
  //  - with a base, counts and currencies (coins, scrolls, the bank, boosters, experience,
  //    medals, money spent) take both sides' changes since it: server + (local - base), kept
  //    between 0 and the cap; without one, they come from the side further on (the server
  //    when level, stage and tasks are even);
  //  - the lives, the unlimited-life window, the names and the item looks come from the side
  //    that changed them since the base; when both did (or there is no base), the lives and
  //    names from this device (a name left empty takes the other), the window that ends later,
  //    an item's look from this device.
  static Result Merge(const UserDTO& local, const UserDTO& server, const std::optional<UserDTO>& base);
};

}  // namespace game
