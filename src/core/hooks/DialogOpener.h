// What the lower folders (the player record, scene changes, the rules' level end, online
// services) ask of the dialog manager. The dialog manager is the one and registers itself when
// it wakes; without it nothing opens.
#pragma once

#include <any>

#include "core/types/DialogType.h"
#include "core/hooks/RegisteredHook.h"

namespace game {

class DialogOpener : public RegisteredHook<DialogOpener> {
 public:
  static constexpr const char* kHookName = "DialogOpener";

  virtual ~DialogOpener() = default;

  // Opens the dialog of `type` with its data, closing closeType first when given.
  virtual void ShowDialog(DialogType type, std::any obj, DialogType closeType) = 0;
  virtual void CloseAllDialogs() = 0;
  // Closes the open dialog of `type`; `isAnim` asks for its hide animation, `isCheckReturnList`
  // brings back what it covered.
  virtual void CloseDialog(DialogType type, bool isAnim, bool isCheckReturnList) = 0;
  // Closes the loading cover, even while its show still plays (a server may answer that fast);
  // `returns` brings back what it covered.
  virtual void CloseLoading(bool returns) { CloseDialog(DialogType::LoadingDlg, false, returns); }
  virtual bool IsDialogShowing() const = 0;
  // Blocks and unblocks the open dialogs' input during a scene change.
  virtual void MaskAllDlg() = 0;
  virtual void CancelMaskAllDlg() = 0;
  virtual void OpenBankDlg(float DelayTime, bool isShowTip, DialogType closeType) = 0;
  virtual void OpenGetRewardDlg(float DelayTime, std::any obj, DialogType closeType) = 0;
};

}  // namespace game
