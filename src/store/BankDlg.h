// The piggy-bank dialog; here the bank count it last showed, which the castle's collection
// flight starts from. Its offer and purchase come with the store screens.
#pragma once

#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/Handle.h"

namespace game {

class BankDlg : public BaseDialog, public SingletonComponent<BankDlg> {
 public:
  static BankDlg* Instance() { return Current(); }
  static void RegisterPrefab();

  // The bank count the dialog last showed.
  int32_t CurrentBankNum = 0;
  // Until the castle display's first collection check after start-up.
  bool isInit = true;

  // Re-reads the saved bank count.
  void RefreshCoin();

 protected:
  void Awake() override;
};

}  // namespace game
