/*
 * Stands in for a store in development builds; the body is compiled only under GM_DEV_BUILD.
 * Initialize notes the shop products and gives each listed product a name and price, and a
 * purchase then passes a fixed product and the token from the settings to the inherited
 * ProceedPurchase.
 */
#include "store/SandBoxStore.h"

#ifdef GM_DEV_BUILD

#include "core/config/GeneralConfig.h"
#include "engine/system/Application.h"
#include "engine/system/Settings.h"

namespace game {

namespace {

// The shop's rows are the coin and pack products; sale rows are left out.
bool IsShopProduct(const std::string& productId) {
  const std::string prefix(GeneralConfig::ShopPackageName);
  return productId.rfind(prefix + ".coin_", 0) == 0 || productId.rfind(prefix + ".pack_", 0) == 0;
}

}  // namespace

void SandBoxStore::Initialize(const std::vector<std::optional<IAPItem>>& iapItems) {
  StoreType = game::StoreType::SandBox;
  _isIntialized = true;
  _skus.clear();
  for (const std::optional<IAPItem>& item : iapItems) {
    if (item && IsShopProduct(item->productID)) _skus.push_back(item->productID);
  }
  for (const std::optional<IAPItem>& item : iapItems) {
    // The map is not emptied here, so the first entry for a product ID stays, also when Initialize
    // runs again.
    if (!item || ProductInfoMap.count(item->productID) > 0) continue;
    ProductInfoMap.emplace(item->productID, ProductInfo(item->name, std::to_string(item->price)));
  }
}

void SandBoxStore::MakePurchase(const std::string&, std::function<void()>, std::function<void()>) {
  // Neither callback is called here; the outcome is left to ProceedPurchase.
  ProceedPurchase(kProductId, TestPurchaseToken());
}

void SandBoxStore::OpenStoreRate() {
  engine::Application::OpenURL("market://details?id=" + std::string(GeneralConfig::PackageName));
}

void SandBoxStore::OpenStorePage() {
  engine::Application::OpenURL("market://details?id=" + std::string(GeneralConfig::PackageName));
}

std::string SandBoxStore::TestPurchaseToken() { return engine::Settings::Get(kTokenSetting).value_or(""); }

}  // namespace game

#endif  // GM_DEV_BUILD
