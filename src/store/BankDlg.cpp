// The piggy-bank dialog.
#include "store/BankDlg.h"

#include "core/types/DialogType.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogPrefabs.h"
#include "engine/objects/Prefabs.h"

namespace game {

void BankDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::BankDlg), [](engine::Transform& parent) -> engine::GameObject& {
    return DialogPrefabs::BuildEmpty<BankDlg>(parent, DialogType::BankDlg);
  });
}

void BankDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
  // A snapshot of the saved count: later changes to the record do not show here until RefreshCoin
  // copies it again, so the old number stays available as the start of the collection flight.
  CurrentBankNum = UserDataManager::Instance().GetBankNum();
}

void BankDlg::RefreshCoin() { CurrentBankNum = UserDataManager::Instance().GetBankNum(); }

}  // namespace game
