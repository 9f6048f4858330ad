// The HTTP routes of the game server's API the game uses: sign-in and sessions, the account,
// storage, tournament records and server functions.
#include "ApiRoutes.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <tuple>

#include "Database.h"
#include "JsonLimits.h"
#include "LuaRuntime.h"
#include "NotificationHub.h"
#include "SessionToken.h"
#include "ChatHistory.h"
#include "ChatHub.h"
#include "encoding/Base64.h"

namespace gmserver {

using nlohmann::json;

namespace {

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

// What the game server refuses in a username: control characters and line or tab breaks.
// The "limit" query member, 1 to 100; `fallback` when it is absent.
int LimitQuery(const Target& t, int fallback) {
  const auto l = Query(t, {"limit"});
  if (!l) return fallback;
  int limit = -1;
  try {
    limit = std::stoi(*l);
  } catch (const std::exception&) {
  }
  if (limit < 1 || limit > 100) throw ApiError(GrpcCode::InvalidArgument, "Invalid limit - limit must be between 1 and 100.");
  return limit;
}

bool HasControlOrBreak(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

json RecordJson(const TournamentRecord& r) {
  json out = {{"leaderboard_id", r.tournamentId}, {"owner_id", r.ownerId},
              {"username", r.username}, {"score", std::to_string(r.score)},
              {"subscore", std::to_string(r.subscore)}, {"num_score", r.numScore},
              {"metadata", r.metadata}, {"create_time", IsoTime(r.createTime)},
              {"update_time", IsoTime(r.updateTime)}, {"rank", std::to_string(r.rank)}};
  if (r.expiryTime > 0) out["expiry_time"] = IsoTime(r.expiryTime);
  if (r.maxNumScore > 0) out["max_num_score"] = r.maxNumScore;
  return out;
}

json RecordListJson(const TournamentRecords& found) {
  json out = json::object();
  // Empty lists and texts are left out, as the gateway does.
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
  if (!found.nextCursor.empty()) out["next_cursor"] = encoding::Base64Encode("r:" + found.nextCursor, encoding::Base64Alphabet::Url);
  if (!found.prevCursor.empty()) out["prev_cursor"] = encoding::Base64Encode("r:" + found.prevCursor, encoding::Base64Alphabet::Url);
  if (found.rankCount > 0) out["rank_count"] = std::to_string(found.rankCount);
  return out;
}

int OperatorNumber(const std::string& op) {
  if (op == "best") return 1;
  if (op == "set") return 2;
  if (op == "incr") return 3;
  if (op == "decr") return 4;
  return 0;
}

json TournamentJson(const Tournament& t, int64_t now) {
  const bool canEnter = t.ActiveAt(now) && (t.maxSize == 0 || t.size < t.maxSize);
  // Zero values are left out, as the gateway does.
  json out = {{"id", t.id}, {"create_time", IsoTime(t.createTime)}, {"start_time", IsoTime(t.startTime)}};
  auto put = [&out](const char* key, int64_t v) {
    if (v != 0) out[key] = v;
  };
  if (!t.title.empty()) out["title"] = t.title;
  if (!t.description.empty()) out["description"] = t.description;
  put("category", t.category);
  put("sort_order", t.sortOrder == "desc" ? 1 : 0);
  put("size", t.size);
  put("max_size", t.maxSize);
  put("max_num_score", t.maxNumScore);
  if (canEnter) out["can_enter"] = true;
  put("end_active", t.EndActive());
  put("duration", t.duration);
  put("start_active", t.startTime);
  put("operator", OperatorNumber(t.op));
  if (t.endTime > 0) out["end_time"] = IsoTime(t.endTime);
  if (t.metadata != "{}" && !t.metadata.empty()) out["metadata"] = t.metadata;
  if (t.authoritative) out["authoritative"] = true;
  if (t.joinRequired) out["join_required"] = true;
  return out;
}

// A cursor this server handed out ("r:" + position), or a refusal.
std::string RecordCursor(const Target& t) {
  const auto c = Query(t, {"cursor"});
  if (!c || c->empty()) return "";
  const auto decoded = encoding::Base64Decode(*c, encoding::Base64Alphabet::Url);
  if (!decoded || decoded->rfind("r:", 0) != 0 || decoded->size() < 3 ||
      !std::all_of(decoded->begin() + 2, decoded->end(), [](unsigned char ch) { return std::isdigit(ch); })) {
    throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
  }
  return decoded->substr(2);
}

std::optional<int64_t> ExpiryQuery(const Target& t) {
  const auto e = Query(t, {"expiry"});
  if (!e) return std::nullopt;
  try {
    size_t used = 0;
    const int64_t v = std::stoll(*e, &used);
    if (v < 0 || used != e->size()) throw std::invalid_argument("negative");
    return v;
  } catch (const std::exception&) {
    throw ApiError(GrpcCode::InvalidArgument, "Expiry should be time since epoch in seconds");
  }
}

// A number member of the query, or `fallback` when absent.
std::optional<int64_t> NumberQuery(const Target& t, const char* name, const char* message) {
  const auto v = Query(t, {name});
  if (!v) return std::nullopt;
  try {
    size_t used = 0;
    const int64_t n = std::stoll(*v, &used);
    if (used != v->size()) throw std::invalid_argument("trailing");
    return n;
  } catch (const std::exception&) {
    throw ApiError(GrpcCode::InvalidArgument, message);
  }
}

// A user as the API writes one: empty texts are left out, as the gateway leaves them.
json UserJson(const Account& a) {
  json user = {{"id", a.id}, {"username", a.username}, {"lang_tag", a.langTag},
               {"metadata", a.metadata}, {"create_time", IsoTime(a.createTime)},
               {"update_time", IsoTime(a.updateTime)}, {"online", false}, {"edge_count", 0}};
  for (const auto& [k, v] : {std::pair{"display_name", a.displayName}, {"avatar_url", a.avatarUrl},
                             {"location", a.location}, {"timezone", a.timezone}}) {
    if (!v.empty()) user[k] = v;
  }
  return user;
}

// The "ids" query members, each a user id.
std::vector<std::string> IdsQuery(const Target& t) {
  std::vector<std::string> ids;
  for (const auto& [name, value] : t.params) {
    if (name != "ids") continue;
    if (!IsUuid(value)) throw ApiError(GrpcCode::InvalidArgument, "Invalid user ID '" + value + "'.");
    ids.push_back(value);
  }
  return ids;
}

}  // namespace

ApiRoutes::ApiRoutes(ServerContext& context)
    : settings(context.settings), db(context.db), runtime(context.runtime), faults(context.faults),
      refreshKey(context.refreshKey), context_(context) {}

void ApiRoutes::Delay(const std::string& route) { context_.Delay(route); }

std::string ApiRoutes::Issue(const std::string& userId, const std::string& username,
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

json ApiRoutes::SessionJson(const SignIn& s, const std::map<std::string, std::string>& vars) {
  return {{"created", s.created},
          {"token", Issue(s.userId, s.username, vars, settings.sessionLifetimeSeconds, settings.sessionKey)},
          {"refresh_token", Issue(s.userId, s.username, vars, settings.refreshLifetimeSeconds, refreshKey)}};
}

void ApiRoutes::RequireServerKey(const Request& req) {
  const auto it = req.find(http::field::authorization);
  if (it == req.end()) throw ApiError(GrpcCode::Unauthenticated, "Server key required");
  const std::string_view auth(it->value().data(), it->value().size());
  constexpr std::string_view prefix = "Basic ";
  std::optional<std::string> decoded;
  if (auth.substr(0, prefix.size()) == prefix) decoded = encoding::Base64Decode(auth.substr(prefix.size()));
  const size_t colon = decoded ? decoded->find(':') : std::string::npos;
  if (colon == std::string::npos || !SameSecret(decoded->substr(0, colon), settings.serverKey)) {
    throw ApiError(GrpcCode::Unauthenticated, "Server key invalid");
  }
}

TokenClaims ApiRoutes::RequireSession(const Request& req) {
  const auto it = req.find(http::field::authorization);
  if (it == req.end()) throw ApiError(GrpcCode::Unauthenticated, "Auth token required");
  const std::string_view auth(it->value().data(), it->value().size());
  constexpr std::string_view prefix = "Bearer ";
  if (auth.substr(0, prefix.size()) != prefix) throw ApiError(GrpcCode::Unauthenticated, "Auth token invalid");
  auto claims = SessionToken::Verify(auth.substr(prefix.size()), settings.sessionKey, Database::Now());
  if (!claims) throw ApiError(GrpcCode::Unauthenticated, "Auth token invalid");
  return *claims;
}

void ApiRoutes::RefuseIfFaulted(const std::string& route) {
  if (!faults) return;
  if (const int code = faults->ErrorFor(route)) throw ApiError(static_cast<GrpcCode>(code), "Injected fault");
}

void ApiRoutes::MaybeRefuseSignIn() {
  if (!faults) return;
  const auto f = faults->Get();
  if (f.authError) throw ApiError(static_cast<GrpcCode>(f.authErrorCode), *f.authError);
}

json ApiRoutes::Authenticate(const Request& req, const Target& t, bool device) {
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

json ApiRoutes::Refresh(const Request& req) {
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

json ApiRoutes::GetAccount(const TokenClaims& who) {
  Delay("account");
  const auto a = db.GetAccount(who.userId);
  if (!a) throw ApiError(GrpcCode::NotFound, "User account not found.");
  json out = {{"user", UserJson(*a)}, {"wallet", "{}"}};
  if (!a->customId.empty()) out["custom_id"] = a->customId;
  json devices = json::array();
  for (const auto& d : a->deviceIds) devices.push_back({{"id", d}});
  out["devices"] = devices;
  return out;
}

json ApiRoutes::GetUsers(const Target& t) {
  Delay("user");
  json users = json::array();
  for (const Account& a : db.GetUsers(IdsQuery(t))) users.push_back(UserJson(a));
  json out = json::object();
  if (!users.empty()) out["users"] = users;
  return out;
}

// A page of the caller's friend list; the cursor is where the next page starts.
json ApiRoutes::ListFriends(const Target& t, const TokenClaims& who) {
  Delay("friend");
  int limit = 100;
  if (const auto l = Query(t, {"limit"})) {
    limit = -1;
    try {
      limit = std::stoi(*l);
    } catch (const std::exception&) {
    }
    if (limit < 1 || limit > 1000) throw ApiError(GrpcCode::InvalidArgument, "Invalid limit - limit must be between 1 and 1000.");
  }
  std::optional<int> state;
  if (const auto st = Query(t, {"state"})) {
    int value = -1;
    try {
      value = std::stoi(*st);
    } catch (const std::exception&) {
    }
    if (value < 0 || value > 3) throw ApiError(GrpcCode::InvalidArgument, "Invalid state - state must be between 0 and 3.");
    state = value;
  }
  int64_t offset = 0;
  if (const std::string cursor = Query(t, {"cursor"}).value_or(""); !cursor.empty()) {
    const auto decoded = encoding::Base64Decode(cursor, encoding::Base64Alphabet::Url);
    bool ok = decoded && decoded->rfind("f:", 0) == 0 && decoded->size() > 2;
    if (ok) {
      try {
        size_t used = 0;
        offset = std::stoll(decoded->substr(2), &used);
        ok = used == decoded->size() - 2 && offset >= 0;
      } catch (const std::exception&) {
        ok = false;
      }
    }
    if (!ok) throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
  }
  const FriendPage page = db.ListFriends(who.userId, state, limit, offset);
  json friends = json::array();
  for (const Friend& f : page.friends) {
    friends.push_back({{"user", UserJson(f.user)}, {"state", f.state}, {"update_time", IsoTime(f.updateTime)}});
  }
  json out = json::object();
  if (!friends.empty()) out["friends"] = friends;
  if (page.next > 0) out["cursor"] = encoding::Base64Encode("f:" + std::to_string(page.next), encoding::Base64Alphabet::Url);
  return out;
}

// The ids of a change of friends: at least one, never the caller, each an existing user.
std::vector<std::string> ApiRoutes::FriendTargets(const Target& t, const TokenClaims& who, const char* selfMessage) {
  std::vector<std::string> ids = IdsQuery(t);
  if (ids.empty()) throw ApiError(GrpcCode::InvalidArgument, "Specify at least one ID or Username.");
  for (const std::string& id : ids) {
    if (id == who.userId) throw ApiError(GrpcCode::InvalidArgument, selfMessage);
  }
  std::vector<std::string> found;
  for (const Account& a : db.GetUsers(ids)) found.push_back(a.id);
  if (found.empty()) throw ApiError(GrpcCode::InvalidArgument, "No valid ID or username was provided.");
  return found;
}

// An invitation tells its receiver, an acceptance the inviter, as the game server does.
json ApiRoutes::AddFriends(const Target& t, const TokenClaims& who) {
  Delay("friend");
  RefuseIfFaulted("friend_add");
  const std::vector<std::string> targets = FriendTargets(t, who, "Cannot add self as friend.");
  std::vector<NotificationHub::Outgoing> told;
  const std::string content = json{{"username", who.username}}.dump();
  for (const std::string& target : targets) {
    const FriendAdd done = db.AddFriend(who.userId, target);
    if (done == FriendAdd::Nothing) continue;
    Notification n;
    n.senderId = who.userId;
    n.content = content;
    n.persistent = true;
    if (done == FriendAdd::Invited) {
      n.code = -2;
      n.subject = who.username + " wants to add you as a friend";
    } else {
      n.code = -3;
      n.subject = who.username + " accepted your friend request";
    }
    told.emplace_back(target, std::move(n));
  }
  if (!told.empty()) runtime.notifications().Send(std::move(told));
  return json::object();
}

json ApiRoutes::DeleteFriends(const Target& t, const TokenClaims& who) {
  Delay("friend");
  RefuseIfFaulted("friend_delete");
  for (const std::string& target : FriendTargets(t, who, "Cannot delete self.")) db.DeleteFriend(who.userId, target);
  return json::object();
}

json ApiRoutes::BlockFriends(const Target& t, const TokenClaims& who) {
  Delay("friend");
  for (const std::string& target : FriendTargets(t, who, "Cannot block self.")) db.BlockFriend(who.userId, target);
  return json::object();
}

json ApiRoutes::UpdateAccount(const Request& req, const TokenClaims& who) {
  Delay("account");
  json body = ParseBody(req);
  // A module's hook may refuse or change the request, as on the game server.
  if (runtime.HasBefore("updateaccount")) {
    std::optional<json> kept = runtime.CallBefore("updateaccount", {who.userId, who.username, who.vars, {}}, body);
    if (!kept) throw ApiError(GrpcCode::NotFound, "Requested resource was not found.");
    if (!kept->is_object()) throw ApiError(GrpcCode::Internal, "Internal Server Error");
    body = std::move(*kept);
  }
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
  if (u.username && u.username->size() > 128) throw ApiError(GrpcCode::InvalidArgument, "Username invalid, must be 1-128 bytes.");
  if (u.username && HasControlOrBreak(*u.username)) {
    throw ApiError(GrpcCode::InvalidArgument, "Username invalid, no spaces or control characters allowed.");
  }
  const std::tuple<const std::optional<std::string>*, size_t, const char*> limits[] = {
      {&u.displayName, 255, "Display name invalid, must be 0-255 bytes."},
      {&u.avatarUrl, 512, "Avatar URL invalid, must be 0-512 bytes."},
      {&u.langTag, 18, "Lang tag invalid, must be 0-18 bytes."},
      {&u.location, 255, "Location invalid, must be 0-255 bytes."},
      {&u.timezone, 255, "Timezone invalid, must be 0-255 bytes."},
  };
  for (const auto& [value, most, message] : limits) {
    if (*value && (*value)->size() > most) throw ApiError(GrpcCode::InvalidArgument, message);
  }
  db.UpdateAccount(who.userId, u);
  return json::object();
}

json ApiRoutes::LinkCustom(const Request& req, const TokenClaims& who) {
  const json body = ParseBody(req);
  const std::string id = TextMember(body, "id");
  if (id.size() < 6 || id.size() > 128) throw ApiError(GrpcCode::InvalidArgument, "Custom ID invalid, must be 6-128 bytes.");
  db.LinkCustom(who.userId, id);
  return json::object();
}

json ApiRoutes::ReadStorage(const Request& req, const TokenClaims& who) {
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

json ApiRoutes::WriteStorage(const Request& req, const TokenClaims& who) {
  Delay("storage");
  json body = ParseBody(req);
  // A module's hook may refuse or change the request, as on the game server.
  if (runtime.HasBefore("writestorageobjects")) {
    std::optional<json> kept = runtime.CallBefore("writestorageobjects", {who.userId, who.username, who.vars, {}}, body);
    if (!kept) throw ApiError(GrpcCode::NotFound, "Requested resource was not found.");
    if (!kept->is_object()) throw ApiError(GrpcCode::Internal, "Internal Server Error");
    body = std::move(*kept);
  }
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
    const std::optional<json> parsed = ParseJson(value);
    if (!parsed || !parsed->is_object()) throw ApiError(GrpcCode::InvalidArgument, "Value must be a JSON object.");
    w.value = parsed->dump();
    w.version = TextMember(o, "version");
    auto permission = [&](const char* name, int fallback, int max, const char* message) {
      const auto it = o.find(name);
      if (it == o.end() || it->is_null()) return fallback;
      // Compared whole: a value past 32 bits must not wrap into the range.
      const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(max)
                           : it->is_number_integer() ? it->get<int64_t>() >= 0 && it->get<int64_t>() <= max
                                                     : false;
      if (!inRange) throw ApiError(GrpcCode::InvalidArgument, message);
      return static_cast<int>(it->get<int64_t>());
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

json ApiRoutes::ListStorage(const Target& t, const std::string& collection, std::optional<std::string> userId,
                 const TokenClaims& who) {
  Delay("storage");
  if (!userId) userId = Query(t, {"user_id", "userId"});
  if (userId && userId->empty()) userId.reset();
  const int limit = LimitQuery(t, 100);
  std::string cursor;
  if (const auto c = Query(t, {"cursor"}); c && !c->empty()) {
    const auto decoded = encoding::Base64Decode(*c, encoding::Base64Alphabet::Url);
    if (!decoded) throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    cursor = *decoded;
  }
  std::string next;
  json objects = json::array();
  for (const auto& o : db.List(Caller{who.userId}, collection, userId, limit, cursor, &next)) {
    objects.push_back(ObjectJson(o));
  }
  json out = {{"objects", objects}};
  if (!next.empty()) out["cursor"] = encoding::Base64Encode(next, encoding::Base64Alphabet::Url);
  return out;
}

// The records of one tournament's period: a top page when a limit is given (or no owner is
// named), and the named owners' records.
json ApiRoutes::ListTournamentRecords(const Target& t, const std::string& tournamentId) {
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
  const std::string cursor = RecordCursor(t);
  const std::optional<int64_t> expiry = ExpiryQuery(t);
  return RecordListJson(db.ListTournamentRecords(tournamentId, owners, limit, cursor, expiry, Database::Now()));
}

json ApiRoutes::ListTournamentRecordsAroundOwner(const Target& t, const std::string& tournamentId,
                                                 const std::string& ownerId) {
  Delay("tournament");
  RefuseIfFaulted("tournament_around");
  if (tournamentId.empty()) throw ApiError(GrpcCode::InvalidArgument, "Tournament ID must be provided");
  if (!IsUuid(ownerId)) throw ApiError(GrpcCode::InvalidArgument, "Invalid owner ID provided.");
  const int limit = LimitQuery(t, 1);
  const std::optional<int64_t> expiry = ExpiryQuery(t);
  return RecordListJson(db.ListTournamentRecordsAroundOwner(tournamentId, ownerId, limit, expiry, Database::Now()));
}

json ApiRoutes::ListTournaments(const Target& t) {
  Delay("tournament");
  const int64_t categoryStart = NumberQuery(t, "category_start", "Invalid category_start - must be between 0 and 127.").value_or(0);
  const int64_t categoryEnd = NumberQuery(t, "category_end", "Invalid category_end - must be between 0 and 127.").value_or(127);
  if (categoryStart < 0 || categoryStart > 127) {
    throw ApiError(GrpcCode::InvalidArgument, "Invalid category_start - must be between 0 and 127.");
  }
  if (categoryEnd < 0 || categoryEnd > 127) {
    throw ApiError(GrpcCode::InvalidArgument, "Invalid category_end - must be between 0 and 127.");
  }
  if (categoryEnd < categoryStart) {
    throw ApiError(GrpcCode::InvalidArgument, "Tournament category end must be greater than or equal to category start.");
  }
  const auto startTime = NumberQuery(t, "start_time", "Tournament start time must be >= 0.");
  const auto endTime = NumberQuery(t, "end_time", "Tournament end time must be >= 0.");
  if ((startTime && *startTime < 0) || (endTime && *endTime < 0)) {
    throw ApiError(GrpcCode::InvalidArgument, "Tournament start and end times must be >= 0.");
  }
  if (startTime && endTime && *endTime > 0 && *endTime < *startTime) {
    throw ApiError(GrpcCode::InvalidArgument, "Tournament end time must be greater than start time.");
  }
  const int limit = LimitQuery(t, 1);
  std::string cursor;
  if (const auto c = Query(t, {"cursor"}); c && !c->empty()) {
    const auto decoded = encoding::Base64Decode(*c, encoding::Base64Alphabet::Url);
    if (!decoded || decoded->rfind("t:", 0) != 0) throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    cursor = decoded->substr(2);
  }
  const int64_t now = Database::Now();
  const TournamentPage page = db.ListTournaments(categoryStart, categoryEnd, startTime, endTime, limit, cursor, now);
  json out = json::object();
  if (!page.tournaments.empty()) {
    json list = json::array();
    for (const Tournament& tournament : page.tournaments) list.push_back(TournamentJson(tournament, now));
    out["tournaments"] = list;
  }
  if (!page.nextCursor.empty()) out["cursor"] = encoding::Base64Encode("t:" + page.nextCursor, encoding::Base64Alphabet::Url);
  return out;
}

json ApiRoutes::JoinTournament(const std::string& tournamentId, const TokenClaims& who) {
  Delay("tournament");
  if (tournamentId.empty()) throw ApiError(GrpcCode::InvalidArgument, "Tournament ID must be provided");
  db.JoinTournament(tournamentId, who.userId, who.username, Database::Now());
  return json::object();
}

// A client's own score: refused where only the server's code may write.
json ApiRoutes::WriteTournamentRecord(const Request& req, const std::string& tournamentId, const TokenClaims& who) {
  Delay("tournament");
  if (tournamentId.empty()) throw ApiError(GrpcCode::InvalidArgument, "Tournament ID must be provided");
  const std::optional<json> body = ParseJson(req.body());
  if (!body || !body->is_object()) throw ApiError(GrpcCode::InvalidArgument, "Invalid tournament record body.");
  auto number = [&body](const char* key) -> int64_t {
    const auto it = body->find(key);
    if (it == body->end() || it->is_null()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
      try {
        size_t used = 0;
        const std::string text = it->get<std::string>();
        const int64_t v = std::stoll(text, &used);
        if (used == text.size()) return v;
      } catch (const std::exception&) {
      }
    }
    throw ApiError(GrpcCode::InvalidArgument, std::string("Invalid value for '") + key + "'.");
  };
  const int64_t score = number("score");
  const int64_t subscore = number("subscore");
  std::optional<std::string> metadata;
  if (const auto it = body->find("metadata"); it != body->end() && it->is_string() && !it->get<std::string>().empty()) {
    const std::optional<json> parsed = ParseJson(it->get<std::string>());
    if (!parsed || !parsed->is_object()) throw ApiError(GrpcCode::InvalidArgument, "Metadata value must be a JSON object.");
    metadata = parsed->dump();
  }
  std::optional<std::string> op;
  if (const auto it = body->find("operator"); it != body->end() && !it->is_null()) {
    static const char* const kNames[] = {"", "best", "set", "incr", "decr"};
    const int64_t n = it->is_number_integer() ? it->get<int64_t>() : -1;
    if (n < 0 || n > 4) throw ApiError(GrpcCode::InvalidArgument, "Invalid operator.");
    if (n > 0) op = kNames[n];
  }
  const TournamentRecord r = db.WriteTournamentRecord(tournamentId, who.userId, who.username, score, subscore, metadata,
                                                      ScoreWriter::Client, op, Database::Now());
  return RecordJson(r);
}

// The caller's kept notifications, oldest first; the cacheable cursor names the last one
// returned (an empty page hands back the cursor it was given), so it may be kept and asked with
// later for what came since.
json ApiRoutes::ListNotifications(const Target& t, const TokenClaims& who) {
  Delay("notification");
  RefuseIfFaulted("notification_list");
  const int limit = LimitQuery(t, 1);
  int64_t after = 0;
  const std::string cursor = Query(t, {"cacheable_cursor"}).value_or("");
  if (!cursor.empty()) {
    const auto decoded = encoding::Base64Decode(cursor, encoding::Base64Alphabet::Url);
    bool ok = decoded && decoded->rfind("n:", 0) == 0 && decoded->size() > 2;
    if (ok) {
      try {
        size_t used = 0;
        after = std::stoll(decoded->substr(2), &used);
        ok = used == decoded->size() - 2 && after >= 0;
      } catch (const std::exception&) {
        ok = false;
      }
    }
    if (!ok) throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
  }
  const NotificationPage page = db.ListNotifications(who.userId, limit, after);
  json out = json::object();
  if (!page.notifications.empty()) {
    json list = json::array();
    for (const auto& n : page.notifications) list.push_back(NotificationHub::ToJson(n));
    out["notifications"] = list;
  }
  out["cacheable_cursor"] = page.notifications.empty() && !cursor.empty()
                                ? cursor
                                : encoding::Base64Encode("n:" + std::to_string(page.last), encoding::Base64Alphabet::Url);
  return out;
}

// A channel's kept messages, a page at a time (one message unless a limit is asked).
json ApiRoutes::ListChannelMessages(const Target& t, const std::string& channelId, const TokenClaims& who) {
  Delay("channel");
  RefuseIfFaulted("channel_list");
  ChatHub::CheckReadable(who.userId, channelId);
  const int limit = LimitQuery(t, 1);
  bool forward = true;
  if (const auto f = Query(t, {"forward"})) {
    if (*f != "true" && *f != "false") throw ApiError(GrpcCode::InvalidArgument, "Invalid forward value.");
    forward = *f == "true";
  }
  const ChatPage page = ChatHistory::List(db, channelId, limit, forward, Query(t, {"cursor"}).value_or(""));
  json out = json::object();
  json messages = json::array();
  for (const ChannelMessage& m : page.messages) messages.push_back(ChatHub::MessageJson(m));
  if (!messages.empty()) out["messages"] = messages;
  if (!page.nextCursor.empty()) out["next_cursor"] = page.nextCursor;
  if (!page.prevCursor.empty()) out["prev_cursor"] = page.prevCursor;
  if (!page.cacheableCursor.empty()) out["cacheable_cursor"] = page.cacheableCursor;
  return out;
}

json ApiRoutes::DeleteNotifications(const Target& t, const TokenClaims& who) {
  Delay("notification");
  RefuseIfFaulted("notification_delete");
  std::vector<std::string> ids;
  for (const auto& [name, value] : t.params) {
    if (name == "ids") ids.push_back(value);
  }
  if (ids.size() > 1000) throw ApiError(GrpcCode::InvalidArgument, "Too many notification ids.");
  db.DeleteNotifications(who.userId, ids);
  return json::object();
}

// Answers the function call; the body is the gateway's {"payload": ...} unless unwrapped.
Response ApiRoutes::Rpc(const Request& req, const Target& t, const std::string& rawId) {
  RpcContext ctx;
  if (const auto key = Query(t, {"http_key"})) {
    if (!SameSecret(*key, settings.httpKey)) throw ApiError(GrpcCode::Unauthenticated, "HTTP key invalid");
  } else if (const auto it = req.find(http::field::authorization); it != req.end()) {
    const std::string auth(it->value());
    if (auth.rfind("Basic ", 0) == 0) {
      const auto decoded = encoding::Base64Decode(std::string_view(auth).substr(6));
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
      const json body = ParseJson(req.body()).value_or(json());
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


Response ApiRoutes::Handle(const Request& req) {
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
    if ((t.path == "/v2/tournament" || t.path == "/v2/tournament/") && method == http::verb::get) {
      RequireSession(req);
      return JsonResponse(req, http::status::ok, ListTournaments(t));
    }
    if (t.path.rfind("/v2/tournament/", 0) == 0) {
      const std::string rest = t.path.substr(15);
      const size_t slash = rest.find('/');
      const std::string id = rest.substr(0, slash);
      const std::string tail = slash == std::string::npos ? "" : rest.substr(slash);
      if (tail.empty() && method == http::verb::get) {
        RequireSession(req);
        return JsonResponse(req, http::status::ok, ListTournamentRecords(t, id));
      }
      if (tail.empty() && (method == http::verb::post || method == http::verb::put)) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, WriteTournamentRecord(req, id, who));
      }
      if (tail == "/join" && method == http::verb::post) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, JoinTournament(id, who));
      }
      if (tail.rfind("/owner/", 0) == 0 && method == http::verb::get) {
        RequireSession(req);
        return JsonResponse(req, http::status::ok, ListTournamentRecordsAroundOwner(t, id, tail.substr(7)));
      }
    }
    if (t.path.rfind("/v2/channel/", 0) == 0 && method == http::verb::get && t.path.size() > 12) {
      const auto who = RequireSession(req);
      return JsonResponse(req, http::status::ok, ListChannelMessages(t, t.path.substr(12), who));
    }
    if (t.path == "/v2/notification") {
      if (method == http::verb::get) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, ListNotifications(t, who));
      }
      if (method == http::verb::delete_) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, DeleteNotifications(t, who));
      }
    }
    if (t.path == "/v2/user" && method == http::verb::get) {
      RequireSession(req);
      return JsonResponse(req, http::status::ok, GetUsers(t));
    }
    if (t.path == "/v2/friend") {
      if (method == http::verb::get) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, ListFriends(t, who));
      }
      if (method == http::verb::post) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, AddFriends(t, who));
      }
      if (method == http::verb::delete_) {
        const auto who = RequireSession(req);
        return JsonResponse(req, http::status::ok, DeleteFriends(t, who));
      }
    }
    if (t.path == "/v2/friend/block" && method == http::verb::post) {
      const auto who = RequireSession(req);
      return JsonResponse(req, http::status::ok, BlockFriends(t, who));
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

}  // namespace gmserver
