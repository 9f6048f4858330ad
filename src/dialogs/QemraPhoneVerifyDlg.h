// The publisher's phone-linking dialog (QemraPhoneVerifyDlg); here only the check whether the
// publisher's messenger account is linked to the game account and the unlink's pop-ups.
#pragma once

#include <functional>
#include <future>
#include <string>

#include "dialogs/BaseDialog.h"

namespace game {

class QemraPhoneVerifyDlg : public BaseDialog {
 public:
  // The online manager's answer; fails when there is no online manager.
  static std::shared_future<bool> IsQemraMessengerLinkedAsync();

  // The general pop-up asking whether to unlink, with a cancel button; OK runs `onConfirmed`.
  static void ShowDisconnectConfirmationPopup(std::function<void()> onConfirmed);
  // The general pop-up with the title "خطا", the message and no cancel button.
  static void ShowErrorPopup(const std::string& errorMessage);
  // Unlinks the publisher's account through the server, then calls one of the two with a
  // Persian error text. The server call is not there yet, so this ends in `onError` with the
  // connection text; it never reports an unlink that did not happen.
  static void UnlinkQemraMessengerAsync(std::function<void()> onSuccess,
                                        std::function<void(const std::string&)> onError);
  static constexpr const char* kNoConnectionText = "ارتباط با سرور برقرار نیست. لطفاً دوباره تلاش کنید.";
};

}  // namespace game
