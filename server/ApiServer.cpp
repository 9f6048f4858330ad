// Boost.Beast, synchronous: a thread accepts, each connection runs on a thread of its own, one
// request at a time (keep-alive), and a "/ws" upgrade turns the connection into a realtime socket.
#include "ApiServer.h"

#include <openssl/crypto.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <iostream>

#include <nlohmann/json.hpp>

#include "ApiError.h"
#include "Database.h"
#include "Faults.h"
#include "LuaRuntime.h"
#include "SessionToken.h"

namespace gmserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

namespace {

constexpr int kMaxConnections = 512;

std::string PercentDecode(std::string_view s, bool plusIsSpace) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else if (plusIsSpace && s[i] == '+') {
      out.push_back(' ');
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

struct Target {
  std::string path;
  std::map<std::string, std::string> query;  // the first value of each name
  std::vector<std::pair<std::string, std::string>> params;  // all of them, in order
};

Target ParseTarget(std::string_view target) {
  Target t;
  const size_t q = target.find('?');
  t.path = PercentDecode(target.substr(0, q), false);
  if (q == std::string_view::npos) return t;
  std::string_view rest = target.substr(q + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const size_t eq = pair.find('=');
    const std::string key = PercentDecode(pair.substr(0, eq), true);
    const std::string value =
        eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true);
    if (!key.empty()) {
      t.query.emplace(key, value);
      t.params.emplace_back(key, value);
    }
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return t;
}

std::optional<std::string> Query(const Target& t, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (auto it = t.query.find(n); it != t.query.end()) return it->second;
  }
  return std::nullopt;
}

bool SameSecret(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string IsoTime(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

json ErrorBody(GrpcCode code, const std::string& message) {
  return {{"error", message}, {"message", message}, {"code", static_cast<int>(code)}};
}

json ParseBody(const Request& req) {
  if (req.body().empty()) return json::object();
  json body = json::parse(req.body(), nullptr, false);
  if (body.is_discarded()) throw ApiError(GrpcCode::InvalidArgument, "Request body is not valid JSON.");
  if (!body.is_object()) throw ApiError(GrpcCode::InvalidArgument, "Request body must be a JSON object.");
  return body;
}

std::string TextMember(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return {};
  if (!it->is_string()) throw ApiError(GrpcCode::InvalidArgument, std::string("Invalid value for '") + name + "'.");
  return it->get<std::string>();
}

std::map<std::string, std::string> VarsMember(const json& body) {
  std::map<std::string, std::string> vars;
  const auto it = body.find("vars");
  if (it == body.end() || it->is_null()) return vars;
  if (!it->is_object()) throw ApiError(GrpcCode::InvalidArgument, "Invalid value for 'vars'.");
  for (const auto& [k, v] : it->items()) {
    if (!v.is_string()) throw ApiError(GrpcCode::InvalidArgument, "Session vars must be strings.");
    vars[k] = v.get<std::string>();
  }
  return vars;
}

json ObjectJson(const StorageObject& o) {
  return {{"collection", o.collection}, {"key", o.key}, {"user_id", o.userId},
          {"value", o.value}, {"version", o.version}, {"permission_read", o.permissionRead},
          {"permission_write", o.permissionWrite}, {"create_time", IsoTime(o.createTime)},
          {"update_time", IsoTime(o.updateTime)}};
}

bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

json RecordJson(const TournamentRecord& r) {
  return {{"leaderboard_id", r.tournamentId}, {"owner_id", r.ownerId},
          {"username", r.username}, {"score", std::to_string(r.score)},
          {"subscore", std::to_string(r.subscore)}, {"num_score", r.numScore},
          {"metadata", r.metadata}, {"create_time", IsoTime(r.createTime)},
          {"update_time", IsoTime(r.updateTime)}, {"rank", std::to_string(r.rank)}};
}

void SetReceiveTimeout(int fd, int seconds) {
  timeval tv{};
  tv.tv_sec = seconds;
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

}  // namespace

struct ApiServer::Impl {
  ServerSettings settings;
  Database& db;
  LuaRuntime& runtime;
  Faults* faults;
  std::string refreshKey;

  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  tcp::acceptor adminAcceptor{ioc};
  std::atomic<bool> running{false};
  std::mutex refuseMutex;
  std::condition_variable refuseChanged;
  bool refusing = false;
  std::mutex socketsMutex;
  std::set<int> liveSockets;
  std::atomic<int> connections{0};

  Impl(ServerSettings s, Database& d, LuaRuntime& r, Faults* f)
      : settings(std::move(s)), db(d), runtime(r), faults(f),
        refreshKey(settings.sessionKey + "/refresh") {}

  void Delay(const std::string& route) {
    if (!faults) return;
    if (const int ms = faults->DelayFor(route); ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
  }

  std::string Issue(const std::string& userId, const std::string& username,
                    const std::map<std::string, std::string>& vars, int64_t lifetime,
                    const std::string& key) {
    TokenClaims c;
    c.tokenId = Database::NewUuid();
    c.userId = userId;
    c.username = username;
    c.vars = vars;
    c.issuedAt = Database::Now();
    c.expiresAt = c.issuedAt + lifetime;
    return SessionToken::Sign(c, key);
  }

  json SessionJson(const SignIn& s, const std::map<std::string, std::string>& vars) {
    return {{"created", s.created},
            {"token", Issue(s.userId, s.username, vars, settings.sessionLifetimeSeconds, settings.sessionKey)},
            {"refresh_token", Issue(s.userId, s.username, vars, settings.refreshLifetimeSeconds, refreshKey)}};
  }

  void RequireServerKey(const Request& req) {
    const auto it = req.find(http::field::authorization);
    if (it == req.end()) throw ApiError(GrpcCode::Unauthenticated, "Server key required");
    const std::string_view auth(it->value().data(), it->value().size());
    constexpr std::string_view prefix = "Basic ";
    std::optional<std::string> decoded;
    if (auth.substr(0, prefix.size()) == prefix) decoded = SessionToken::Base64Decode(auth.substr(prefix.size()));
    const size_t colon = decoded ? decoded->find(':') : std::string::npos;
    if (colon == std::string::npos || !SameSecret(decoded->substr(0, colon), settings.serverKey)) {
      throw ApiError(GrpcCode::Unauthenticated, "Server key invalid");
    }
  }

  TokenClaims RequireSession(const Request& req) {
    const auto it = req.find(http::field::authorization);
    if (it == req.end()) throw ApiError(GrpcCode::Unauthenticated, "Auth token required");
    const std::string_view auth(it->value().data(), it->value().size());
    constexpr std::string_view prefix = "Bearer ";
    if (auth.substr(0, prefix.size()) != prefix) throw ApiError(GrpcCode::Unauthenticated, "Auth token invalid");
    auto claims = SessionToken::Verify(auth.substr(prefix.size()), settings.sessionKey, Database::Now());
    if (!claims) throw ApiError(GrpcCode::Unauthenticated, "Auth token invalid");
    return *claims;
  }

  void MaybeRefuseSignIn() {
    if (!faults) return;
    const auto f = faults->Get();
    if (f.authError) throw ApiError(static_cast<GrpcCode>(f.authErrorCode), *f.authError);
  }

  json Authenticate(const Request& req, const Target& t, bool device) {
    RequireServerKey(req);
    Delay("auth");
    const json body = ParseBody(req);
    const std::string id = TextMember(body, "id");
    const bool create = Query(t, {"create"}).value_or("true") != "false";
    const std::string username = Query(t, {"username"}).value_or("");
    if (username.size() > 128) throw ApiError(GrpcCode::InvalidArgument, "Username invalid, no spaces or control characters allowed.");
    const auto vars = VarsMember(body);
    if (device) {
      if (id.empty()) throw ApiError(GrpcCode::InvalidArgument, "Device ID is required.");
      if (id.size() < 10 || id.size() > 128) throw ApiError(GrpcCode::InvalidArgument, "Device ID invalid, must be 10-128 bytes.");
    } else {
      if (id.empty()) throw ApiError(GrpcCode::InvalidArgument, "Custom ID is required.");
      if (id.size() < 6 || id.size() > 128) throw ApiError(GrpcCode::InvalidArgument, "Custom ID invalid, must be 6-128 bytes.");
    }
    MaybeRefuseSignIn();
    const SignIn s = device ? db.AuthenticateDevice(id, create, username)
                            : db.AuthenticateCustom(id, create, username);
    return SessionJson(s, vars);
  }

  json Refresh(const Request& req) {
    RequireServerKey(req);
    Delay("refresh");
    const json body = ParseBody(req);
    const std::string token = TextMember(body, "token");
    if (token.empty()) throw ApiError(GrpcCode::InvalidArgument, "Refresh token is required.");
    const auto claims = SessionToken::Verify(token, refreshKey, Database::Now());
    if (!claims) throw ApiError(GrpcCode::Unauthenticated, "Refresh token invalid or expired.");
    const auto account = db.GetAccount(claims->userId);
    if (!account) throw ApiError(GrpcCode::NotFound, "User account not found.");
    MaybeRefuseSignIn();
    auto vars = VarsMember(body);
    if (body.find("vars") == body.end() || body["vars"].is_null()) vars = claims->vars;
    return SessionJson({account->id, account->username, false}, vars);
  }

  json GetAccount(const TokenClaims& who) {
    Delay("account");
    const auto a = db.GetAccount(who.userId);
    if (!a) throw ApiError(GrpcCode::NotFound, "User account not found.");
    json user = {{"id", a->id}, {"username", a->username}, {"lang_tag", a->langTag},
                 {"metadata", a->metadata}, {"create_time", IsoTime(a->createTime)},
                 {"update_time", IsoTime(a->updateTime)}, {"online", false}, {"edge_count", 0}};
    for (const auto& [k, v] : {std::pair{"display_name", a->displayName}, {"avatar_url", a->avatarUrl},
                               {"location", a->location}, {"timezone", a->timezone}}) {
      if (!v.empty()) user[k] = v;
    }
    json out = {{"user", user}, {"wallet", "{}"}};
    if (!a->customId.empty()) out["custom_id"] = a->customId;
    json devices = json::array();
    for (const auto& d : a->deviceIds) devices.push_back({{"id", d}});
    out["devices"] = devices;
    return out;
  }

  json UpdateAccount(const Request& req, const TokenClaims& who) {
    Delay("account");
    const json body = ParseBody(req);
    AccountUpdate u;
    auto take = [&](const char* name, std::optional<std::string>& into) {
      if (body.contains(name) && !body[name].is_null()) into = TextMember(body, name);
    };
    take("username", u.username);
    take("display_name", u.displayName);
    take("avatar_url", u.avatarUrl);
    take("lang_tag", u.langTag);
    take("location", u.location);
    take("timezone", u.timezone);
    if (u.username && u.username->empty()) throw ApiError(GrpcCode::InvalidArgument, "Username must not be empty.");
    db.UpdateAccount(who.userId, u);
    return json::object();
  }

  json LinkCustom(const Request& req, const TokenClaims& who) {
    const json body = ParseBody(req);
    const std::string id = TextMember(body, "id");
    if (id.size() < 6 || id.size() > 128) throw ApiError(GrpcCode::InvalidArgument, "Custom ID invalid, must be 6-128 bytes.");
    db.LinkCustom(who.userId, id);
    return json::object();
  }

  json ReadStorage(const Request& req, const TokenClaims& who) {
    Delay("storage");
    const json body = ParseBody(req);
    std::vector<StorageObjectId> ids;
    if (body.contains("object_ids")) {
      if (!body["object_ids"].is_array()) throw ApiError(GrpcCode::InvalidArgument, "Invalid value for 'object_ids'.");
      for (const auto& o : body["object_ids"]) {
        if (!o.is_object()) throw ApiError(GrpcCode::InvalidArgument, "Invalid value for 'object_ids'.");
        StorageObjectId id{TextMember(o, "collection"), TextMember(o, "key"), TextMember(o, "user_id")};
        if (id.collection.empty() || id.key.empty()) {
          throw ApiError(GrpcCode::InvalidArgument, "Invalid collection or key value supplied. They must be set.");
        }
        ids.push_back(std::move(id));
      }
    }
    json objects = json::array();
    for (const auto& o : db.Read(Caller{who.userId}, ids)) objects.push_back(ObjectJson(o));
    return {{"objects", objects}};
  }

  json WriteStorage(const Request& req, const TokenClaims& who) {
    Delay("storage");
    const json body = ParseBody(req);
    std::vector<StorageWrite> writes;
    if (!body.contains("objects") || !body["objects"].is_array() || body["objects"].empty()) {
      throw ApiError(GrpcCode::InvalidArgument, "No objects were supplied.");
    }
    for (const auto& o : body["objects"]) {
      if (!o.is_object()) throw ApiError(GrpcCode::InvalidArgument, "Invalid value for 'objects'.");
      StorageWrite w;
      w.collection = TextMember(o, "collection");
      w.key = TextMember(o, "key");
      if (w.collection.empty() || w.key.empty() || w.collection.size() > 128 || w.key.size() > 128) {
        throw ApiError(GrpcCode::InvalidArgument, "Invalid collection or key value supplied. They must be set.");
      }
      // A client writes its own objects only; naming another owner refuses the batch.
      const std::string owner = TextMember(o, "user_id");
      w.userId = who.userId;
      if (!owner.empty() && owner != who.userId) throw ApiError(GrpcCode::InvalidArgument, "Storage write rejected.");
      const std::string value = TextMember(o, "value");
      const json parsed = json::parse(value, nullptr, false);
      if (!parsed.is_object()) throw ApiError(GrpcCode::InvalidArgument, "Value must be a JSON object.");
      w.value = parsed.dump();
      w.version = TextMember(o, "version");
      auto permission = [&](const char* name, int fallback, int max, const char* message) {
        const auto it = o.find(name);
        if (it == o.end() || it->is_null()) return fallback;
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > max) {
          throw ApiError(GrpcCode::InvalidArgument, message);
        }
        return it->get<int>();
      };
      w.permissionRead = permission("permission_read", 1, 2, "Invalid read permission supplied. It must be either 0, 1 or 2.");
      w.permissionWrite = permission("permission_write", 1, 1, "Invalid write permission supplied. It must be either 0 or 1.");
      writes.push_back(std::move(w));
    }
    json acks = json::array();
    for (const auto& a : db.Write(Caller{who.userId}, writes)) {
      acks.push_back({{"collection", a.collection}, {"key", a.key}, {"user_id", a.userId}, {"version", a.version}});
    }
    return {{"acks", acks}};
  }

  json ListStorage(const Target& t, const std::string& collection, std::optional<std::string> userId,
                   const TokenClaims& who) {
    Delay("storage");
    if (!userId) userId = Query(t, {"user_id", "userId"});
    if (userId && userId->empty()) userId.reset();
    int limit = 100;
    if (const auto l = Query(t, {"limit"})) {
      try {
        limit = std::stoi(*l);
      } catch (const std::exception&) {
        limit = -1;
      }
      if (limit < 1 || limit > 100) throw ApiError(GrpcCode::InvalidArgument, "Invalid limit - limit must be between 1 and 100.");
    }
    std::string cursor;
    if (const auto c = Query(t, {"cursor"}); c && !c->empty()) {
      const auto decoded = SessionToken::Base64UrlDecode(*c);
      if (!decoded) throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
      cursor = *decoded;
    }
    std::string next;
    json objects = json::array();
    for (const auto& o : db.List(Caller{who.userId}, collection, userId, limit, cursor, &next)) {
      objects.push_back(ObjectJson(o));
    }
    json out = {{"objects", objects}};
    if (!next.empty()) out["cursor"] = SessionToken::Base64UrlEncode(next);
    return out;
  }

  // The records of one tournament: a top page when a limit is given (or no owner is named), and
  // the named owners' records. Records here never expire and come on one page.
  json ListTournamentRecords(const Target& t, const std::string& tournamentId) {
    Delay("tournament");
    if (tournamentId.empty()) throw ApiError(GrpcCode::InvalidArgument, "Tournament ID must be provided");
    std::vector<std::string> owners;
    for (const auto& [name, value] : t.params) {
      if (name != "owner_ids") continue;
      if (!IsUuid(value)) throw ApiError(GrpcCode::InvalidArgument, "One or more owner IDs are invalid.");
      owners.push_back(value);
    }
    int limit = owners.empty() ? 1 : 0;
    if (const auto l = Query(t, {"limit"})) {
      try {
        limit = std::stoi(*l);
      } catch (const std::exception&) {
        limit = -1;
      }
      if (limit < 1 || limit > 10000) {
        throw ApiError(GrpcCode::InvalidArgument, "Invalid limit - limit must be between 1 and 10000.");
      }
    }
    if (const auto c = Query(t, {"cursor"}); c && !c->empty()) {
      throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    }
    if (const auto e = Query(t, {"expiry"})) {
      try {
        if (std::stoll(*e) < 0) throw std::invalid_argument("negative");
      } catch (const std::exception&) {
        throw ApiError(GrpcCode::InvalidArgument, "Expiry should be time since epoch in seconds");
      }
    }
    const TournamentRecords found = db.ListTournamentRecords(tournamentId, owners, limit);
    json out = json::object();
    // Empty lists are left out, as the gateway does.
    if (!found.records.empty()) {
      json records = json::array();
      for (const auto& r : found.records) records.push_back(RecordJson(r));
      out["records"] = records;
    }
    if (!found.ownerRecords.empty()) {
      json records = json::array();
      for (const auto& r : found.ownerRecords) records.push_back(RecordJson(r));
      out["owner_records"] = records;
    }
    if (found.rankCount > 0) out["rank_count"] = std::to_string(found.rankCount);
    return out;
  }

  // Answers the function call; the body is the gateway's {"payload": ...} unless unwrapped.
  Response Rpc(const Request& req, const Target& t, const std::string& rawId) {
    RpcContext ctx;
    if (const auto key = Query(t, {"http_key"})) {
      if (!SameSecret(*key, settings.httpKey)) throw ApiError(GrpcCode::Unauthenticated, "HTTP key invalid");
    } else if (const auto it = req.find(http::field::authorization); it != req.end()) {
      const std::string auth(it->value());
      if (auth.rfind("Basic ", 0) == 0) {
        const auto decoded = SessionToken::Base64Decode(std::string_view(auth).substr(6));
        const size_t colon = decoded ? decoded->find(':') : std::string::npos;
        if (colon == std::string::npos || !SameSecret(decoded->substr(0, colon), settings.httpKey)) {
          throw ApiError(GrpcCode::Unauthenticated, "HTTP key invalid");
        }
      } else {
        const TokenClaims who = RequireSession(req);
        ctx.userId = who.userId;
        ctx.username = who.username;
        ctx.vars = who.vars;
      }
    } else {
      throw ApiError(GrpcCode::Unauthenticated, "Auth token or HTTP key required");
    }
    std::string id = rawId;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    if (id.empty()) throw ApiError(GrpcCode::InvalidArgument, "RPC ID must be set");
    if (!runtime.HasRpc(id)) throw ApiError(GrpcCode::NotFound, "RPC function not found");
    const bool unwrap = t.query.count("unwrap") > 0;
    std::string payload;
    if (req.method() == http::verb::post) {
      if (!req.body().empty() && !unwrap) {
        const json body = json::parse(req.body(), nullptr, false);
        if (!body.is_string()) {
          throw ApiError(GrpcCode::InvalidArgument, "json: cannot unmarshal object into Go value of type string");
        }
        payload = body.get<std::string>();
      } else {
        payload = req.body();
      }
    } else {
      payload = Query(t, {"payload"}).value_or("");
    }
    for (const auto& [k, v] : t.query) {
      if (k != "http_key") ctx.queryParams[k] = v;
    }
    Delay("rpc:" + id);
    std::string result;
    if (auto override = faults ? faults->RpcOverride(id) : std::nullopt) {
      result = *override;
    } else {
      result = runtime.CallRpc(id, ctx, payload);
    }
    Response res{http::status::ok, req.version()};
    if (unwrap) {
      res.set(http::field::content_type, "text/plain");
      res.body() = result;
    } else {
      res.set(http::field::content_type, "application/json");
      res.body() = json{{"payload", result}}.dump();
    }
    return res;
  }

  Response JsonResponse(const Request& req, http::status status, const json& body) {
    Response res{status, req.version()};
    res.set(http::field::content_type, "application/json");
    res.set(http::field::cache_control, "no-store, no-cache, must-revalidate");
    // 1xx, 204 and 304 answers carry no body (a body there makes the answer unwritable).
    const int code = static_cast<int>(status);
    if (code >= 200 && code != 204 && code != 304) res.body() = body.dump();
    return res;
  }

  Response Handle(const Request& req) {
    const Target t = ParseTarget(std::string_view(req.target().data(), req.target().size()));
    const auto method = req.method();
    try {
      if (t.path == "/healthcheck" && method == http::verb::get) {
        Delay("healthcheck");
        const int status = faults ? faults->Get().healthStatus : 200;
        return JsonResponse(req, static_cast<http::status>(status), json::object());
      }
      if (t.path == "/" && method == http::verb::get) return JsonResponse(req, http::status::ok, json::object());
      if (t.path == "/v2/account/authenticate/device" && method == http::verb::post) {
        return JsonResponse(req, http::status::ok, Authenticate(req, t, true));
      }
      if (t.path == "/v2/account/authenticate/custom" && method == http::verb::post) {
        return JsonResponse(req, http::status::ok, Authenticate(req, t, false));
      }
      if (t.path == "/v2/account/session/refresh" && method == http::verb::post) {
        return JsonResponse(req, http::status::ok, Refresh(req));
      }
      if (t.path.rfind("/v2/rpc/", 0) == 0 && (method == http::verb::post || method == http::verb::get)) {
        return Rpc(req, t, t.path.substr(8));
      }
      if (t.path == "/v2/rpc" || t.path == "/v2/rpc/") throw ApiError(GrpcCode::InvalidArgument, "RPC ID must be set");
      if (t.path == "/v2/account") {
        if (method == http::verb::get) return JsonResponse(req, http::status::ok, GetAccount(RequireSession(req)));
        if (method == http::verb::put) {
          const auto who = RequireSession(req);
          return JsonResponse(req, http::status::ok, UpdateAccount(req, who));
        }
      }
      if (t.path == "/v2/account/link/custom" && method == http::verb::post) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, LinkCustom(req, who));
      }
      if (t.path == "/v2/storage") {
        if (method == http::verb::post) {
          const auto who = RequireSession(req);
          return JsonResponse(req, http::status::ok, ReadStorage(req, who));
        }
        if (method == http::verb::put) {
          const auto who = RequireSession(req);
          return JsonResponse(req, http::status::ok, WriteStorage(req, who));
        }
      }
      if (t.path.rfind("/v2/tournament/", 0) == 0 && method == http::verb::get &&
          t.path.find('/', 15) == std::string::npos) {
        RequireSession(req);
        return JsonResponse(req, http::status::ok, ListTournamentRecords(t, t.path.substr(15)));
      }
      if (t.path.rfind("/v2/storage/", 0) == 0 && method == http::verb::get) {
        const auto who = RequireSession(req);
        const std::string rest = t.path.substr(12);
        const size_t slash = rest.find('/');
        std::optional<std::string> owner;
        if (slash != std::string::npos) owner = rest.substr(slash + 1);
        return JsonResponse(req, http::status::ok, ListStorage(t, rest.substr(0, slash), owner, who));
      }
      throw ApiError(GrpcCode::NotFound, "Not Found");
    } catch (const ApiError& e) {
      return JsonResponse(req, static_cast<http::status>(HttpStatusOf(e.code())), ErrorBody(e.code(), e.what()));
    } catch (const std::exception& e) {
      std::cerr << "gildmere-server: " << req.method_string() << " " << t.path << " failed: " << e.what() << "\n";
      return JsonResponse(req, http::status::internal_server_error,
                          ErrorBody(GrpcCode::Internal, "Internal Server Error"));
    }
  }

  json SocketReply(const json& envelope) {
    json reply = json::object();
    if (envelope.contains("cid")) reply["cid"] = envelope["cid"];
    if (envelope.contains("ping")) {
      reply["pong"] = json::object();
    } else if (envelope.contains("rpc") && envelope["rpc"].is_object()) {
      reply["rpc"] = json::object();
    } else {
      reply["error"] = {{"code", 2}, {"message", "Unrecognized message."}};
    }
    return reply;
  }

  void Socket(tcp::socket sock, Request req, const Target& t, const TokenClaims& who) {
    websocket::stream<tcp::socket> ws(std::move(sock));
    ws.accept(req);
    const int fd = ws.next_layer().native_handle();
    {
      std::lock_guard lock(socketsMutex);
      liveSockets.insert(fd);
    }
    struct Forget {
      Impl& impl;
      int fd;
      ~Forget() {
        std::lock_guard lock(impl.socketsMutex);
        impl.liveSockets.erase(fd);
      }
    } forget{*this, fd};
    if (faults && faults->Get().closeSocketOnConnect) {
      ws.close(websocket::close_code::going_away);
      return;
    }
    (void)t;
    SetReceiveTimeout(fd, 300);
    beast::flat_buffer buffer;
    ws.read_message_max(settings.maxRequestBytes);
    for (;;) {
      beast::error_code ec;
      buffer.clear();
      ws.read(buffer, ec);
      if (ec) return;
      json reply;
      const json envelope = json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
      if (!envelope.is_object()) {
        reply = {{"error", {{"code", 1}, {"message", "Could not unmarshal the message."}}}};
      } else if (envelope.contains("rpc") && envelope["rpc"].is_object()) {
        reply = SocketReply(envelope);
        const json& call = envelope["rpc"];
        std::string id = call.value("id", std::string());
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
        try {
          if (!runtime.HasRpc(id)) throw ApiError(GrpcCode::NotFound, "RPC function not found");
          RpcContext ctx{who.userId, who.username, who.vars, {}};
          Delay("rpc:" + id);
          auto override = faults ? faults->RpcOverride(id) : std::nullopt;
          const std::string payload = call.contains("payload") && call["payload"].is_string() ? call["payload"].get<std::string>() : "";
          reply["rpc"] = {{"id", id}, {"payload", override ? *override : runtime.CallRpc(id, ctx, payload)}};
        } catch (const ApiError& e) {
          reply.erase("rpc");
          reply["error"] = {{"code", static_cast<int>(e.code())}, {"message", e.what()}};
        }
      } else {
        reply = SocketReply(envelope);
      }
      ws.text(true);
      ws.write(asio::buffer(reply.dump()), ec);
      if (ec) return;
    }
  }

  void Connection(tcp::socket sock) {
    SetReceiveTimeout(sock.native_handle(), 60);
    beast::flat_buffer buffer;
    for (;;) {
      beast::error_code ec;
      http::request_parser<http::string_body> parser;
      parser.body_limit(settings.maxRequestBytes);
      parser.header_limit(16 * 1024);
      http::read_header(sock, buffer, parser, ec);
      // curl asks before sending a larger body; answer at once instead of letting it wait.
      if (!ec && parser.get()[http::field::expect] == "100-continue") {
        http::response<http::empty_body> go{http::status::continue_, parser.get().version()};
        http::write(sock, go, ec);
      }
      if (!ec && !parser.is_done()) http::read(sock, buffer, parser, ec);
      if (ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
          ec == asio::error::eof || ec == asio::error::would_block || ec == asio::error::timed_out) {
        return;
      }
      if (ec) {
        const bool tooLarge = ec == http::error::body_limit;
        Response res{http::status::bad_request, 11};
        res.set(http::field::content_type, "application/json");
        res.body() = tooLarge ? json{{"code", 3}, {"message", "http: request body too large"}}.dump()
                              : ErrorBody(GrpcCode::InvalidArgument, "Bad Request").dump();
        res.keep_alive(false);
        res.prepare_payload();
        http::write(sock, res, ec);
        return;
      }
      Request req = parser.release();
      if (websocket::is_upgrade(req)) {
        const Target t = ParseTarget(std::string_view(req.target().data(), req.target().size()));
        std::optional<TokenClaims> who;
        std::optional<ApiError> refusal;
        if (t.path != "/ws") {
          refusal.emplace(GrpcCode::NotFound, "Not Found");
        } else if (Query(t, {"format"}).value_or("json") != "json") {
          refusal.emplace(GrpcCode::InvalidArgument, "Invalid format, only json is served here");
        } else {
          who = SessionToken::Verify(Query(t, {"token"}).value_or(""), settings.sessionKey, Database::Now());
          if (!who) refusal.emplace(GrpcCode::Unauthenticated, "Auth token invalid");
        }
        if (refusal) {
          Response res = JsonResponse(req, static_cast<http::status>(HttpStatusOf(refusal->code())),
                                      ErrorBody(refusal->code(), refusal->what()));
          res.keep_alive(false);
          res.prepare_payload();
          http::write(sock, res, ec);
          return;
        }
        Delay("socket");
        try {
          Socket(std::move(sock), std::move(req), t, *who);
        } catch (const std::exception&) {
          // A socket that fails mid-way just ends.
        }
        return;
      }
      Response res = Handle(req);
      res.keep_alive(req.keep_alive());
      res.prepare_payload();
      http::write(sock, res, ec);
      if (ec || !res.keep_alive()) return;
    }
  }
};

ApiServer::ApiServer(ServerSettings settings, Database& db, LuaRuntime& runtime, Faults* faults)
    : impl_(std::make_unique<Impl>(std::move(settings), db, runtime, faults)) {}

ApiServer::~ApiServer() { Stop(); }

namespace {
uint16_t Listen(tcp::acceptor& acceptor, const std::string& address, uint16_t port) {
  boost::system::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) throw std::runtime_error("bad listen address '" + address + "'");
  const tcp::endpoint ep(ip, port);
  acceptor.open(ep.protocol());
  acceptor.set_option(asio::socket_base::reuse_address(true));
  acceptor.bind(ep, ec);
  if (ec) {
    acceptor.close();
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message());
  }
  acceptor.listen(asio::socket_base::max_listen_connections);
  return acceptor.local_endpoint().port();
}
}  // namespace

void ApiServer::Start() {
  port_ = Listen(impl_->acceptor, impl_->settings.address, impl_->settings.port);
  if (impl_->faults) adminPort_ = Listen(impl_->adminAcceptor, impl_->settings.address, 0);
  impl_->running = true;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  if (impl_->faults) adminThread_ = std::thread([this] { AdminLoop(); });
}

void ApiServer::Stop() {
  if (!impl_->running.exchange(false)) return;
  {
    std::lock_guard lock(impl_->refuseMutex);
    impl_->refusing = false;
  }
  impl_->refuseChanged.notify_all();
  for (tcp::acceptor* a : {&impl_->acceptor, &impl_->adminAcceptor}) {
    if (a->is_open()) ::shutdown(a->native_handle(), SHUT_RDWR);
  }
  if (acceptThread_.joinable()) acceptThread_.join();
  if (adminThread_.joinable()) adminThread_.join();
}

void ApiServer::AcceptLoop() {
  while (impl_->running) {
    boost::system::error_code ec;
    tcp::socket sock(impl_->ioc);
    impl_->acceptor.accept(sock, ec);
    if (!impl_->running) break;
    if (ec) {
      std::unique_lock lock(impl_->refuseMutex);
      if (!impl_->refusing) continue;
      // Refusing: nothing listens on the port until the fault is cleared.
      impl_->acceptor.close();
      impl_->refuseChanged.wait(lock, [this] { return !impl_->refusing || !impl_->running; });
      if (!impl_->running) break;
      try {
        Listen(impl_->acceptor, impl_->settings.address, port_);
      } catch (const std::exception& e) {
        std::cerr << "gildmere-server: " << e.what() << "\n";
        break;
      }
      continue;
    }
    // One thread a connection, up to a bound; past it a new connection is closed at once.
    if (impl_->connections.fetch_add(1) >= kMaxConnections) {
      impl_->connections.fetch_sub(1);
      sock.close(ec);
      continue;
    }
    std::thread([this, s = std::move(sock)]() mutable {
      try {
        impl_->Connection(std::move(s));
      } catch (const std::exception& e) {
        std::cerr << "gildmere-server: connection failed: " << e.what() << "\n";
      }
      impl_->connections.fetch_sub(1);
    }).detach();
  }
}

void ApiServer::SetRefuseConnect(bool refuse) {
  {
    std::lock_guard lock(impl_->refuseMutex);
    if (impl_->refusing == refuse) return;
    impl_->refusing = refuse;
    if (refuse && impl_->acceptor.is_open()) ::shutdown(impl_->acceptor.native_handle(), SHUT_RDWR);
  }
  impl_->refuseChanged.notify_all();
  // Wait until the port is really closed (or open again), so the caller's next connect sees it.
  for (int i = 0; i < 400; ++i) {
    {
      std::lock_guard lock(impl_->refuseMutex);
      if (impl_->acceptor.is_open() != refuse) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ApiServer::CloseAllSockets() {
  std::lock_guard lock(impl_->socketsMutex);
  for (int fd : impl_->liveSockets) ::shutdown(fd, SHUT_RDWR);
}

void ApiServer::AdminLoop() {
  while (impl_->running) {
    boost::system::error_code ec;
    tcp::socket sock(impl_->ioc);
    impl_->adminAcceptor.accept(sock, ec);
    if (!impl_->running) break;
    if (ec) continue;
    beast::flat_buffer buffer;
    http::request_parser<http::string_body> parser;
    parser.body_limit(1 << 20);
    SetReceiveTimeout(sock.native_handle(), 10);
    http::read(sock, buffer, parser, ec);
    if (ec) continue;
    const Request req = parser.release();
    const Target t = ParseTarget(std::string_view(req.target().data(), req.target().size()));
    Response res{http::status::ok, req.version()};
    res.set(http::field::content_type, "application/json");
    try {
      if (t.path == "/faults" && req.method() == http::verb::get) {
        res.body() = impl_->faults->Get().ToJson().dump();
      } else if (t.path == "/faults" && req.method() == http::verb::post) {
        FaultSettings f = FaultSettings::FromJson(json::parse(req.body()));
        const bool refuse = f.refuseConnect;
        impl_->faults->Set(std::move(f));
        SetRefuseConnect(refuse);
        res.body() = impl_->faults->Get().ToJson().dump();
      } else if (t.path == "/faults/close-sockets" && req.method() == http::verb::post) {
        CloseAllSockets();
        res.body() = "{}";
      } else {
        res.result(http::status::not_found);
        res.body() = ErrorBody(GrpcCode::NotFound, "Not Found").dump();
      }
    } catch (const std::exception& e) {
      res.result(http::status::bad_request);
      res.body() = ErrorBody(GrpcCode::InvalidArgument, e.what()).dump();
    }
    res.keep_alive(false);
    res.prepare_payload();
    http::write(sock, res, ec);
  }
}

}  // namespace gmserver
