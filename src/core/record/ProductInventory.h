// The server's product list: bank, sale and shop items by a key of the server's choosing.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include <nlohmann/ordered_map.hpp>

#include "core/config/JsonField.h"
#include "core/record/ProductInventoryItem.h"

namespace game {

struct ProductInventory {
  using Items = nlohmann::ordered_map<std::string, ProductInventoryItem>;
  Items bank;
  Items sale;
  Items shop;

  // A new map from store product id to price in rials over bank, sale and shop in that order
  // (a later item of an id wins); items without an id or a price are left out.
  nlohmann::ordered_map<std::string, int32_t> GetSkuToPriceMap() const;

  static constexpr auto JsonFields() {
    using T = ProductInventory;
    return std::make_tuple(JsonField("bank", &T::bank, JsonRead::Merge), JsonField("sale", &T::sale, JsonRead::Merge),
                           JsonField("shop", &T::shop, JsonRead::Merge));
  }
  bool operator==(const ProductInventory&) const = default;
};

}  // namespace game
