// The shop and sale tables: every coin item and pack the shop sells, and the timed sale packs.
// Each row is one store product of the purchase facade; its index there is the row's ID, so
// the IDs must run 1, 2, 3 ... without gaps (a gap or a repeated ID is logged when loading).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/ShopConfigData.h"

namespace game {

// One entry of a row's goods: a goods id (1 area bomb ... 6 glove, 7 unlimited-life minutes)
// and its count.
struct ShopGoods {
  int32_t id = 0;
  int32_t count = 0;
  bool operator==(const ShopGoods&) const = default;
};

class ShopConfig {
 public:
  static constexpr std::string_view kShopTablePath = "Config/Shop/ShopConfig";
  static constexpr std::string_view kSaleTablePath = "Config/Sale/SaleConfig";

  // The shop rows in ascending RichMoney, equal keys in file order.
  static inline std::vector<ShopConfigData> ShopConfigList;
  // The sale rows in file order.
  static inline std::vector<ShopConfigData> SaleConfigList;

  // Reads both tables again and replaces both lists; a missing or unreadable table is one
  // error line and an empty list.
  static void Load();
  // The same from texts (the tables as shipped); an empty text is a missing table.
  static void LoadFromText(std::string_view shopText, std::string_view saleText);

  // The last row with that ID (in list order), or a blank row when none has it.
  static ShopConfigData GetshopData(int32_t id);
  static ShopConfigData GetSaleData(int32_t id);
  static int32_t GetShopItemCount() { return static_cast<int32_t>(ShopConfigList.size()); }
  static int32_t GetSaleItemCount() { return static_cast<int32_t>(SaleConfigList.size()); }

  // Whether a row holds exactly that ID; false for a gap.
  static bool HasShopRow(int32_t id);
  static bool HasSaleRow(int32_t id);

  // "id,count;id,count": entries in order, empty or unreadable entries skipped.
  static std::vector<ShopGoods> ParseGoods(std::string_view goods);

  // Empties both lists.
  static void Clear();
};

}  // namespace game
