// The classes of the server game-data cache: their names in the stream (no namespace), members
// (the field names) and the closed list its reader accepts.
#pragma once

#include "core/config/Config.h"
#include "core/record/ProductInventory.h"
#include "savefile/NrbfBinding.h"
#include "savefile/SchemaSet.h"

namespace game {

class GameDataSchema {
 public:
  // Config with every class its members hold.
  static const store::SchemaSet& Types();
  // The product list's classes (its cache is written by tools only).
  static const store::SchemaSet& ProductTypes();
};

}  // namespace game

namespace store {

#define GM_GAME_DATA_CLASS(T)                 \
  template <>                                 \
  struct NrbfClass<game::T> {                 \
    static const NrbfBinding<game::T>& Binding(); \
  };
GM_GAME_DATA_CLASS(Config)
GM_GAME_DATA_CLASS(ChatBotConfig)
GM_GAME_DATA_CLASS(EventConfig)
GM_GAME_DATA_CLASS(GlobalChatConfig)
GM_GAME_DATA_CLASS(TournamentConfig)
GM_GAME_DATA_CLASS(TournamentMetadataEntry)
GM_GAME_DATA_CLASS(TournamentPrizeEntry)
GM_GAME_DATA_CLASS(TournamentPrizeGrantEntry)
GM_GAME_DATA_CLASS(TournamentLevelRangeEntry)
GM_GAME_DATA_CLASS(TournamentRefillScoreTierEntry)
GM_GAME_DATA_CLASS(GameAssetsConfig)
GM_GAME_DATA_CLASS(PremiumAsset)
GM_GAME_DATA_CLASS(FriendShipConfig)
GM_GAME_DATA_CLASS(LuckyDrawConfig)
GM_GAME_DATA_CLASS(QemraSSOConfig)
GM_GAME_DATA_CLASS(AnnouncementConfig)
GM_GAME_DATA_CLASS(ProductInventory)
GM_GAME_DATA_CLASS(ProductInventoryItem)
#undef GM_GAME_DATA_CLASS

}  // namespace store
