// The server's game-data document. The defaults stand until the online layer installs a server
// copy laid over them (online/core's JsonRecord reads it; lists append, maps merge).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/ordered_map.hpp>

#include "core/config/AnnouncementConfig.h"
#include "core/config/ChatBotConfig.h"
#include "core/config/EventConfig.h"
#include "core/config/FriendShipConfig.h"
#include "core/config/GameAssetsConfig.h"
#include "core/config/GlobalChatConfig.h"
#include "core/config/JsonField.h"
#include "core/config/LuckyDrawConfig.h"
#include "core/config/QemraSSOConfig.h"
#include "core/config/TournamentConfig.h"

namespace game {

struct Config {
  // Carried only.
  std::string MinVersion;
  std::string CurrentVersion;
  // The sale dialog's full price in rials by store product id, in insertion order.
  nlohmann::ordered_map<std::string, int32_t> SaleOfferMap = DefaultSaleOfferMap();
  // A section the server sent as null is absent; readers then switch its feature off.
  std::optional<ChatBotConfig> ChatBot = ChatBotConfig{};
  std::optional<EventConfig> Event = EventConfig{};
  std::optional<GlobalChatConfig> GlobalChat = GlobalChatConfig{};
  std::optional<TournamentConfig> Tournament = TournamentConfig{};
  std::optional<GameAssetsConfig> GameAssets = GameAssetsConfig{};
  std::optional<FriendShipConfig> FriendShip = FriendShipConfig{};
  std::optional<LuckyDrawConfig> LuckyDraw = LuckyDrawConfig{};
  std::optional<QemraSSOConfig> QemraSSO = QemraSSOConfig{};
  std::optional<AnnouncementConfig> Announcement = AnnouncementConfig{};

  static nlohmann::ordered_map<std::string, int32_t> DefaultSaleOfferMap();

  static constexpr auto JsonFields() {
    using T = Config;
    return std::make_tuple(
        JsonField("MinVersion", &T::MinVersion), JsonField("CurrentVersion", &T::CurrentVersion),
        JsonField("SaleOfferMap", &T::SaleOfferMap, JsonRead::Merge), JsonField("ChatBot", &T::ChatBot),
        JsonField("Event", &T::Event), JsonField("GlobalChat", &T::GlobalChat),
        JsonField("Tournament", &T::Tournament), JsonField("GameAssets", &T::GameAssets),
        JsonField("FriendShip", &T::FriendShip), JsonField("LuckyDraw", &T::LuckyDraw),
        JsonField("QemraSSO", &T::QemraSSO), JsonField("Announcement", &T::Announcement));
  }
  bool operator==(const Config&) const = default;
};

}  // namespace game
