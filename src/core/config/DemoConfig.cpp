// Reading the tuning table's row, every member required.
#include "core/config/DemoConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/config/JsonAsset.h"
#include "engine/system/Debug.h"

namespace game {

// Turns the single row of the tuning table into a DemoConfig. The macro generates the JSON
// conversion that get uses in Load, and it throws when a listed member is missing. Load turns such
// an exception, like a wrong row count, into a log line and nullopt. A new field must be added to
// this list too, or it keeps its default of 0 without any error.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DemoConfig, DropSpeed, DropdelayTime, BombDropdelayTime,
                                   CreateBombSpeed, StepToBoomSpeed, BeeBoomFlySpeed,
                                   powerValueSpeed, AreaBombNum, CombineAreaBombNum, BeeBombNum,
                                   CombineBeeBombNum, OneCoinNum, CoinFlySpeed, WinCoinFlyTime,
                                   WinScrollFlyTime, normalCoinNum, hardCoinNum, normalBookNum,
                                   hardBookNum, colorBombCoin, VBombCoin, HBombCoin, ABombCoin,
                                   flyBombCoin, rate, normalRate, awesomeRemoveNum,
                                   amazingRemoveNum, terrificRemoveNum, magnificentRemoveNum,
                                   awesomeComborNum, amazingComborNum, terrificComborNum,
                                   magnificentComborNum, SaleTime, HighUserCheckTime,
                                   SaleActiveLevel, FirstSaleType, SaleCDTime, BankSaleCDTime,
                                   BankSaleActiveLevel, BankSaleTime, BankSaleMultiple,
                                   ComboActiveLevel, ComboTime, ComboCDTime,
                                   MaxTimeToWinWatchVideo, TaskVideoLimit,
                                   ActvieWatchVideoInGameWin, ActvieWatchVideoInTask)

std::optional<DemoConfig> DemoConfig::Load(std::string_view path) {
  const auto rows = JsonAsset::LoadTable(path);
  if (!rows) return std::nullopt;
  // This also guards front() below, which must not be called on an empty table; two or more rows
  // are refused instead of picking one.
  if (rows->size() != 1) {
    engine::Debug::LogError(std::string(path) + ": the tuning table holds one row, not " +
                            std::to_string(rows->size()));
    return std::nullopt;
  }
  try {
    // Numbers are converted between numeric kinds, so 2.5 read into an int32_t member gives 2,
    // while a string there throws.
    return rows->front().get<DemoConfig>();
  } catch (const nlohmann::json::exception& e) {
    engine::Debug::LogError(std::string(path) + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace game
