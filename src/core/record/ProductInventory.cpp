// The price look-up of the product list.
#include "core/record/ProductInventory.h"

namespace game {

nlohmann::ordered_map<std::string, int32_t> ProductInventory::GetSkuToPriceMap() const {
  nlohmann::ordered_map<std::string, int32_t> prices;
  for (const Items* items : {&bank, &sale, &shop}) {
    for (const auto& [key, item] : *items) {
      if (!item.sku_id.empty() && item.price) prices[item.sku_id] = *item.price;
    }
  }
  return prices;
}

}  // namespace game
