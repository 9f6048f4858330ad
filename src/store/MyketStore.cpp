// The Myket store's pages of the game.
#include "store/MyketStore.h"

#include <string>

#include "core/config/GeneralConfig.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"

namespace game {

void MyketStore::Initialize(const std::vector<std::optional<IAPItem>>&) {
  StoreType = game::StoreType::Myket;
  engine::Debug::LogWarning("MyketStore: the Myket billing client is not on this device");
}

void MyketStore::MakePurchase(const std::string&, std::function<void()>, std::function<void()> onFail) {
  if (!_isIntialized) {
    engine::Debug::LogWarning("MyketStore not initialized");
    if (onFail) onFail();
  }
}

void MyketStore::OpenStoreRate() {
  engine::Application::OpenURL("myket://comment?id=" + std::string(GeneralConfig::PackageName));
}

void MyketStore::OpenStorePage() {
  engine::Application::OpenURL("myket://download/" + std::string(GeneralConfig::PackageName));
}

}  // namespace game
