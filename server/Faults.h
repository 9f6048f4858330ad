// Faults the server injects for tests; only a server started with the test switch accepts them.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gmserver {

struct FaultSettings {
  // Milliseconds to hold the answer, by route: "auth", "refresh", "account", "storage",
  // "notification", "healthcheck", "socket", "rpc" (every function) or "rpc:<id>".
  std::map<std::string, int> delayMs;
  int healthStatus = 200;
  bool refuseConnect = false;
  bool closeSocketOnConnect = false;
  // Sign-in and session refresh answered with this error message and gRPC code.
  std::optional<std::string> authError;
  int authErrorCode = 7;
  // Functions answered with this payload text instead of running ("null", text that is not JSON).
  std::map<std::string, std::string> rpcPayloads;
  // Functions answered with a record carrying this error code (4, 10, ...).
  std::map<std::string, int> rpcErrorCodes;
  std::vector<std::string> pendingPurchases;  // the ids of a code-10 answer
  // Requests answered with this gRPC error code instead of being served, by route:
  // "notification_list", "notification_delete".
  std::map<std::string, int> routeErrors;

  // Reads the admin document; throws std::invalid_argument naming the bad member.
  static FaultSettings FromJson(const nlohmann::json& doc);
  nlohmann::json ToJson() const;
};

class Faults {
 public:
  FaultSettings Get() const;
  void Set(FaultSettings settings);
  int DelayFor(const std::string& route) const;
  // The error code a route is answered with instead of being served; 0 when none.
  int ErrorFor(const std::string& route) const;
  // The payload a function is answered with instead of running, if any.
  std::optional<std::string> RpcOverride(const std::string& id) const;

 private:
  mutable std::mutex mutex_;
  FaultSettings settings_;
};

}  // namespace gmserver
