// What gildmere-server is started with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gmserver {

struct ServerSettings {
  std::string address = "127.0.0.1";
  uint16_t port = 7350;  // 0 picks a free port
  std::string serverKey = "defaultkey";
  std::string httpKey = "defaulthttpkey";
  std::string sessionKey;  // signs the tokens; generated and kept in the data folder when empty
  int64_t sessionLifetimeSeconds = 7200;
  int64_t refreshLifetimeSeconds = 604800;
  std::filesystem::path dataDir;
  std::vector<std::filesystem::path> moduleDirs;
  std::filesystem::path filesRoot;  // what nk.file_read reads below
  size_t maxRequestBytes = 262144;
  // Connection limits: reading one request (headers and body) and writing its answer; a kept-alive
  // connection waiting for its next request; a realtime socket waiting for its next message.
  int readTimeoutMs = 10000;
  int idleTimeoutMs = 60000;
  int socketIdleTimeoutMs = 300000;
  int maxConnectionsPerAddress = 64;
  // The modules' runtime settings (context.env), as a Nakama deployment's runtime.env gives them.
  std::map<std::string, std::string> runtimeEnv;
  bool testFaults = false;  // the fault admin listener on a port of its own
};

}  // namespace gmserver
