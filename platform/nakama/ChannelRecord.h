// Chat records as the API and the realtime socket write them: channels, their messages,
// acknowledgements, presences and presence events. Missing members stay empty.
#pragma once

#include <nlohmann/json.hpp>

#include "nakama/ApiTypes.h"

namespace nakama {

// Each throws std::runtime_error for a record that is not an object.
UserPresence ReadUserPresence(const nlohmann::json& record);
ChannelMessage ReadChannelMessage(const nlohmann::json& record);
ChannelMessageAck ReadChannelMessageAck(const nlohmann::json& record);
Channel ReadChannel(const nlohmann::json& record);
ChannelPresenceEvent ReadChannelPresenceEvent(const nlohmann::json& record);
ChannelMessageList ReadChannelMessageList(const nlohmann::json& record);

// The presences of `channel` after `event`: leaves by session id first, then joins.
void ApplyPresenceEvent(Channel& channel, const ChannelPresenceEvent& event);

}  // namespace nakama
