// Channel ids are written as the game server writes them: "2...<room>" for a room and
// "4.<lower user id>.<higher user id>." for a direct chat.
#include "ChatHub.h"

#include <algorithm>

#include "ApiError.h"
#include "HttpApi.h"
#include "JsonLimits.h"
#include "encoding/Utf8.h"

namespace gmserver {

using nlohmann::json;

namespace {

// A request with a missing or non-integer type is read as 0, which matches none of these and is
// refused.
constexpr int kRoom = 1;
constexpr int kDirectMessage = 2;
constexpr int kGroup = 3;

// The noreturn mark lets callers such as FlagOr end on this call without returning a value.
[[noreturn]] void BadInput(const std::string& message) { throw ApiError(GrpcCode::InvalidArgument, message); }

bool FlagOr(const json& request, const char* name, bool fallback) {
  const auto it = request.find(name);
  if (it == request.end() || it->is_null()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  // The wrapped form {"value": true}.
  if (it->is_object() && it->contains("value") && (*it)["value"].is_boolean()) return (*it)["value"].get<bool>();
  BadInput("Invalid channel join flags.");
}

}  // namespace

// The returned token names this session in later calls. Broadcast is given 0 to mean "leave nobody
// out", so no session may have that token.
int ChatHub::Attach(const std::string& userId, const std::string& username, const std::string& sessionId,
                    Deliver deliver) {
  std::lock_guard lock(mutex_);
  const int token = ++next_;
  sessions_[token] = Session{userId, username, sessionId, std::move(deliver)};
  return token;
}

void ChatHub::Detach(int token) {
  std::lock_guard lock(mutex_);
  // The ids are collected first because LeaveLocked can erase a channel, which would invalidate
  // the loop's iterator. The session goes last, since the leave events still need its user and
  // name.
  std::vector<std::string> joined;
  for (const auto& [id, c] : channels_) {
    if (c.members.count(token)) joined.push_back(id);
  }
  for (const std::string& id : joined) LeaveLocked(token, id);
  sessions_.erase(token);
}

json ChatHub::PresenceJson(const Session& s, const Presence& p) const {
  return {{"user_id", s.userId}, {"session_id", s.sessionId}, {"username", s.username}, {"persistence", p.persistence}};
}

// Copies the fields that are set: the room name for a room, the two user ids for a direct chat.
void ChatHub::Tag(json& record, const Channel& c) const {
  if (!c.roomName.empty()) record["room_name"] = c.roomName;
  if (!c.groupId.empty()) record["group_id"] = c.groupId;
  if (!c.userIdOne.empty()) record["user_id_one"] = c.userIdOne;
  if (!c.userIdTwo.empty()) record["user_id_two"] = c.userIdTwo;
}

// Runs under the caller's lock, so a slow deliver holds up other joins, leaves and sends.
void ChatHub::Broadcast(const Channel& c, const std::string& envelope, int except) {
  for (const auto& [token, presence] : c.members) {
    if (token == except) continue;
    const auto s = sessions_.find(token);
    if (s != sessions_.end() && s->second.deliver) s->second.deliver(envelope);
  }
}

json ChatHub::Join(int token, const json& request) {
  if (!request.is_object()) BadInput("Invalid channel join.");
  // A target of the wrong type becomes empty and is then refused by the checks for its channel
  // type.
  const std::string target = request.contains("target") && request["target"].is_string() ? request["target"].get<std::string>() : "";
  const int type = request.contains("type") && request["type"].is_number_integer() ? request["type"].get<int>() : 0;
  const bool persistence = FlagOr(request, "persistence", true);
  const bool hidden = FlagOr(request, "hidden", false);

  std::lock_guard lock(mutex_);
  const auto me = sessions_.find(token);
  if (me == sessions_.end()) BadInput("Session not found.");
  Channel shape;
  std::string id;
  if (type == kRoom) {
    if (target.empty()) BadInput("Channel name is required.");
    // The limit counts bytes, not characters: 32 two-byte letters fill it. The unsigned char keeps
    // UTF-8 bytes above 0x7F from comparing as negative and being taken for control characters.
    if (target.size() > 64 || !encoding::Utf8::IsValid(target) ||
        std::any_of(target.begin(), target.end(), [](unsigned char ch) { return ch < 0x20; })) {
      BadInput("Channel name is invalid.");
    }
    shape.roomName = target;
    id = "2..." + target;
  } else if (type == kDirectMessage) {
    if (!IsUuid(target)) BadInput("Invalid user ID in direct chat.");
    if (target == me->second.userId) BadInput("Cannot start direct chat with self.");
    if (!db_.UserExists(target)) BadInput("User ID not found.");
    // Sorting the pair gives both users the same channel id, whichever of them joins first.
    shape.userIdOne = std::min(target, me->second.userId);
    shape.userIdTwo = std::max(target, me->second.userId);
    id = "4." + shape.userIdOne + "." + shape.userIdTwo + ".";
  } else if (type == kGroup) {
    BadInput("Group ID not found.");
  } else {
    BadInput("Unrecognized channel type.");
  }
  // An existing channel is kept as it is; shape is used only when the id is new.
  auto [it, created] = channels_.try_emplace(id, shape);
  Channel& channel = it->second;
  // Must be read before the next line adds the member. Joining again updates the two flags but
  // sends no second join event.
  const bool isNew = channel.members.count(token) == 0;
  channel.members[token] = Presence{persistence, hidden};

  json presences = json::array();
  for (const auto& [other, p] : channel.members) {
    // Hidden members are left out of the list, though a hidden joiner still gets its own presence
    // in "self".
    if (p.hidden) continue;
    const auto s = sessions_.find(other);
    if (s != sessions_.end()) presences.push_back(PresenceJson(s->second, p));
  }
  json out = {{"id", id}, {"presences", presences}, {"self", PresenceJson(me->second, channel.members[token])}};
  Tag(out, channel);
  if (isNew && !hidden) {
    json event = {{"channel_id", id}, {"joins", json::array({PresenceJson(me->second, channel.members[token])})}};
    Tag(event, channel);
    // The joiner is left out, as it learns of its presence from the answer.
    Broadcast(channel, json{{"channel_presence_event", event}}.dump(), token);
  }
  return out;
}

// The caller must hold mutex_. An unknown channel or a session that isn't a member is ignored.
void ChatHub::LeaveLocked(int token, const std::string& channelId) {
  const auto it = channels_.find(channelId);
  if (it == channels_.end()) return;
  Channel& channel = it->second;
  const auto member = channel.members.find(token);
  if (member == channel.members.end()) return;
  // Copied because erasing the member destroys the original. The erase comes before the broadcast,
  // so the leaver doesn't receive its own leave event.
  const Presence presence = member->second;
  channel.members.erase(member);
  const auto s = sessions_.find(token);
  if (!presence.hidden && s != sessions_.end()) {
    json event = {{"channel_id", channelId}, {"leaves", json::array({PresenceJson(s->second, presence)})}};
    Tag(event, channel);
    Broadcast(channel, json{{"channel_presence_event", event}}.dump(), 0);
  }
  // Comes last, because it destroys the channel that the reference above points to.
  if (channel.members.empty()) channels_.erase(it);
}

void ChatHub::Leave(int token, const std::string& channelId) {
  std::lock_guard lock(mutex_);
  LeaveLocked(token, channelId);
}

json ChatHub::MessageJson(const ChannelMessage& m) {
  json out = {{"channel_id", m.channelId},
              {"message_id", m.messageId},
              {"code", m.code},
              {"sender_id", m.senderId},
              {"username", m.username},
              {"content", m.content},
              {"create_time", IsoTime(m.createTime)},
              {"update_time", IsoTime(m.updateTime)},
              {"persistent", true}};
  if (!m.roomName.empty()) out["room_name"] = m.roomName;
  if (!m.groupId.empty()) out["group_id"] = m.groupId;
  if (!m.userIdOne.empty()) out["user_id_one"] = m.userIdOne;
  if (!m.userIdTwo.empty()) out["user_id_two"] = m.userIdTwo;
  return out;
}

json ChatHub::Send(int token, const std::string& channelId, const std::string& content) {
  // Parsed before the lock is taken, and only as a check: the message carries the original text,
  // not a rewritten form.
  const std::optional<json> body = ParseJson(content);
  if (!body || !body->is_object()) BadInput("Message content must be a valid JSON object.");
  std::lock_guard lock(mutex_);
  const auto it = channels_.find(channelId);
  const auto me = sessions_.find(token);
  if (it == channels_.end() || me == sessions_.end() || it->second.members.count(token) == 0) {
    BadInput("Must join channel before sending messages.");
  }
  const Channel& channel = it->second;
  // The sender's own choice at joining decides whether the message is saved, so two members of one
  // channel can differ.
  const bool persistent = channel.members.at(token).persistence;
  ChannelMessage m;
  m.messageId = Database::NewUuid();
  m.channelId = channelId;
  m.senderId = me->second.userId;
  m.username = me->second.username;
  m.content = content;
  m.createTime = m.updateTime = Database::Now();
  m.roomName = channel.roomName;
  m.groupId = channel.groupId;
  m.userIdOne = channel.userIdOne;
  m.userIdTwo = channel.userIdTwo;
  // Saved before it is broadcast, so if saving throws nobody has seen a message that isn't kept.
  if (persistent) db_.SaveChannelMessage(m);
  json message = MessageJson(m);
  message["persistent"] = persistent;
  // Nobody is excluded: the sender receives the message as well as the acknowledgement.
  Broadcast(channel, json{{"channel_message", message}}.dump(), 0);
  json ack = {{"channel_id", channelId},       {"message_id", m.messageId},
              {"code", 0},                     {"username", m.username},
              {"create_time", message["create_time"]}, {"update_time", message["update_time"]},
              {"persistent", persistent}};
  Tag(ack, channel);
  return ack;
}

// Judges by the form of the id alone and doesn't look at channels_, so a channel's history stays
// readable after its last member has left. Any user may read a room; a direct chat is open to its
// two users only.
void ChatHub::CheckReadable(const std::string& userId, const std::string& channelId) {
  if (channelId.rfind("2...", 0) == 0 && channelId.size() > 4) return;
  if (channelId.rfind("4.", 0) == 0) {
    const std::string rest = channelId.substr(2);
    const auto dot = rest.find('.');
    if (dot != std::string::npos && rest.size() > dot + 1 && rest.back() == '.') {
      const std::string one = rest.substr(0, dot);
      // For "4.A.B." the rest is "A.B." with the dot at 1, so one is "A" and two takes 4 - 1 - 2 =
      // 1 character from index 2: "B". An extra dot would end up inside two and fail the UUID
      // test.
      const std::string two = rest.substr(dot + 1, rest.size() - dot - 2);
      if (IsUuid(one) && IsUuid(two)) {
        if (userId != one && userId != two) throw ApiError(GrpcCode::PermissionDenied, "Cannot list messages of this channel.");
        return;
      }
    }
  }
  // Also reached by a direct chat id with bad parts, so a malformed id is reported as invalid and
  // not as forbidden.
  BadInput("Invalid channel ID.");
}

}  // namespace gmserver
