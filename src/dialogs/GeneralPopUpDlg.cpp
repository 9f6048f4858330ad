// Filling, showing and closing the general pop-up.
#include "dialogs/GeneralPopUpDlg.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/text/TextLabel.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Debug.h"

namespace game {

namespace {

// Fills one reusable pop-up from a shared data record and routes its buttons back to that record's
// actions. Build wires the widgets once; each accepted Show keeps the record in _currentData,
// updates the parts that exist and replaces the OK and cancel listeners. Clicks, the back key and
// the close button then read _currentData to decide what to do, and closing goes through
// ForceClose. With no record stored, the buttons and the back key simply close the pop-up.
constexpr engine::Vector2 kIconSize{260.0f, 260.0f};

// The readable name of what an argument holds.
std::string TypeName(const std::any& obj) {
  int status = 0;
  // Given no buffer, __cxa_demangle returns memory from malloc, so the pointer must release it
  // with free. When demangling fails, the raw type name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(obj.type().name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(obj.type().name());
}

std::string OrDefault(const std::string& text, std::string_view fallback) {
  return text.empty() ? std::string(fallback) : text;
}

}  // namespace

engine::GameObject& GeneralPopUpDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::GeneralPopUpDlg);
  GeneralPopUpDlg& dialog = look.AddDialog<GeneralPopUpDlg>();
  engine::Handle<GeneralPopUpDlg> self(dialog);
  look.AddCloseButton().onClick.AddListener([self] {
    if (GeneralPopUpDlg* d = self.get()) d->Close();
  });
  dialog._titleText = &look.title();
  engine::Image& icon = look.AddIcon(kIconSize);
  dialog._iconImage = &icon;
  dialog.iconRow_ = icon.transform().parent() != nullptr ? &icon.transform().parent()->gameObject() : nullptr;
  dialog._contentText = &look.AddText("");
  // Added first, so it stands at the row's right, where a Persian reader starts.
  engine::Button& ok = look.AddButton(std::string(DEFAULT_OK_BUTTON_TEXT), ButtonStyle::Primary);
  engine::Button& cancel = look.AddButton(std::string(DEFAULT_CANCEL_BUTTON_TEXT), ButtonStyle::Secondary);
  dialog._okButton = &ok;
  dialog._okButtonText = DialogLook::LabelOf(ok);
  dialog._cancelButton = &cancel;
  dialog._cancelButtonText = DialogLook::LabelOf(cancel);
  cancel.gameObject().SetActive(false);
  return look.root();
}

void GeneralPopUpDlg::Show(const std::any& obj) {
  // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must match
  // exactly: a plain GeneralPopUpDlgData, or a shared_ptr to a const one, is refused as the wrong
  // kind.
  const auto* data = std::any_cast<std::shared_ptr<GeneralPopUpDlgData>>(&obj);
  if (!obj.has_value() || (data != nullptr && *data == nullptr)) {
    engine::Debug::LogError("GeneralPopUpDlg: Show called with null object");
    return;
  }
  if (data == nullptr) {
    // An argument of the wrong type also drops the previous record, so a later click cannot run
    // its actions. The null case above leaves the previous record in place.
    _currentData.reset();
    engine::Debug::LogError("GeneralPopUpDlg: Show called with invalid object type. Expected GeneralPopUpDlgData, got " +
                            TypeName(obj));
    return;
  }
  _currentData = *data;
  const GeneralPopUpDlgData& d = *_currentData;
  // An empty title or content is only reported; the pop-up still opens with that text blank.
  if (d.title.empty()) engine::Debug::LogWarning("GeneralPopUpDlg: Title is required but was null or empty");
  if (d.content.empty()) engine::Debug::LogWarning("GeneralPopUpDlg: Content is required but was null or empty");

  if (TextLabel* title = _titleText.get()) title->SetText(d.title);
  if (TextLabel* content = _contentText.get()) content->SetText(d.content);
  if (TextLabel* okText = _okButtonText.get()) okText->SetText(OrDefault(d.okButtonText, DEFAULT_OK_BUTTON_TEXT));
  if (engine::Button* cancel = _cancelButton.get()) {
    // Set on each show in both directions, because the same dialog may have shown a record with
    // the other choice before.
    cancel->gameObject().SetActive(d.hasCancelButton);
    if (d.hasCancelButton) {
      if (TextLabel* cancelText = _cancelButtonText.get()) {
        cancelText->SetText(OrDefault(d.cancelButtonText, DEFAULT_CANCEL_BUTTON_TEXT));
      }
    }
  }
  if (engine::Image* icon = _iconImage.get()) {
    // Without an icon the old sprite stays on the image, which the next line hides.
    if (d.icon) icon->SetSprite(d.icon);
    icon->gameObject().SetActive(d.icon.has_value());
    if (engine::GameObject* row = iconRow_.get()) row->SetActive(d.icon.has_value());
  }

  // One listener per button for the record now shown; the shared click sound stays.
  engine::Handle<GeneralPopUpDlg> self(this);
  if (engine::Button* ok = _okButton.get()) {
    // The listener of the previous show is removed by its id before a new one is stored. If they
    // piled up, a pop-up shown three times would handle one click on OK three times.
    ok->onClick.RemoveListener(okListener_);
    okListener_ = ok->onClick.AddListener([self] {
      if (GeneralPopUpDlg* dialog = self.get()) dialog->OnOkButtonClicked();
    });
  }
  if (engine::Button* cancel = _cancelButton.get()) {
    cancel->onClick.RemoveListener(cancelListener_);
    cancelListener_ = cancel->onClick.AddListener([self] {
      if (GeneralPopUpDlg* dialog = self.get()) dialog->OnCancelButtonClicked();
    });
  }

  // Comes last, so the base show starts with texts, icon and listeners in place, and a refused
  // argument never reaches it.
  BaseDialog::Show(obj);
}

void GeneralPopUpDlg::ForceClose() {
  isCanClose = true;
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::GeneralPopUpDlg, false, true);
  }
}

void GeneralPopUpDlg::Close() {
  if (_currentData && _currentData->preventManualClose) return;
  ForceClose();
}

void GeneralPopUpDlg::PressEsc(MessageDispatcherType, const std::any&) {
  // preventManualClose blocks the back key as well as the close button; preventEscClose blocks the
  // back key alone.
  if (_currentData && (_currentData->preventEscClose || _currentData->preventManualClose)) return;
  ForceClose();
}

void GeneralPopUpDlg::OnOkButtonClicked() {
  if (!_currentData) {
    ForceClose();
    return;
  }
  // Taken first: the action may open the pop-up again with a new record.
  const std::shared_ptr<GeneralPopUpDlgData> shown = _currentData;
  const std::function<void()> action = shown->onOkButtonClick;
  // Closing comes before the action, or it would close a pop-up that the action has just opened.
  // With okButtonAutoClose off the pop-up stays open and the action has to close it.
  if (shown->okButtonAutoClose) ForceClose();
  if (action) action();
}

void GeneralPopUpDlg::OnCancelButtonClicked() {
  if (!_currentData) {
    ForceClose();
    return;
  }
  // The copy keeps the action callable even if closing, or the action itself, replaces
  // _currentData. Neither of the record's prevent flags is consulted here.
  const std::function<void()> action = _currentData->onCancelButtonClick;
  ForceClose();
  if (action) action();
}

}  // namespace game
