// The HTTP routes: one request in, its answer out (errors answered as the gateway answers them).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HttpApi.h"
#include "ServerContext.h"
#include "SessionToken.h"

namespace gmserver {

// Forward declared, so this header can pass it by const reference without pulling in its
// definition.
struct SignIn;

// One object serves the whole server: connection threads call Handle on it at the same time, with
// no lock around the call. Handlers that take TokenClaims need the caller identified first, and
// RequireSession is what yields those claims.
class ApiRoutes {
 public:
  explicit ApiRoutes(ServerContext& context);

  // The connection code sets keep-alive and the payload length on the returned response. An
  // exception that escapes from here ends the connection without an answer.
  Response Handle(const Request& req);

 private:
  using json = nlohmann::json;

  void Delay(const std::string& route);
  std::string Issue(const std::string& userId, const std::string& username,
                    const std::map<std::string, std::string>& vars, int64_t lifetime, const std::string& key);
  json SessionJson(const SignIn& s, const std::map<std::string, std::string>& vars);
  void RequireServerKey(const Request& req);
  TokenClaims RequireSession(const Request& req);
  void MaybeRefuseSignIn();
  void RefuseIfFaulted(const std::string& route);

  json Authenticate(const Request& req, const Target& t, bool device);
  json Refresh(const Request& req);
  json GetAccount(const TokenClaims& who);
  json UpdateAccount(const Request& req, const TokenClaims& who);
  json GetUsers(const Target& t);
  json ListFriends(const Target& t, const TokenClaims& who);
  std::vector<std::string> FriendTargets(const Target& t, const TokenClaims& who, const char* selfMessage);
  json AddFriends(const Target& t, const TokenClaims& who);
  json DeleteFriends(const Target& t, const TokenClaims& who);
  json BlockFriends(const Target& t, const TokenClaims& who);
  json LinkCustom(const Request& req, const TokenClaims& who);
  json ReadStorage(const Request& req, const TokenClaims& who);
  json WriteStorage(const Request& req, const TokenClaims& who);
  // An absent userId is distinct from an empty one, hence the optional.
  json ListStorage(const Target& t, const std::string& collection, std::optional<std::string> userId,
                   const TokenClaims& who);
  json ListTournamentRecords(const Target& t, const std::string& tournamentId);
  json ListTournamentRecordsAroundOwner(const Target& t, const std::string& tournamentId, const std::string& ownerId);
  json ListTournaments(const Target& t);
  json JoinTournament(const std::string& tournamentId, const TokenClaims& who);
  json WriteTournamentRecord(const Request& req, const std::string& tournamentId, const TokenClaims& who);
  json ListNotifications(const Target& t, const TokenClaims& who);
  json DeleteNotifications(const Target& t, const TokenClaims& who);
  json ListChannelMessages(const Target& t, const std::string& channelId, const TokenClaims& who);
  // Unlike the json handlers it returns a whole Response, so it can choose status and headers
  // itself.
  Response Rpc(const Request& req, const Target& t, const std::string& rawId);

  // Members are initialised in declaration order and context_ comes last, so the initialisers of
  // these references must read the constructor's parameter, not context_.
  const ServerSettings& settings;
  Database& db;
  LuaRuntime& runtime;
  // A pointer because it can be null; test it before use.
  Faults* faults;
  const std::string& refreshKey;
  ServerContext& context_;
};

}  // namespace gmserver
