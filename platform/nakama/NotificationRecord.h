// Notifications as the API and the realtime socket write them ({"id", "subject", "content" as
// JSON text, "code", "sender_id", "create_time", "persistent"}), read by the client's calls and
// its socket alike.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "nakama/ApiTypes.h"

namespace nakama {

// Throws std::runtime_error for a record that is not an object; missing members stay empty.
Notification ReadNotification(const nlohmann::json& record);
// The "notifications" list of an object (a list page, or the socket's envelope member); a
// member that is present must be a list of records.
std::vector<Notification> ReadNotificationList(const nlohmann::json& holder);

}  // namespace nakama
