// One row of the shop and sale tables; the player record also keeps the row being bought.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct ShopConfigData {
  int32_t ID = 0;
  int32_t FirstEnterShow = 0;
  int32_t IsPack = 0;
  std::string Name;
  int32_t GoldNum = 0;
  std::string ImageName;
  std::string Goods;
  std::string CostMoney;
  int32_t RichMoney = 0;
  float OffPercent = 0;

  bool operator==(const ShopConfigData&) const = default;
};

}  // namespace game
