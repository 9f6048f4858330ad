// One product of the server's product list; the client reads only the price and store id, the
// goods are credited on the server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/config/BoosterBundle.h"
#include "core/config/JsonField.h"

namespace game {

// The goods (coins and boosters) are the BoosterBundle it is.
struct ProductInventoryItem : BoosterBundle {
  std::optional<int32_t> price;  // rials
  std::string sku_id;            // the store's product id
  std::string product_id;        // the server's product id
  std::optional<int32_t> unlimitedLifeTM;

  static constexpr auto JsonFields() {
    using T = ProductInventoryItem;
    return std::make_tuple(JsonField("price", &T::price), JsonField("sku_id", &T::sku_id),
                           JsonField("product_id", &T::product_id), JsonField("coin", &T::coin),
                           JsonField("bombNumber", &T::bombNumber), JsonField("malletNumber", &T::malletNumber),
                           JsonField("doubleBeesNumber", &T::doubleBeesNumber),
                           JsonField("rainBowBallNumber", &T::rainBowBallNumber),
                           JsonField("gloveNumber", &T::gloveNumber),
                           JsonField("magicMalletNumber", &T::magicMalletNumber),
                           JsonField("unlimitedLifeTM", &T::unlimitedLifeTM));
  }
  bool operator==(const ProductInventoryItem&) const = default;
};

}  // namespace game
