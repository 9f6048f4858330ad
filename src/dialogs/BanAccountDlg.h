// The notice that the account is banned; its one action opens the support pop-up.
#pragma once

#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"

namespace game {

class BanAccountDlg : public BaseDialog {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  // The support button.
  void OpenSupport();
};

}  // namespace game
