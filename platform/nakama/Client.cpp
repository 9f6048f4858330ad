// Requests as the server's REST gateway takes them: JSON bodies, the server key as Basic
// credentials for sign-in and refresh, the session token as Bearer credentials elsewhere, and
// error answers as {"code", "message"}.
#include "nakama/Client.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>
#include <utility>

#include "encoding/Base64.h"
#include "nakama/ApiTime.h"
#include "nakama/ChannelRecord.h"
#include "nakama/JsonFields.h"
#include "nakama/NotificationRecord.h"
#include "net/HttpClient.h"
#include "net/UrlEncoding.h"

namespace nakama {
namespace {

using json = nlohmann::json;

// Callbacks run on the worker that finished the transfer.
net::Poster RunOnWorker() {
  // Calls the function in place instead of queueing it, so a `done` callback runs on that worker
  // too and must itself hand over work that belongs to another thread.
  return [](std::function<void()> fn) { fn(); };
}

using fields::Number;
using fields::Text;

// Entries whose value is not text are dropped one by one; a member that is missing or not an
// object gives an empty map.
std::map<std::string, std::string> TextMap(const json& object, const char* name) {
  std::map<std::string, std::string> out;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_object()) return out;
  for (const auto& [key, value] : it->items()) {
    if (value.is_string()) out[key] = value.get<std::string>();
  }
  return out;
}

// 64-bit numbers come as text through the gateway; a plain number is taken as well.
std::string Int64Text(const json& object, const char* name) {
  // Text is passed on unparsed, and an integer is written out in full digits, so neither goes
  // through a narrower type. A fraction such as 1.5 is not an integer and gives an empty text.
  const auto it = object.find(name);
  if (it == object.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return it->dump();
  return {};
}

// Metadata and times stay the text the server sent; nothing is parsed here, so a malformed one
// cannot make the record fail.
User UserOf(const json& u) {
  User user;
  user.id = Text(u, "id");
  user.username = Text(u, "username");
  user.display_name = Text(u, "display_name");
  user.avatar_url = Text(u, "avatar_url");
  user.lang_tag = Text(u, "lang_tag");
  user.location = Text(u, "location");
  user.timezone = Text(u, "timezone");
  user.metadata = Text(u, "metadata");
  user.create_time = Text(u, "create_time");
  user.update_time = Text(u, "update_time");
  return user;
}

// The values are matched to the members of LeaderboardRecord by position. Most are strings, so a
// changed order there would still compile and put values in the wrong members.
LeaderboardRecord RecordOf(const json& r) {
  return LeaderboardRecord{Text(r, "leaderboard_id"), Text(r, "owner_id"),     Text(r, "username"),
                           Int64Text(r, "score"),     Int64Text(r, "subscore"), Number(r, "num_score"),
                           Text(r, "metadata"),       Text(r, "create_time"),  Text(r, "update_time"),
                           Text(r, "expiry_time"),    Int64Text(r, "rank"),     Number(r, "max_num_score")};
}

// A list member that is present must be a list of records.
std::vector<LeaderboardRecord> RecordsOf(const json& body, const char* name) {
  std::vector<LeaderboardRecord> out;
  const auto it = body.find(name);
  // Missing and null both mean an empty list. Another type, or an entry that is not an object,
  // throws, and Parse turns that into a failed result.
  if (it == body.end() || it->is_null()) return out;
  if (!it->is_array()) throw std::runtime_error(std::string("\"") + name + "\" is not a list");
  for (const json& r : *it) {
    if (!r.is_object()) throw std::runtime_error(std::string("an entry of \"") + name + "\" is not a record");
    out.push_back(RecordOf(r));
  }
  return out;
}

// Builds the error for a response that is not Ok(), from the transport's text or from the server's
// body.
Error ErrorOf(const net::HttpResponse& response) {
  Error error;
  error.httpStatus = static_cast<int>(response.status);
  // Only a ProtocolError is read for a server body. For other outcomes the transport's text is the
  // message, and `code` stays 0.
  if (response.result != net::HttpResult::ProtocolError) {
    error.message = response.error.empty() ? "no answer" : response.error;
    return error;
  }
  // With exceptions switched off, a body that is not JSON gives a discarded value, for which
  // is_object() is false. An HTML page sent with status 502 thus ends as "HTTP status 502".
  const json body = json::parse(response.body, nullptr, false);
  if (body.is_object()) {
    error.code = Number(body, "code");
    error.message = Text(body, "message");
    // "message" is preferred, then "error", then the status line below, so the message is not left
    // empty.
    if (error.message.empty()) error.message = Text(body, "error");
  }
  if (error.message.empty()) error.message = "HTTP status " + std::to_string(response.status);
  return error;
}

// Runs `read` on the answer's JSON object; an answer that is not one is an error.
template <class T, class Read>
Result<T> Parse(const net::HttpResponse& response, Read read) {
  // A failed call never reaches `read`, so the readers see only the bodies of successful answers.
  if (!response.Ok()) return Result<T>::Failure(ErrorOf(response));
  const json body = json::parse(response.body, nullptr, false);
  if (!body.is_object()) {
    return Result<T>::Failure(Error{static_cast<int>(response.status), 0, "the server's answer is not a JSON object"});
  }
  // Readers may throw on a malformed record. Catching it here lets the caller's callback still
  // run, with a failure. The callback itself is called after Parse returns, so what it throws is
  // not taken for a bad answer.
  try {
    return read(body);
  } catch (const std::exception& e) {
    return Result<T>::Failure(Error{static_cast<int>(response.status), 0, e.what()});
  }
}

// Shared by sign-in and refresh. An answer without a refresh token keeps the previous one, so a
// refresh that renews only the session token does not lose it; sign-in has none and passes an
// empty text.
Result<std::shared_ptr<Session>> SessionOf(const json& body, const std::string& previousRefresh) {
  std::string refresh = Text(body, "refresh_token");
  if (refresh.empty()) refresh = previousRefresh;
  const auto created = body.find("created");
  std::shared_ptr<Session> session =
      Session::Restore(Text(body, "token"), refresh, created != body.end() && created->is_boolean() && created->get<bool>());
  // Restore gives null for a token it cannot read. The status is written as 200 because this runs
  // only for an answer Parse has accepted.
  if (!session) return Result<std::shared_ptr<Session>>::Failure(Error{200, 0, "the server sent no readable session token"});
  return Result<std::shared_ptr<Session>>::Success(std::move(session));
}

json VarsJson(const std::map<std::string, std::string>& vars) {
  // Starts as an object, not null, so that no variables are sent as {}.
  json out = json::object();
  for (const auto& [key, value] : vars) out[key] = value;
  return out;
}

}  // namespace

Client::Client(ClientOptions options)
    : options_(std::move(options)), http_(std::make_unique<net::HttpClient>(RunOnWorker())) {}

// Defined here, where net::HttpClient is a complete type, as the unique_ptr needs to delete it.
Client::~Client() = default;

// No slash at the end, so the paths joined to it start with one.
std::string Client::BaseUrl() const {
  return options_.scheme + "://" + options_.host + ":" + std::to_string(options_.port);
}

// Takes the address parts as arguments, so the URL can be built without a client.
std::string Client::HealthCheckUrl(const std::string& scheme, const std::string& host, int port) {
  return scheme + "://" + host + ":" + std::to_string(port) + "/healthcheck";
}

namespace {

// Common ground of the calls that carry credentials. The token or key is copied into the header,
// so the request does not depend on the session object after this returns.
net::HttpRequest Request(const Client& client, net::HttpMethod method, const std::string& path, std::string body,
                         std::string authorization) {
  net::HttpRequest request;
  request.method = method;
  request.url = client.BaseUrl() + path;
  request.options.timeout = client.Options().timeout;
  request.options.headers.emplace_back("Accept", "application/json");
  request.options.headers.emplace_back("Authorization", std::move(authorization));
  request.body = std::move(body);
  // A request other than GET is marked as JSON even when its body is empty, as when friends are
  // added or removed.
  if (method != net::HttpMethod::Get) request.contentType = "application/json";
  return request;
}

// Basic credentials are "user:password"; the server key is the user and the password is empty, so
// the colon must stay.
std::string Basic(const ClientOptions& options) { return "Basic " + encoding::Base64Encode(options.serverKey + ":"); }

std::string Bearer(const Session& session) { return "Bearer " + session.AuthToken(); }

}  // namespace

void Client::AuthenticateDevice(const std::string& id, const std::optional<std::string>& username, bool create,
                                const std::map<std::string, std::string>& vars,
                                Callback<std::shared_ptr<Session>> done) {
  // `create` is sent in both cases, as text. The username goes along only when given, and an empty
  // one that was given is still sent.
  net::FormFields query{{"create", create ? "true" : "false"}};
  if (username) query.emplace_back("username", *username);
  const json body{{"id", id}, {"vars", VarsJson(vars)}};
  // The create flag and the username travel in the query, the device id and the variables in the
  // body.
  net::HttpRequest request = Request(*this, net::HttpMethod::Post, net::AppendQuery("/v2/account/authenticate/device", query),
                                     body.dump(), Basic(options_));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    // The inner lambda is used up inside Parse, before this callback returns. With no `done`, the
    // answer is dropped unread, though the request was sent.
    if (done) done(Parse<std::shared_ptr<Session>>(response, [](const json& b) { return SessionOf(b, {}); }));
  });
}

void Client::SessionRefresh(const Session& session, const std::map<std::string, std::string>& vars,
                            Callback<std::shared_ptr<Session>> done) {
  // The "token" field holds the refresh token, not the session token, and the call is signed with
  // the server key. It can therefore be made after the session token has expired.
  const json body{{"token", session.RefreshToken()}, {"vars", VarsJson(vars)}};
  net::HttpRequest request =
      Request(*this, net::HttpMethod::Post, "/v2/account/session/refresh", body.dump(), Basic(options_));
  // The refresh token is copied into the callback because `session` is only a reference and may be
  // gone when the answer arrives. The inner lambda can take it by reference, since Parse runs at
  // once.
  http_->Send(std::move(request), [done = std::move(done), previous = session.RefreshToken()](const net::HttpResponse& response) {
    if (done) done(Parse<std::shared_ptr<Session>>(response, [&](const json& b) { return SessionOf(b, previous); }));
  });
}

// The account's own fields lie at the top of the answer, next to the nested "user" object.
void Client::GetAccount(const Session& session, Callback<Account> done) {
  net::HttpRequest request = Request(*this, net::HttpMethod::Get, "/v2/account", {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<Account>(response, [](const json& b) {
      Account account;
      const auto user = b.find("user");
      // An answer without a user object still succeeds, with an empty user; a caller that needs
      // the id has to check for it.
      if (user != b.end() && user->is_object()) account.user = UserOf(*user);
      account.wallet = Text(b, "wallet");
      account.email = Text(b, "email");
      account.custom_id = Text(b, "custom_id");
      account.verify_time = Text(b, "verify_time");
      account.disable_time = Text(b, "disable_time");
      const auto devices = b.find("devices");
      if (devices != b.end() && devices->is_array()) {
        for (const json& d : *devices) {
          // Devices that are not objects are skipped, and the others keep their order.
          if (d.is_object()) account.devices.push_back(AccountDevice{Text(d, "id"), TextMap(d, "vars")});
        }
      }
      return Result<Account>::Success(std::move(account));
    }));
  });
}

namespace {

// One "ids" field per id, repeated under the same name: two ids give ids=a and ids=b. Order and
// duplicates are kept.
net::FormFields IdsQuery(const std::vector<std::string>& ids) {
  net::FormFields query;
  for (const std::string& id : ids) query.emplace_back("ids", id);
  return query;
}

// The end of a call whose answer carries nothing the game reads.
std::function<void(const net::HttpResponse&)> Finish(Client::Callback<Done> done) {
  // The body of a successful answer is not parsed, so it may be empty or not JSON. Only a failure
  // has its body read, through ErrorOf.
  return [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(response.Ok() ? Result<Done>::Success(Done{}) : Result<Done>::Failure(ErrorOf(response)));
  };
}

}  // namespace

void Client::UpdateAccount(const Session& session, const AccountUpdate& update, Callback<Done> done) {
  // An update with nothing set is still sent, as {}.
  json body = json::object();
  // Pairs each JSON name with a pointer to its member, which avoids copying the strings. The
  // pointers are used only while `update` is alive, within this call.
  const std::pair<const char*, const std::optional<std::string>*> fields[] = {
      {"username", &update.username},   {"display_name", &update.display_name}, {"avatar_url", &update.avatar_url},
      {"lang_tag", &update.lang_tag},   {"location", &update.location},         {"timezone", &update.timezone},
  };
  for (const auto& [name, value] : fields) {
    // The first star reaches the optional, the second its text. A field set to an empty text is
    // sent as "", unlike an unset one, which is left out.
    if (*value) body[name] = **value;
  }
  http_->Send(Request(*this, net::HttpMethod::Put, "/v2/account", body.dump(), Bearer(session)), Finish(std::move(done)));
}

// The result follows the server's list and is not matched against `ids`, so callers should pair
// users by id, not by position.
void Client::GetUsers(const Session& session, const std::vector<std::string>& ids, Callback<std::vector<User>> done) {
  net::HttpRequest request =
      Request(*this, net::HttpMethod::Get, net::AppendQuery("/v2/user", IdsQuery(ids)), {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<std::vector<User>>(response, [](const json& b) {
      std::vector<User> users;
      const auto list = b.find("users");
      if (list != b.end() && list->is_array()) {
        for (const json& u : *list) {
          // An entry that is not an object is skipped and does not fail the call, so the result
          // can be shorter than the list received.
          if (u.is_object()) users.push_back(UserOf(u));
        }
      }
      return Result<std::vector<User>>::Success(std::move(users));
    }));
  });
}

void Client::ListFriends(const Session& session, std::optional<int> state, std::optional<int> limit,
                         const std::string& cursor, Callback<FriendList> done) {
  // Unset filters are left out, which leaves the choice to the server. The test is for presence,
  // not for zero, so state 0, the friends, is sent as a filter.
  net::FormFields query;
  if (limit) query.emplace_back("limit", std::to_string(*limit));
  if (state) query.emplace_back("state", std::to_string(*state));
  if (!cursor.empty()) query.emplace_back("cursor", cursor);
  net::HttpRequest request =
      Request(*this, net::HttpMethod::Get, net::AppendQuery("/v2/friend", query), {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<FriendList>(response, [](const json& b) {
      FriendList list;
      const auto friends = b.find("friends");
      if (friends != b.end() && friends->is_array()) {
        for (const json& f : *friends) {
          if (!f.is_object()) continue;
          Friend entry;
          const auto user = f.find("user");
          // An entry without a user object stays in the list, with an empty user and its own
          // state.
          if (user != f.end() && user->is_object()) entry.user = UserOf(*user);
          entry.state = Number(f, "state");
          entry.update_time = Text(f, "update_time");
          list.friends.push_back(std::move(entry));
        }
      }
      // To read on, pass this cursor to the next call; an empty one is not sent and so asks for
      // the first page again.
      list.cursor = Text(b, "cursor");
      return Result<FriendList>::Success(std::move(list));
    }));
  });
}

// The ids go in the query and the body stays empty.
void Client::AddFriends(const Session& session, const std::vector<std::string>& ids, Callback<Done> done) {
  http_->Send(Request(*this, net::HttpMethod::Post, net::AppendQuery("/v2/friend", IdsQuery(ids)), {}, Bearer(session)),
              Finish(std::move(done)));
}

// The same path and query as AddFriends; only the method tells the server to remove.
void Client::DeleteFriends(const Session& session, const std::vector<std::string>& ids, Callback<Done> done) {
  http_->Send(
      Request(*this, net::HttpMethod::Delete, net::AppendQuery("/v2/friend", IdsQuery(ids)), {}, Bearer(session)),
      Finish(std::move(done)));
}

void Client::Rpc(const Session& session, const std::string& id, const std::string& payload, Callback<RpcResult> done) {
  // The gateway binds the whole body to the payload text, so the body is that text as a JSON string.
  const std::string body = json(payload).dump();
  // The function id is part of the path, so it is encoded, with a space as %20 and not as a plus
  // sign.
  net::HttpRequest request = Request(*this, net::HttpMethod::Post,
                                     "/v2/rpc/" + net::UrlEncode(id, net::SpaceEncoding::Percent), body, Bearer(session));
  // `id` is captured by copy, because the caller's string may be gone when the answer comes.
  http_->Send(std::move(request), [done = std::move(done), id](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<RpcResult>(response, [&](const json& b) {
      RpcResult result{Text(b, "id"), Text(b, "payload")};
      // An answer that does not name the function gets the requested id, so callers can tell
      // results apart by it. The payload is handed on unparsed.
      if (result.id.empty()) result.id = id;
      return Result<RpcResult>::Success(std::move(result));
    }));
  });
}

// A read sent as POST, because the list of objects goes in the body.
void Client::ReadStorageObjects(const Session& session, const std::vector<StorageObjectId>& ids,
                                Callback<std::vector<StorageObject>> done) {
  json objectIds = json::array();
  for (const StorageObjectId& id : ids) {
    json one{{"collection", id.collection}, {"key", id.key}};
    // Left out when empty, so no user is named for the object.
    if (!id.userId.empty()) one["user_id"] = id.userId;
    objectIds.push_back(std::move(one));
  }
  const json body{{"object_ids", std::move(objectIds)}};
  net::HttpRequest request = Request(*this, net::HttpMethod::Post, "/v2/storage", body.dump(), Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<std::vector<StorageObject>>(response, [](const json& b) {
      std::vector<StorageObject> objects;
      const auto list = b.find("objects");
      if (list != b.end() && list->is_array()) {
        for (const json& o : *list) {
          if (!o.is_object()) continue;
          // Filled by position, so the order must follow StorageObject. The times are turned from
          // text to Unix seconds here, and one that is missing or unreadable becomes 0.
          objects.push_back(StorageObject{Text(o, "collection"), Text(o, "key"), Text(o, "user_id"), Text(o, "value"),
                                          Text(o, "version"), Number(o, "permission_read"),
                                          Number(o, "permission_write"), UnixSecondsOf(Text(o, "create_time")),
                                          UnixSecondsOf(Text(o, "update_time"))});
        }
      }
      return Result<std::vector<StorageObject>>::Success(std::move(objects));
    }));
  });
}

// Sends all objects in one request; the acknowledgements carry the new versions, which a later
// conditional write can pass back.
void Client::WriteStorageObjects(const Session& session, const std::vector<WriteStorageObject>& objects,
                                 Callback<std::vector<StorageObjectAck>> done) {
  json list = json::array();
  for (const WriteStorageObject& o : objects) {
    // The value is itself JSON text and goes as a string, not as a nested object: {"a":1} is sent
    // as "{\"a\":1}".
    json one{{"collection", o.collection},
             {"key", o.key},
             {"value", o.value},
             {"permission_read", o.permissionRead},
             {"permission_write", o.permissionWrite}};
    // An empty version is left out, which makes the write unconditional; "*" or a version is
    // passed on as it is.
    if (!o.version.empty()) one["version"] = o.version;
    list.push_back(std::move(one));
  }
  const json body{{"objects", std::move(list)}};
  net::HttpRequest request = Request(*this, net::HttpMethod::Put, "/v2/storage", body.dump(), Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<std::vector<StorageObjectAck>>(response, [](const json& b) {
      std::vector<StorageObjectAck> acks;
      const auto list = b.find("acks");
      if (list != b.end() && list->is_array()) {
        for (const json& a : *list) {
          if (a.is_object()) {
            // Filled by position, with the version before the user id, as StorageObjectAck
            // declares them.
            acks.push_back(StorageObjectAck{Text(a, "collection"), Text(a, "key"), Text(a, "version"), Text(a, "user_id")});
          }
        }
      }
      return Result<std::vector<StorageObjectAck>>::Success(std::move(acks));
    }));
  });
}

namespace {

// Used by both tournament listings. It throws when one of the two lists is malformed, so it has to
// run inside Parse. The rank count is kept as text, like the scores.
TournamentRecordList ReadRecordList(const json& b) {
  TournamentRecordList list;
  list.records = RecordsOf(b, "records");
  list.owner_records = RecordsOf(b, "owner_records");
  list.next_cursor = Text(b, "next_cursor");
  list.prev_cursor = Text(b, "prev_cursor");
  list.rank_count = Int64Text(b, "rank_count");
  return list;
}

}  // namespace

// The owners asked about come back in `owner_records`, apart from the page in `records`.
void Client::ListTournamentRecords(const Session& session, const std::string& tournamentId,
                                   const std::vector<std::string>& ownerIds, std::optional<int> limit,
                                   const std::optional<int64_t>& expiry, const std::string& cursor,
                                   Callback<TournamentRecordList> done) {
  net::FormFields query;
  // One "owner_ids" field per owner, as IdsQuery does for its ids.
  for (const std::string& owner : ownerIds) query.emplace_back("owner_ids", owner);
  if (limit) query.emplace_back("limit", std::to_string(*limit));
  if (!cursor.empty()) query.emplace_back("cursor", cursor);
  // Tested for presence, so an expiry of 0 is sent as 0 and differs from none.
  if (expiry) query.emplace_back("expiry", std::to_string(*expiry));
  const std::string path = "/v2/tournament/" + net::UrlEncode(tournamentId, net::SpaceEncoding::Percent);
  net::HttpRequest request =
      Request(*this, net::HttpMethod::Get, net::AppendQuery(path, query), {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<TournamentRecordList>(
        response, [](const json& b) { return Result<TournamentRecordList>::Success(ReadRecordList(b)); }));
  });
}

// Names a single owner in the path and takes no cursor; the answer has the same shape as
// ListTournamentRecords gives.
void Client::ListTournamentRecordsAroundOwner(const Session& session, const std::string& tournamentId,
                                              const std::string& ownerId, std::optional<int> limit,
                                              const std::optional<int64_t>& expiry,
                                              Callback<TournamentRecordList> done) {
  net::FormFields query;
  if (limit) query.emplace_back("limit", std::to_string(*limit));
  if (expiry) query.emplace_back("expiry", std::to_string(*expiry));
  // Both ids are encoded one at a time, before they are joined, so the slashes of the path itself
  // stay as they are.
  const std::string path = "/v2/tournament/" + net::UrlEncode(tournamentId, net::SpaceEncoding::Percent) + "/owner/" +
                           net::UrlEncode(ownerId, net::SpaceEncoding::Percent);
  net::HttpRequest request =
      Request(*this, net::HttpMethod::Get, net::AppendQuery(path, query), {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<TournamentRecordList>(
        response, [](const json& b) { return Result<TournamentRecordList>::Success(ReadRecordList(b)); }));
  });
}

void Client::JoinTournament(const Session& session, const std::string& tournamentId, Callback<Done> done) {
  const std::string path = "/v2/tournament/" + net::UrlEncode(tournamentId, net::SpaceEncoding::Percent) + "/join";
  // Sends an empty JSON object as the body, since the call has no parameters beyond the path.
  net::HttpRequest request = Request(*this, net::HttpMethod::Post, path, "{}", Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(response.Ok() ? Result<Done>::Success(Done{}) : Result<Done>::Failure(ErrorOf(response)));
  });
}

// Passing the `cacheableCursor` of an earlier result asks for what came after it; an empty one is
// left out and starts from the beginning.
void Client::ListNotifications(const Session& session, std::optional<int> limit, const std::string& cacheableCursor,
                               Callback<NotificationList> done) {
  net::FormFields query;
  if (limit) query.emplace_back("limit", std::to_string(*limit));
  if (!cacheableCursor.empty()) query.emplace_back("cacheable_cursor", cacheableCursor);
  net::HttpRequest request =
      Request(*this, net::HttpMethod::Get, net::AppendQuery("/v2/notification", query), {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<NotificationList>(response, [](const json& b) {
      NotificationList list;
      // Takes the whole answer, not just its list. An exception from it becomes a failed result
      // through Parse.
      list.notifications = ReadNotificationList(b);
      list.cacheableCursor = Text(b, "cacheable_cursor");
      return Result<NotificationList>::Success(std::move(list));
    }));
  });
}

void Client::ListChannelMessages(const Session& session, const std::string& channelId, int limit, bool forward,
                                 const std::string& cursor, Callback<ChannelMessageList> done) {
  // Both fields are sent on each call, since `limit` and `forward` are plain values here and have
  // no unset state.
  net::FormFields query{{"limit", std::to_string(limit)}, {"forward", forward ? "true" : "false"}};
  if (!cursor.empty()) query.emplace_back("cursor", cursor);
  const std::string path = "/v2/channel/" + net::UrlEncode(channelId, net::SpaceEncoding::Percent);
  net::HttpRequest request = Request(*this, net::HttpMethod::Get, net::AppendQuery(path, query), {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(Parse<ChannelMessageList>(response, [](const json& b) {
      // ReadChannelMessageList throws on a malformed message, so here one bad entry fails the
      // page, where the friend and user lists skip it.
      return Result<ChannelMessageList>::Success(ReadChannelMessageList(b));
    }));
  });
}

void Client::DeleteNotifications(const Session& session, const std::vector<std::string>& ids, Callback<Done> done) {
  // Builds the same repeated "ids" fields as IdsQuery.
  net::FormFields query;
  for (const std::string& id : ids) query.emplace_back("ids", id);
  net::HttpRequest request =
      Request(*this, net::HttpMethod::Delete, net::AppendQuery("/v2/notification", query), {}, Bearer(session));
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    done(response.Ok() ? Result<Done>::Success(Done{}) : Result<Done>::Failure(ErrorOf(response)));
  });
}

// Builds its request without Request(), so it carries no credentials and works before sign-in. The
// method stays at the default of HttpRequest.
void Client::HealthCheck(Callback<Done> done) {
  net::HttpRequest request;
  request.url = HealthCheckUrl(options_.scheme, options_.host, options_.port);
  request.options.timeout = options_.timeout;
  http_->Send(std::move(request), [done = std::move(done)](const net::HttpResponse& response) {
    if (!done) return;
    // Success depends on the response being Ok() alone; the body is not looked at.
    done(response.Ok() ? Result<Done>::Success(Done{}) : Result<Done>::Failure(ErrorOf(response)));
  });
}

}  // namespace nakama
