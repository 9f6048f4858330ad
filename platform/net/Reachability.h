// Whether the device has a network path at all, as Linux tells it: a default route and a
// configured name resolver. Cheap enough to sample on the main thread; no packet is sent.
#pragma once

#include <filesystem>

#include "engine/system/NetworkReachability.h"

namespace net {

struct ReachabilityFiles {
  std::filesystem::path ipv4Routes = "/proc/net/route";
  std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
  std::filesystem::path resolver = "/etc/resolv.conf";
};

// ReachableViaLocalAreaNetwork when a default route is up and a nameserver is configured,
// NotReachable otherwise.
engine::NetworkReachability ProbeReachability(const ReachabilityFiles& files = {});

}  // namespace net
