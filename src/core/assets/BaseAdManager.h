// The base of an advertising back-end; no back-end of the game derives from it.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class BaseAdManager : public engine::Component {
 public:
  virtual void RequestBanner() = 0;
  virtual void RequestRewardVideo() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void ShowRewardVideo() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsInterstitialLoaded() = 0;
  virtual bool IsRewardVideoLoaded() = 0;
  virtual bool IsBannerLoaded() = 0;

  // Does nothing.
  void GiveVideoReward();
};

}  // namespace game
