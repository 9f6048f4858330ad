// Reads the kernel's route tables and the resolver configuration.
#include "net/Reachability.h"

#include <fstream>
#include <sstream>
#include <string>

namespace net {
namespace {

constexpr unsigned kRouteUp = 0x1;

// "Iface Destination Gateway Flags ..." with hex fields; a default route has destination 0.
bool HasIpv4DefaultRoute(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags)) continue;
    if (iface == "lo" || destination != "00000000") continue;
    if (std::stoul(flags, nullptr, 16) & kRouteUp) return true;
  }
  return false;
}

// "destination prefix source prefix next-hop metric refcnt use flags iface"; default is ::/0.
bool HasIpv6DefaultRoute(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >>
          iface)) {
      continue;
    }
    if (iface == "lo" || prefix != "00" || destination != std::string(32, '0')) continue;
    if (std::stoul(flags, nullptr, 16) & kRouteUp) return true;
  }
  return false;
}

bool HasNameserver(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word, address;
    if (fields >> word >> address && word == "nameserver") return true;
  }
  return false;
}

}  // namespace

engine::NetworkReachability ProbeReachability(const ReachabilityFiles& files) {
  try {
    const bool route = HasIpv4DefaultRoute(files.ipv4Routes) || HasIpv6DefaultRoute(files.ipv6Routes);
    if (route && HasNameserver(files.resolver)) return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  } catch (const std::exception&) {
    // A table we cannot read says nothing of a path.
  }
  return engine::NetworkReachability::NotReachable;
}

}  // namespace net
