// The match-3 tuning: timings, speeds, rewards, praise thresholds and offer timers, read from
// the shipped table "Config/GameConfig/DemoConfig".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

struct DemoConfig {
  static constexpr std::string_view ResourcePath = "Config/GameConfig/DemoConfig";

  float DropSpeed = 0;
  float DropdelayTime = 0;
  float BombDropdelayTime = 0;
  float CreateBombSpeed = 0;
  float StepToBoomSpeed = 0;
  float BeeBoomFlySpeed = 0;
  float powerValueSpeed = 0;
  int32_t AreaBombNum = 0;
  int32_t CombineAreaBombNum = 0;
  int32_t BeeBombNum = 0;
  int32_t CombineBeeBombNum = 0;
  int32_t OneCoinNum = 0;
  float CoinFlySpeed = 0;
  float WinCoinFlyTime = 0;
  float WinScrollFlyTime = 0;
  int32_t normalCoinNum = 0;
  int32_t hardCoinNum = 0;
  int32_t normalBookNum = 0;
  int32_t hardBookNum = 0;
  int32_t colorBombCoin = 0;
  int32_t VBombCoin = 0;
  int32_t HBombCoin = 0;
  int32_t ABombCoin = 0;
  int32_t flyBombCoin = 0;
  float rate = 0;
  float normalRate = 0;
  int32_t awesomeRemoveNum = 0;
  int32_t amazingRemoveNum = 0;
  int32_t terrificRemoveNum = 0;
  int32_t magnificentRemoveNum = 0;
  int32_t awesomeComborNum = 0;
  int32_t amazingComborNum = 0;
  int32_t terrificComborNum = 0;
  int32_t magnificentComborNum = 0;
  int64_t SaleTime = 0;
  int64_t HighUserCheckTime = 0;
  int32_t SaleActiveLevel = 0;
  int32_t FirstSaleType = 0;
  int64_t SaleCDTime = 0;
  int64_t BankSaleCDTime = 0;
  int32_t BankSaleActiveLevel = 0;
  int64_t BankSaleTime = 0;
  int32_t BankSaleMultiple = 0;
  int32_t ComboActiveLevel = 0;
  int32_t ComboTime = 0;
  int32_t ComboCDTime = 0;
  int32_t MaxTimeToWinWatchVideo = 0;
  int32_t TaskVideoLimit = 0;
  int32_t ActvieWatchVideoInGameWin = 0;
  int32_t ActvieWatchVideoInTask = 0;

  // The table's one row. nullopt with an error line naming the path when the table is missing
  // or malformed, or its row lacks a member or holds one of the wrong kind.
  static std::optional<DemoConfig> Load(std::string_view path = ResourcePath);

  bool operator==(const DemoConfig&) const = default;
};

}  // namespace game
