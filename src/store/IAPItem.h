// One store product of the purchase facade: a shop or sale row as the store sells it.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct IAPItem {
  // Sale rows: prefix + ".sale_" + the row's RichMoney; shop rows: empty.
  std::string richProductID;
  // The store product id.
  std::string productID;
  int32_t coinNum = 0;
  // The row's price, rounded.
  int32_t price = 0;
  bool removeAds = false;
  bool onetime = false;
  // The product's index in the facade's list.
  int32_t tag = 0;
  std::string name;
};

}  // namespace game
