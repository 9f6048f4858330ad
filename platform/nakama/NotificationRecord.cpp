/*
 * Turns JSON notification records into Notification values, singly or as a list. The list reader
 * hands each array element to the record reader, which pulls out members through one helper for
 * text and one for the code. A missing or null member takes its empty value, while mistyped text
 * or a mistyped code throws std::runtime_error, so one bad record ends the reading of the whole
 * list.
 */
#include "nakama/NotificationRecord.h"

#include <stdexcept>
#include <string>

#include "nakama/ApiTime.h"

namespace nakama {
namespace {

using json = nlohmann::json;

std::string TextOf(const json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  // Content sent as an object rather than as its text.
  if (it->is_object() || it->is_array()) return it->dump();
  throw std::runtime_error(std::string("notification member \"") + name + "\" is not text");
}

// A missing or null code is 0. The text "12" gives 12; "abc" or "5000000000" makes std::stoi
// throw, which is swallowed so that the error below, naming the member, is thrown instead.
int CodeOf(const json& record) {
  const auto it = record.find("code");
  if (it == record.end() || it->is_null()) return 0;
  if (it->is_number_integer()) return it->get<int>();
  // 32-bit numbers may come as text through the gateway.
  if (it->is_string()) {
    try {
      return std::stoi(it->get<std::string>());
    } catch (const std::exception&) {
    }
  }
  throw std::runtime_error("notification member \"code\" is not a whole number");
}

}  // namespace

Notification ReadNotification(const json& record) {
  if (!record.is_object()) throw std::runtime_error("a notification is not a record");
  Notification n;
  n.id = TextOf(record, "id");
  n.subject = TextOf(record, "subject");
  n.content = TextOf(record, "content");
  n.code = CodeOf(record);
  n.senderId = TextOf(record, "sender_id");
  n.createTime = UnixSecondsOf(TextOf(record, "create_time"));
  const auto persistent = record.find("persistent");
  // Unlike the text members, a mistyped flag does not throw: it counts as false.
  n.persistent = persistent != record.end() && persistent->is_boolean() && persistent->get<bool>();
  return n;
}

std::vector<Notification> ReadNotificationList(const json& holder) {
  std::vector<Notification> out;
  const auto it = holder.find("notifications");
  if (it == holder.end() || it->is_null()) return out;
  if (!it->is_array()) throw std::runtime_error("\"notifications\" is not a list");
  for (const json& record : *it) out.push_back(ReadNotification(record));
  return out;
}

}  // namespace nakama
