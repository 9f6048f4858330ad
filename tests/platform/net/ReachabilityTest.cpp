// The device's network path from the route tables and the resolver configuration.
#include "net/Reachability.h"

#include <gtest/gtest.h>

#include <fstream>

#include "NetTestSupport.h"

namespace {

using engine::NetworkReachability;

// Writes small route and resolver files into a scratch folder and checks which reachability the
// probe derives from them. Each row of the table holds the text of one IPv4 route table, one IPv6
// route table and one resolver file, with the expected answer. A path counts only when a default
// route is up and a nameserver is configured, and the rows take these conditions away one at a
// time. The last test points the probe at files that do not exist.
struct Case {
  const char* name;
  const char* routes;
  const char* routes6;
  const char* resolver;
  NetworkReachability expected;
};

constexpr const char* kHeader = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";

TEST(Reachability, NeedsAnUpDefaultRouteAndANameserver) {
  // In the flags column, bit 1 means up and bit 2 means gateway. 0003 is therefore a usable
  // gateway route, 0002 is a gateway route that is down, and 0001 is up but belongs here to a
  // subnet with a nonzero destination and mask.
  const Case cases[] = {
      {"default route and resolver", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "",
       "nameserver 192.168.2.1\n", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"no resolver", "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", "# none\nsearch lan\n",
       NetworkReachability::NotReachable},
      {"only a local subnet", "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "",
       "nameserver 192.168.2.1\n", NetworkReachability::NotReachable},
      {"default route down", "eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "",
       "nameserver 192.168.2.1\n", NetworkReachability::NotReachable},
      {"ipv6 default route", "",
       "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
       "00000400 00000001 00000000 00000003 wlan0\n",
       "nameserver ::1\n", NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  nettest::ScratchFolder folder;
  for (const Case& c : cases) {
    net::ReachabilityFiles files{folder.Path() / "route", folder.Path() / "ipv6_route", folder.Path() / "resolv.conf"};
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // probe reads it. Opening also truncates, so nothing of the previous row remains.
    std::ofstream(files.ipv4Routes) << kHeader << c.routes;
    std::ofstream(files.ipv6Routes) << c.routes6;
    std::ofstream(files.resolver) << c.resolver;
    EXPECT_EQ(net::ProbeReachability(files), c.expected) << c.name;
  }
}

TEST(Reachability, MissingTablesMeanNoPath) {
  nettest::ScratchFolder folder;
  EXPECT_EQ(net::ProbeReachability({folder.Path() / "a", folder.Path() / "b", folder.Path() / "c"}),
            NetworkReachability::NotReachable);
}

}  // namespace
