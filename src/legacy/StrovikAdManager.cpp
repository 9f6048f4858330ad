// The ad facade over the device's ad network.
#include "legacy/StrovikAdManager.h"

#include "ads/AdNetwork.h"
#include "analytics/AnalyticsEvents.h"
#include "core/app/GlobalVariables.h"
#include "core/log/DebugUtils.h"

namespace game {

// Passes banner, interstitial and reward video calls straight to the ad network. A reward video
// first sends an analytics event, writes a log line and clears the resume flag, and the close
// callback runs whatever function is registered in videoWatched.
void StrovikAdManager::DestroyBanner() { ads::AdNetwork::DestroyBanner(); }

void StrovikAdManager::RequestBanner() { ads::AdNetwork::RequestBanner(); }

void StrovikAdManager::ShowBanner() { ads::AdNetwork::ShowBanner(); }

void StrovikAdManager::HideBanner() { ads::AdNetwork::HideBanner(); }

void StrovikAdManager::ShowInterstitial(const std::string& adShowType) {
  DebugUtils::Log(DebugType::SDK, "show interstitial type: " + adShowType);
  ads::AdNetwork::ShowInterstitial(adShowType);
}

bool StrovikAdManager::IsRewardVideoLoaded() { return ads::AdNetwork::IsRewardVideoReady(); }

void StrovikAdManager::ShowRewardVideo() {
  AnalyticsEvents::SendEvent("ShowVideo", {{"ShowVideo", "ShowVideo"}});
  DebugUtils::Log(DebugType::SDK, "ShowVideo");
  // Cleared before the network call, so the flag is already down if starting the video pauses the
  // game.
  GlobalVariables::ResumeFromDesktop = false;
  ads::AdNetwork::ShowRewardVideo();
}

void StrovikAdManager::RewardVideoCloseCallback() {
  // Calling an empty std::function throws, so a close with no listener set does nothing.
  if (videoWatched) videoWatched();
}

}  // namespace game
