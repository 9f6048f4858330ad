// The default sale prices of the game-data document.
#include "core/config/Config.h"

#include <array>
#include <string_view>

#include "core/config/GeneralConfig.h"

namespace game {

// Builds the default sale prices, numbering the products from 1 in table order.
nlohmann::ordered_map<std::string, int32_t> Config::DefaultSaleOfferMap() {
  // A price's position decides its product id, so inserting one in the middle shifts all later
  // ids.
  static constexpr std::array<int32_t, 17> kPrices = {320000, 530000, 115000, 150000, 170000, 210000,
                                                      270000, 170000, 220000, 280000, 185000, 250000,
                                                      330000, 390000, 580000, 390000, 650000};
  nlohmann::ordered_map<std::string, int32_t> map;
  for (std::size_t i = 0; i < kPrices.size(); ++i) {
    // Index 0 becomes the id ending in ".sale_1" at 320000, and index 16 the one ending in
    // ".sale_17" at 650000.
    map[std::string(GeneralConfig::ShopPackageName) + ".sale_" + std::to_string(i + 1)] = kPrices[i];
  }
  return map;
}

}  // namespace game
