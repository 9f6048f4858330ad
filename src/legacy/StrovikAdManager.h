// The ad facade: no ad network stands behind it, so no reward video is ever ready.
#pragma once

namespace game {

class StrovikAdManager {
 public:
  static bool IsRewardVideoLoaded() { return false; }
  // Reports the ask ("ShowVideo") and shows nothing.
  static void ShowRewardVideo();
};

}  // namespace game
