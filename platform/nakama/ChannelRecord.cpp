// Reading chat records; numbers may come as numbers or, through the gateway, as text.
#include "nakama/ChannelRecord.h"

#include <algorithm>
#include <stdexcept>

#include "nakama/JsonFields.h"

namespace nakama {
namespace {

using json = nlohmann::json;

// Guards the readers below, whose member lookups expect an object. `what` opens the message, as in
// "a channel is not an object".
void RequireObject(const json& record, const char* what) {
  if (!record.is_object()) throw std::runtime_error(std::string(what) + " is not an object");
}

using fields::Number;
using fields::Text;

// Keeps an absent member apart from an empty text. A null or any other type that is not text
// counts as absent.
std::optional<std::string> OptionalText(const json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Only a JSON true counts; the text "true" or the number 1 reads as false.
bool Flag(const json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Lenient: a member that is missing or not a list gives no presences, and entries that are not
// objects are skipped. One bad entry therefore does not lose the rest of the channel or event.
std::vector<UserPresence> Presences(const json& object, const char* name) {
  std::vector<UserPresence> out;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return out;
  for (const json& p : *it) {
    if (p.is_object()) out.push_back(ReadUserPresence(p));
  }
  return out;
}

}  // namespace

UserPresence ReadUserPresence(const json& record) {
  RequireObject(record, "a presence");
  UserPresence p;
  p.user_id = Text(record, "user_id");
  p.session_id = Text(record, "session_id");
  p.username = Text(record, "username");
  p.persistence = Flag(record, "persistence");
  p.status = Text(record, "status");
  return p;
}

// The content is taken as text and not parsed here, so a message whose content is malformed JSON
// is still read.
ChannelMessage ReadChannelMessage(const json& record) {
  RequireObject(record, "a channel message");
  ChannelMessage m;
  m.channel_id = Text(record, "channel_id");
  m.message_id = Text(record, "message_id");
  m.code = Number(record, "code");
  m.sender_id = Text(record, "sender_id");
  m.username = Text(record, "username");
  m.content = Text(record, "content");
  // The two times stay optional here, while an acknowledgement stores them as plain text and
  // cannot tell a missing time from an empty one.
  m.create_time = OptionalText(record, "create_time");
  m.update_time = OptionalText(record, "update_time");
  m.persistent = Flag(record, "persistent");
  m.room_name = Text(record, "room_name");
  m.group_id = Text(record, "group_id");
  m.user_id_one = Text(record, "user_id_one");
  m.user_id_two = Text(record, "user_id_two");
  return m;
}

ChannelMessageAck ReadChannelMessageAck(const json& record) {
  RequireObject(record, "a message acknowledgement");
  ChannelMessageAck a;
  a.channel_id = Text(record, "channel_id");
  a.message_id = Text(record, "message_id");
  a.code = Number(record, "code");
  a.username = Text(record, "username");
  a.create_time = Text(record, "create_time");
  a.update_time = Text(record, "update_time");
  a.persistent = Flag(record, "persistent");
  a.room_name = Text(record, "room_name");
  return a;
}

Channel ReadChannel(const json& record) {
  RequireObject(record, "a channel");
  Channel c;
  c.id = Text(record, "id");
  c.presences = Presences(record, "presences");
  // Without a usable "self" the channel is still returned, with the default, empty presence in its
  // place.
  if (const auto self = record.find("self"); self != record.end() && self->is_object()) c.self = ReadUserPresence(*self);
  c.room_name = Text(record, "room_name");
  c.group_id = Text(record, "group_id");
  c.user_id_one = Text(record, "user_id_one");
  c.user_id_two = Text(record, "user_id_two");
  return c;
}

ChannelPresenceEvent ReadChannelPresenceEvent(const json& record) {
  RequireObject(record, "a channel presence event");
  ChannelPresenceEvent e;
  e.channel_id = Text(record, "channel_id");
  e.joins = Presences(record, "joins");
  e.leaves = Presences(record, "leaves");
  e.room_name = Text(record, "room_name");
  e.group_id = Text(record, "group_id");
  e.user_id_one = Text(record, "user_id_one");
  e.user_id_two = Text(record, "user_id_two");
  return e;
}

// Stricter than the presence lists: one message that is not an object throws and the whole page is
// lost. A page without "messages" is an empty one, but a null there throws, because the member is
// present and is not a list.
ChannelMessageList ReadChannelMessageList(const json& record) {
  RequireObject(record, "a message list");
  ChannelMessageList list;
  if (const auto it = record.find("messages"); it != record.end()) {
    if (!it->is_array()) throw std::runtime_error("the messages are not a list");
    for (const json& m : *it) list.messages.push_back(ReadChannelMessage(m));
  }
  list.next_cursor = Text(record, "next_cursor");
  list.prev_cursor = Text(record, "prev_cursor");
  list.cacheable_cursor = Text(record, "cacheable_cursor");
  return list;
}

// Changes the channel in place, with the session id as the key, so a user with two sessions has
// two entries. Leaves go first: a session in both lists is removed and then added again with the
// data of its join. A leave for an unknown session changes nothing.
void ApplyPresenceEvent(Channel& channel, const ChannelPresenceEvent& event) {
  auto& list = channel.presences;
  for (const UserPresence& leave : event.leaves) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const UserPresence& p) { return p.session_id == leave.session_id; }),
               list.end());
  }
  for (const UserPresence& join : event.joins) {
    const bool known = std::any_of(list.begin(), list.end(),
                                   [&](const UserPresence& p) { return p.session_id == join.session_id; });
    // A session already listed keeps its old entry, status included. The check sees joins added
    // earlier in this loop, so a session repeated within one event is added once.
    if (!known) list.push_back(join);
  }
}

}  // namespace nakama
