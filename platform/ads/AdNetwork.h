// The device's ad network, as a local stand-in: nothing is ever loaded, so no banner,
// interstitial or reward video is shown. Every ask writes one log line ("[Ads] ..."), so a
// headless run shows what the game asked for.
#pragma once

#include <string_view>

namespace ads {

class AdNetwork {
 public:
  // Always false: nothing stands behind the stand-in.
  static bool IsRewardVideoReady();
  static bool IsInterstitialReady();
  static bool IsBannerReady();

  static void ShowRewardVideo();
  static void ShowInterstitial(std::string_view placement);
  static void RequestBanner();
  static void ShowBanner();
  static void HideBanner();
  static void DestroyBanner();
};

}  // namespace ads
