// The AI companion's dialog (ChatBotDlg); here only its place among the dialogs. The dialog
// manager opens it with the entry-point text `from` as its argument.
#pragma once

#include "dialogs/BaseDialog.h"

namespace game {

class AIChatBotDialogue : public BaseDialog {
 public:
  // Its template, over the empty panel the dialogs registered for its kind.
  static void RegisterPrefab();
};

}  // namespace game
