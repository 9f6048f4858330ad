// The Myket store's pages of the game.
#include "store/MyketStore.h"

#include <string>

#include "core/config/GeneralConfig.h"
#include "engine/system/Application.h"

namespace game {

void MyketStore::OpenStoreRate() {
  engine::Application::OpenURL("myket://comment?id=" + std::string(GeneralConfig::PackageName));
}

void MyketStore::OpenStorePage() {
  engine::Application::OpenURL("myket://download/" + std::string(GeneralConfig::PackageName));
}

}  // namespace game
