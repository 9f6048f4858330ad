// The ad network stand-in: one log line per ask.
#include "ads/AdNetwork.h"

#include <string>

#include "engine/system/Debug.h"

namespace ads {

namespace {

// Readiness checks answer false silently, while every other call passes a short description here
// to be logged. No state is kept, so the calls work in any order.
void Asked(std::string_view what) { engine::Debug::Log("[Ads] " + std::string(what) + ": no ad network, nothing shown"); }

}  // namespace

bool AdNetwork::IsRewardVideoReady() { return false; }
bool AdNetwork::IsInterstitialReady() { return false; }
bool AdNetwork::IsBannerReady() { return false; }

void AdNetwork::ShowRewardVideo() { Asked("reward video"); }
// The placement goes into the line, so "shop" logs "[Ads] interstitial shop: no ad network,
// nothing shown".
void AdNetwork::ShowInterstitial(std::string_view placement) { Asked("interstitial " + std::string(placement)); }
void AdNetwork::RequestBanner() { Asked("banner request"); }
void AdNetwork::ShowBanner() { Asked("banner"); }
void AdNetwork::HideBanner() { Asked("banner hide"); }
void AdNetwork::DestroyBanner() { Asked("banner destroy"); }

}  // namespace ads
