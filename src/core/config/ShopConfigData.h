// One row of the shop and sale tables; the player record also keeps the row being bought.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "core/config/JsonField.h"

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

  // Its JSON form, as the record dump and the save sync write it.
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("ID", &ShopConfigData::ID),
                           JsonField("FirstEnterShow", &ShopConfigData::FirstEnterShow),
                           JsonField("IsPack", &ShopConfigData::IsPack),
                           JsonField("Name", &ShopConfigData::Name),
                           JsonField("GoldNum", &ShopConfigData::GoldNum),
                           JsonField("ImageName", &ShopConfigData::ImageName),
                           JsonField("Goods", &ShopConfigData::Goods),
                           JsonField("CostMoney", &ShopConfigData::CostMoney),
                           JsonField("RichMoney", &ShopConfigData::RichMoney),
                           JsonField("OffPercent", &ShopConfigData::OffPercent));
  }
};

}  // namespace game
