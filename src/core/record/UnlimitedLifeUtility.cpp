// The end of an unlimited-lives period, on Unix seconds.
#include "core/record/UnlimitedLifeUtility.h"

#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/loop/WallClock.h"

namespace game {

bool UnlimitedLifeUtility::EnforceExpiry(UserData* userData) {
  if (userData == nullptr || !userData->unlimitedLife) return false;
  if (userData->unlimitedLifeTM > 0 && userData->unlimitedLifeStartTM > 0) {
    int64_t start = userData->unlimitedLifeStartTM;
    // A stored 63,835,596,800 is above the floor and becomes 1,700,000,000. That result is below
    // the floor, so a second call does not subtract again.
    const bool olderForm = start > OldStampFloor;
    if (olderForm) start -= SecondsBeforeUnixEpoch;
    // With a length of 3,600 and a start of 1,700,000,000, a clock at 1,700,003,000 leaves 600; at
    // 1,700,003,600 it leaves 0, which already ends the period.
    const int64_t remaining = userData->unlimitedLifeTM + start - engine::WallClock::UnixSeconds();
    if (remaining > 0) {
      if (!olderForm) return false;
      userData->unlimitedLifeStartTM = start;
      return true;
    }
  }
  ClearUnlimitedLifeFields(userData);
  return true;
}

void UnlimitedLifeUtility::ClearUnlimitedLifeFields(UserData* userData) {
  if (userData == nullptr) return;
  userData->unlimitedLife = false;
  userData->unlimitedLifeTM = -1;
  userData->unlimitedLifeStartTM = -1;
}

void UnlimitedLifeUtility::GrantSeconds(UserDataManager& records, int64_t seconds) {
  const UserData& record = records.userData();
  if (!record.unlimitedLife) {
    // The off state keeps -1 stamps; adding to them would come out a second short.
    records.SetUnlimitedLife(true);
    records.SetUnlimitedLifeStartTM(engine::WallClock::UnixSeconds());
    records.SetUnlimitedLifeTM(seconds);
    return;
  }
  // The start stamp stays and only the length grows: 3,600 with a gift of 1,800 becomes 5,400 from
  // the same start.
  records.SetUnlimitedLifeTM(record.unlimitedLifeTM + seconds);
}

}  // namespace game
