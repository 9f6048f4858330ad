// The publisher link check.
#include "dialogs/QemraPhoneVerifyDlg.h"

#include <memory>
#include <utility>

#include "core/hooks/DialogOpener.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"

namespace game {

// Answers whether the messenger account is linked by passing on the online manager's future, and
// builds the dialog's pop-ups as data for the general pop-up. Without an online manager the caller
// still gets a future, one that carries an error, so a failure has to be told apart from a plain
// false. Both pop-ups fill a data object and hand it to one shared helper, which shows it through
// the dialog opener.
std::shared_future<bool> QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync() {
  NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr) return AsyncTask::FromError<bool>("NakamaManager is null");
  return manager->IsCustomIdLinkedAsync();
}

namespace {

// With no dialog opener the data is dropped and nothing appears.
void ShowPopUp(std::shared_ptr<GeneralPopUpDlgData> data) {
  if (DialogOpener* manager = DialogOpener::Instance()) {
    manager->ShowDialog(DialogType::GeneralPopUpDlg, std::move(data), DialogType::None);
  }
}

}  // namespace

void QemraPhoneVerifyDlg::ShowDisconnectConfirmationPopup(std::function<void()> onConfirmed) {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->title = "قطع اتصال";
  data->content = "آیا مطمئن هستید که می خواهید اتصال پیام رسان قمرا را قطع کنید؟";
  data->hasCancelButton = true;
  data->onOkButtonClick = std::move(onConfirmed);
  ShowPopUp(std::move(data));
}

void QemraPhoneVerifyDlg::ShowErrorPopup(const std::string& errorMessage) {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->title = "خطا";
  data->content = errorMessage;
  data->hasCancelButton = false;
  ShowPopUp(std::move(data));
}

void QemraPhoneVerifyDlg::UnlinkQemraMessengerAsync(std::function<void()> /*onSuccess*/,
                                                    std::function<void(const std::string&)> onError) {
  if (onError) onError(kNoConnectionText);
}

}  // namespace game
