// The combo badge and its short press guard.
#include "levelui/ComboBadge.h"

#include <memory>

#include "core/app/ActionUpdate.h"
#include "core/hooks/DialogOpener.h"
#include "core/app/GlobalVariables.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "rules/GetHaveElementAndCellTool.h"

namespace game {

void ComboBadge::Show(engine::GameObject* badge, engine::Image* icon) {
  if (badge != nullptr) badge->SetActive(false);
  // The badge was hidden just above, so leaving here is what keeps it off, for instance when the
  // combo level has dropped to 0.
  if (!UserDataManager::Instance().GetIsComboing() || GlobalVariables::ComboNum() <= 0) return;
  if (badge != nullptr) badge->SetActive(true);
  if (icon != nullptr) icon->SetSprite(GetHaveElementAndCellTool::GetComboPicture(GlobalVariables::ComboNum()));
  DialogOpener* dialogs = DialogOpener::Instance();
  UpdateManager* loop = UpdateManager::Instance();
  // The mask is lifted by the update item below, so it is put on only when there is a loop to run
  // that item; otherwise the dialogs would stay masked.
  if (dialogs == nullptr || loop == nullptr) return;
  dialogs->MaskAllDlg();
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([elapsed = 0.0f](float dt) mutable {
    if (elapsed > kMaskSeconds) {
      // Fetched again, because the opener seen when the mask went on may be gone by now.
      if (DialogOpener* d = DialogOpener::Instance()) d->CancelMaskAllDlg();
      return true;
    }
    elapsed += dt;
    return false;
  }));
}

}  // namespace game
