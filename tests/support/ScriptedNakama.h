// The online manager signed in against a fake HTTP gateway, for service tests that script the
// server's answers.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/MainThreadDispatcher.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"
#include "support/FakeNakamaServer.h"

namespace testing_support {

// A server function's answer as the HTTP gateway wraps it.
inline CannedAnswer Payload(const std::string& payload) {
  return {200, nlohmann::json{{"payload", payload}}.dump()};
}

// Online as user "u1" with a session far from expiry; answers reach the main thread.
inline void SignInAgainst(game::NakamaManager& manager, const FakeNakamaHttp& server) {
  game::MainThreadDispatcher::Instance();
  nakama::ClientOptions options;
  options.port = server.Port();
  options.serverKey = "defaultkey";
  manager.client = std::make_shared<nakama::Client>(options);
  manager.session = nakama::Session::Restore(MakeSessionToken({{"uid", "u1"}, {"exp", 4000000000}}),
                                             MakeSessionToken({{"uid", "u1"}, {"exp", 4000000001}}));
  manager.isOnline = true;
}

}  // namespace testing_support
