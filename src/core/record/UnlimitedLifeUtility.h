// Ends an unlimited-lives period whose time is up, and brings older start stamps to Unix
// seconds.
#pragma once

#include <cstdint>

namespace game {

struct UserData;
class UserDataManager;

class UnlimitedLifeUtility {
 public:
  // Seconds from year 1 to 1970: a start above OldStampFloor is of that older form.
  static constexpr long long SecondsBeforeUnixEpoch = 62'135'596'800;
  static constexpr long long OldStampFloor = 10'000'000'000;

  // False with a null record or no unlimited lives. While time remains, an older start is
  // rewritten as Unix seconds (true) and a Unix start left alone (false); when none remains,
  // or the length or start is not above 0, the period is cleared (-1 stamps) and the result is
  // true. Records no change and does not save.
  static bool EnforceExpiry(UserData* userData);
  // No period: the flag off and both stamps -1. Records no change.
  static void ClearUnlimitedLifeFields(UserData* userData);
  // A gift of unlimited lives, through the record's setters (no save): with none running a span
  // of exactly `seconds` starts now; a running span grows by `seconds`.
  static void GrantSeconds(UserDataManager& records, int64_t seconds);
};

}  // namespace game
