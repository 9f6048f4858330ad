// The one pop-up for every confirmation, notice and error shown to the player in words: title,
// text, optional icon, OK and optional cancel, filled from a GeneralPopUpDlgData argument.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/events/BusMessage.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class TextLabel;

// Opened through DialogManagerTemp::ShowDialog(DialogType::GeneralPopUpDlg, data,
// DialogType::None) with data a std::shared_ptr<GeneralPopUpDlgData>. Main thread only.
class GeneralPopUpDlg : public BaseDialog {
 public:
  static constexpr std::string_view DEFAULT_OK_BUTTON_TEXT = "تایید";
  static constexpr std::string_view DEFAULT_CANCEL_BUTTON_TEXT = "انصراف";

  // The dialog's resource.
  static engine::GameObject& Build(engine::Transform& parent);

  // Each optional: a missing part is skipped.
  engine::Handle<TextLabel> _titleText;
  engine::Handle<TextLabel> _contentText;
  engine::Handle<TextLabel> _okButtonText;
  engine::Handle<TextLabel> _cancelButtonText;
  engine::Handle<engine::Button> _okButton;
  engine::Handle<engine::Button> _cancelButton;
  engine::Handle<engine::Image> _iconImage;
  // The record being shown; kept until the next show.
  std::shared_ptr<GeneralPopUpDlgData> _currentData;

  using BaseDialog::Close;
  using BaseDialog::Show;
  // Refuses (logged, nothing shown) no argument, a null record or an argument of another kind.
  void Show(const std::any& obj) override;
  // Closes unless the record prevents the back key or any manual close.
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  // The close button: closes unless the record prevents any manual close.
  void Close();
  // Closes in every case, at once and with return handling, even during the show animation.
  void ForceClose();

  // OK: the record's action, after closing when it asks for that. Cancel: always closes first.
  void OnOkButtonClicked();
  void OnCancelButtonClicked();

 private:
  // The icon's row, hidden with the icon so that it leaves no gap.
  engine::Handle<engine::GameObject> iconRow_;
  int okListener_ = 0;
  int cancelListener_ = 0;
};

}  // namespace game
