// The local notifications kept in the data folder's "notifications.json".
#include "notify/LocalNotifications.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/loop/WallClock.h"
#include "engine/system/Application.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/Debug.h"
#include "engine/system/Permission.h"
#include "engine/system/Settings.h"

namespace notify {
namespace {

// Keeps notification channels and scheduled notifications in one JSON file and reads that file
// afresh for each operation, so no copy stays in memory between calls. An operation takes the one
// mutex, calls Load for a Store, works on it and, if it changed something, calls Save before
// letting go. Load and Save take no lock themselves and count on the caller holding it. The ToJson
// overloads and the two From functions are the two directions of the file format and have to agree
// on keys. The three cancel calls differ only in the test they hand to Remove.
constexpr std::size_t kMaxFileBytes = engine::BoundedFile::kMiB;
// TimeText writes with this pattern, while TimeFromText spells the same layout out again for
// sscanf. Change both together, or times already in the file no longer load.
constexpr const char* kTimePattern = "yyyy-MM-dd HH:mm:ss";

// Everything the device keeps, as the file holds it.
struct Store {
  // Saved with the rest so that a cancelled id is not handed out again: after #7 is sent and
  // cancelled, the file still says 8.
  int32_t nextId = 1;
  std::vector<Channel> channels;
  std::vector<Scheduled> notifications;
};

// Not recursive: code holding it must not call Channels, Notifications or another function here
// that locks.
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::string TimeText(int64_t ticks) { return engine::WallClock::Format(ticks, kTimePattern); }

// Six conversions mean a full match. The extra %c catches trailing text: "2024-05-01 08:30:00"
// gives 6 and passes, the same text with a "Z" after it gives 7 and is refused, and a missing
// field gives fewer than 6.
std::optional<int64_t> TimeFromText(const std::string& text) {
  engine::DateParts parts;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &parts.year, &parts.month, &parts.day, &parts.hour,
                  &parts.minute, &parts.second, &tail) != 6) {
    return std::nullopt;
  }
  return engine::WallClock::TicksFromParts(parts);
}

nlohmann::json ToJson(const Channel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", static_cast<int>(c.importance)},
          {"group", c.group},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration}};
}

// The fire time goes out as text in whole seconds, so a finer part of the tick count would not
// survive a reload.
nlohmann::json ToJson(const Scheduled& s) {
  return {{"id", s.id},
          {"channel", s.channel},
          {"fireTime", TimeText(s.notification.fireTime)},
          {"title", s.notification.title},
          {"text", s.notification.text},
          {"smallIcon", s.notification.smallIcon},
          {"largeIcon", s.notification.largeIcon},
          {"autoCancel", s.notification.shouldAutoCancel}};
}

Channel ChannelFrom(const nlohmann::json& j) {
  Channel c;
  // The id is the one required key. at() throws when it is missing, while the other keys fall back
  // to a default; a value of the wrong type throws in both cases.
  c.id = j.at("id").get<std::string>();
  c.name = j.value("name", "");
  c.description = j.value("description", "");
  // 3 is Importance::Default, the same default the struct has.
  c.importance = static_cast<Importance>(j.value("importance", 3));
  c.group = j.value("group", "");
  c.canBypassDnd = j.value("canBypassDnd", false);
  c.canShowBadge = j.value("canShowBadge", false);
  c.enableLights = j.value("enableLights", false);
  c.enableVibration = j.value("enableVibration", false);
  return c;
}

Scheduled ScheduledFrom(const nlohmann::json& j) {
  Scheduled s;
  s.id = j.at("id").get<int32_t>();
  s.channel = j.at("channel").get<std::string>();
  const std::optional<int64_t> fire = TimeFromText(j.at("fireTime").get<std::string>());
  // The exception ends the whole Load, so one bad time makes the complete file count as
  // unreadable.
  if (!fire) throw std::runtime_error("fireTime is not " + std::string(kTimePattern));
  s.notification.fireTime = *fire;
  s.notification.title = j.value("title", "");
  s.notification.text = j.value("text", "");
  s.notification.smallIcon = j.value("smallIcon", "");
  s.notification.largeIcon = j.value("largeIcon", "");
  s.notification.shouldAutoCancel = j.value("autoCancel", false);
  return s;
}

// Under the lock. An unreadable file is logged and counts as holding nothing; the next change
// writes a good one over it.
Store Load() {
  Store store;
  const std::filesystem::path file = LocalNotifications::File();
  std::error_code ec;
  // A missing file is the normal first run and is not logged. With the error code overload a
  // failed lookup does not throw but also ends here, with an empty store.
  if (!std::filesystem::exists(file, ec)) return store;
  const engine::FileReadResult read = engine::BoundedFile::Read(file, kMaxFileBytes);
  try {
    // Thrown so that a failed read takes the same path as bad JSON: logged once, then an empty
    // store.
    if (!read.ok()) throw std::runtime_error(read.reason);
    const nlohmann::json doc = nlohmann::json::parse(read.bytes);
    // Ids start at 1, which keeps them apart from the -1 that SendNotification returns on failure;
    // a stored 0 or -5 becomes 1.
    store.nextId = std::max<int32_t>(doc.value("nextId", 1), 1);
    for (const nlohmann::json& c : doc.value("channels", nlohmann::json::array())) store.channels.push_back(ChannelFrom(c));
    for (const nlohmann::json& n : doc.value("notifications", nlohmann::json::array())) {
      store.notifications.push_back(ScheduledFrom(n));
      // Keeps the counter above the ids in use even if the file disagrees: nextId 3 beside a
      // notification #9 gives 10.
      store.nextId = std::max(store.nextId, store.notifications.back().id + 1);
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError("Notify: " + file.string() + " is unreadable (" + e.what() + "); it holds nothing now");
    // A new Store and not the local one, which may already hold the entries read before the
    // failure.
    return Store{};
  }
  return store;
}

// Under the lock.
bool Save(const Store& store) {
  // Both arrays are created up front, so an empty list is written as [] and not as null.
  nlohmann::json doc = {{"nextId", store.nextId},
                        {"channels", nlohmann::json::array()},
                        {"notifications", nlohmann::json::array()}};
  for (const Channel& c : store.channels) doc["channels"].push_back(ToJson(c));
  for (const Scheduled& s : store.notifications) doc["notifications"].push_back(ToJson(s));
  // With the replace handler, bytes that are not valid UTF-8 become replacement characters. The
  // default handler would throw, and one odd title would stop the save.
  return engine::AtomicFile::Write(LocalNotifications::File(),
                                   doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void Log(const std::string& what, const Store& store) {
  engine::Debug::Log("Notify: " + what + " (" + std::to_string(store.notifications.size()) + " in " +
                     LocalNotifications::kFileName + ")");
}

// Removes what `drop` picks; logs the call with how many went.
template <class Pick>
void Remove(const std::string& what, Pick drop) {
  // Held over load, change and save, so two threads cannot both start from the same file and lose
  // one change. The test runs under it too and must not call back into this class.
  std::lock_guard<std::mutex> lock(Mutex());
  Store store = Load();
  const std::size_t before = store.notifications.size();
  std::erase_if(store.notifications, drop);
  const std::size_t removed = before - store.notifications.size();
  // When nothing matched, as with an unknown id, the file is left untouched and only the log line
  // is written.
  if (removed > 0) Save(store);
  Log(what + ": " + std::to_string(removed) + " removed", store);
}

}  // namespace

std::filesystem::path LocalNotifications::File() {
  return std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
}

void LocalNotifications::ApplyPermissionSetting() {
  // An unset setting counts as granted. The comparison is exact, so "Denied" with a capital is
  // warned about and also grants.
  const std::string answer = engine::Settings::Get(kPermissionSetting).value_or("granted");
  if (answer != "granted" && answer != "denied") {
    engine::Debug::LogWarning("Notify: " + std::string(kPermissionSetting) + " is \"" + answer +
                              "\", not granted or denied; the permission is granted");
  }
  engine::Permission::SetAnswer(std::string(engine::Permission::PostNotifications),
                                answer == "denied" ? engine::PermissionAnswer::Denied : engine::PermissionAnswer::Granted);
}

void LocalNotifications::RegisterNotificationChannel(const Channel& channel) {
  std::lock_guard<std::mutex> lock(Mutex());
  Store store = Load();
  const auto held = std::find_if(store.channels.begin(), store.channels.end(),
                                 [&](const Channel& c) { return c.id == channel.id; });
  // Replacing in place keeps the channel's position. Notifications name their channel by id, so
  // those already scheduled stay attached to it.
  if (held != store.channels.end()) {
    *held = channel;
  } else {
    store.channels.push_back(channel);
  }
  Save(store);
  Log("channel " + channel.id + " registered", store);
}

std::vector<Channel> LocalNotifications::Channels() {
  std::lock_guard<std::mutex> lock(Mutex());
  return Load().channels;
}

int32_t LocalNotifications::SendNotification(const Notification& notification, std::string_view channelId) {
  std::lock_guard<std::mutex> lock(Mutex());
  Store store = Load();
  // Checked before an id is taken, so a refused notification does not use one up.
  const bool known = std::any_of(store.channels.begin(), store.channels.end(),
                                 [&](const Channel& c) { return c.id == channelId; });
  if (!known) {
    // The device drops a notification on a channel it does not have.
    engine::Debug::LogError("Notify: no channel " + std::string(channelId) + "; the notification for " +
                            TimeText(notification.fireTime) + " is dropped");
    return -1;
  }
  const int32_t id = store.nextId++;
  // The fire time is then cut down to its second. With 10,000,000 ticks to a second,
  // 638000000012345678 loses its remainder 2345678 and becomes 638000000010000000.
  Scheduled scheduled{id, std::string(channelId), notification};
  // The device fires on whole seconds; the file keeps them.
  scheduled.notification.fireTime -= scheduled.notification.fireTime % engine::WallClock::kTicksPerSecond;
  store.notifications.push_back(std::move(scheduled));
  // The raised counter and the new entry live only in this Store, so after a failed save both are
  // gone and the next call starts from the file again.
  if (!Save(store)) return -1;
  Log("scheduled #" + std::to_string(id) + " on " + std::string(channelId) + " for " + TimeText(notification.fireTime),
      store);
  return id;
}

void LocalNotifications::CancelNotification(int32_t id) {
  Remove("cancel #" + std::to_string(id), [id](const Scheduled& s) { return s.id == id; });
}

void LocalNotifications::CancelAllNotifications() {
  Remove("cancel all", [](const Scheduled&) { return true; });
}

void LocalNotifications::CancelAllScheduledNotifications() {
  // Read once, so the entries are all compared with the same moment. The test is strictly later:
  // at half a second past 12:00:00, one due at 12:00:00 counts as shown and stays, and one due at
  // 12:00:01 goes.
  const int64_t now = engine::WallClock::LocalTicks();
  Remove("cancel all scheduled", [now](const Scheduled& s) { return s.notification.fireTime > now; });
}

// Includes those whose time has passed; they stay in the file until a cancel call removes them.
std::vector<Scheduled> LocalNotifications::Notifications() {
  std::lock_guard<std::mutex> lock(Mutex());
  return Load().notifications;
}

}  // namespace notify
