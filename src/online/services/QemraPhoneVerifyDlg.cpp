// The publisher link check.
#include "online/services/QemraPhoneVerifyDlg.h"

#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"

namespace game {

// Hands the link question to the online manager; without one the future fails rather than
// answering false, keeping the two cases apart.
std::shared_future<bool> QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync() {
  NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr) return AsyncTask::FromError<bool>("NakamaManager is null");
  return manager->IsCustomIdLinkedAsync();
}

}  // namespace game
