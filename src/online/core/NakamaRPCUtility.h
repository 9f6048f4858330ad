// The typed server-function wrappers with their request and answer records; here only the app
// versions that the boot sequence compares with the client's own.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "online/core/RPCError.h"

namespace nakama {
class Client;
class Session;
}  // namespace nakama

namespace game {

class NakamaRPCUtility {
 public:
  static constexpr const char* kGetAppVersionsRpc = "get_app_versions_rpc";

  struct AppVersionsData {
    std::string current_version;
    std::string min_version;
  };

  struct GetAppVersionsResponse {
    bool success = false;
    std::optional<AppVersionsData> data;
    std::optional<RPCError> error;
  };

  using AppVersionsAnswer = std::shared_ptr<GetAppVersionsResponse>;

  // Calls "get_app_versions_rpc" with an empty request. Never throws: a failure is a null answer
  // or one without success. Without a client or a session the answer is null at once.
  static std::shared_future<AppVersionsAnswer> GetAppVersionsAsync(
      const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
      bool debugLogging);
};

}  // namespace game
