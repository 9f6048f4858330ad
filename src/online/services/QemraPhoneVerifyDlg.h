// The publisher's phone-linking dialog (QemraPhoneVerifyDlg); here only the check whether the
// publisher's messenger account is linked to the game account.
#pragma once

#include <future>

#include "dialogs/BaseDialog.h"

namespace game {

class QemraPhoneVerifyDlg : public BaseDialog {
 public:
  // The online manager's answer; fails when there is no online manager.
  static std::shared_future<bool> IsQemraMessengerLinkedAsync();
};

}  // namespace game
