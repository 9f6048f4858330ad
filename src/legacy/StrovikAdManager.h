// The ad facade: the one entry point for banners, interstitials and reward videos. The device's
// ad network (platform/ads) has nothing loaded, so nothing is shown and no reward video is ever
// ready; callers ask IsRewardVideoLoaded first and keep their video offers hidden.
#pragma once

#include <functional>
#include <string>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace game {

class StrovikAdManager : public engine::Component, public SingletonComponent<StrovikAdManager> {
 public:
  // The component the first scene carries; null before it wakes.
  static StrovikAdManager* Instance() { return Current(); }

  static constexpr int BannerHeight = 100;
  bool bannerActive = false;

  static void Init() {}
  static void DestroyBanner();
  static void RequestBanner();
  static void ShowBanner();
  static void HideBanner();
  static void InterstitialCloseCallback() {}
  static bool IsShowInterstitial() { return false; }
  static bool IsShowBanner() { return false; }
  // Shows nothing: the network's log line and the debug line.
  static void ShowInterstitial(const std::string& adShowType);
  static bool IsShowRewardVideo() { return true; }
  static bool IsRewardVideoLoaded();
  // Reports the ask ("ShowVideo"); the pause a video causes is not a trip to the desktop, so
  // no reminders are scheduled for it.
  static void ShowRewardVideo();
  // A watched video counts for the castle's task panel.
  static void RewardVideoCloseCallback();
  // Set by the castle's task panel while it is awake.
  static inline std::function<void()> videoWatched;

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
};

// The press handler of a native ad's view: there are no native ads.
class NativeAdClickHandler : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override {}
};

}  // namespace game
