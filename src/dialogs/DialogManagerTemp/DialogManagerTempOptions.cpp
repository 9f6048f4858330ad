// The dialog manager: the option pop-up beside a control, and its back screen.
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

#include <utility>

#include "dialogs/DialogManagerTemp/DialogManagerTempShared.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

using namespace dialog_manager;

// Opens a small option menu beside a control or at a position, with a back screen behind it, and
// closes both after a choice. The caller's callbacks are wrapped so that the choice runs first and
// OnClickOptionBackScreen follows; that method closes the menu and then hides the back screen.
void DialogManagerTemp::OpenOption(const engine::RectTransform* sourceRect, const std::string& optionTitle,
                                   std::function<void()> onClickOption) {
  OpenOptions(sourceRect, {{optionTitle, std::move(onClickOption)}});
}

void DialogManagerTemp::OpenOption(engine::Vector2 position, const std::string& optionTitle,
                                   std::function<void()> onClickOption) {
  if (_optionBackScreenButton) _optionBackScreenButton->gameObject().SetActive(true);
  if (!_options) return;
  engine::Handle<DialogManagerTemp> self(this);
  _options->OpenAt(position, optionTitle, [self, onClickOption = std::move(onClickOption)] {
    // The manager is looked up only after the callback, which may itself destroy it.
    if (onClickOption) onClickOption();
    if (DialogManagerTemp* manager = self.get()) manager->OnClickOptionBackScreen();
  });
}

void DialogManagerTemp::OpenOptions(const engine::RectTransform* sourceRect,
                                    const std::vector<OverlayOption::OptionItem>& items) {
  // Nothing is switched on for an empty list, since a back screen without a menu would only block
  // touches.
  if (items.empty()) return;
  engine::Handle<DialogManagerTemp> self(this);
  std::vector<OverlayOption::OptionItem> wrapped;
  wrapped.reserve(items.size());
  for (const OverlayOption::OptionItem& item : items) {
    // Each callback is copied into its wrapper, because the caller's list need not outlive this
    // call.
    wrapped.push_back({item.title, [self, callback = item.callback] {
                         if (callback) callback();
                         if (DialogManagerTemp* manager = self.get()) manager->OnClickOptionBackScreen();
                       }});
  }
  if (_optionBackScreenButton) _optionBackScreenButton->gameObject().SetActive(true);
  if (_options) _options->OpenAt(sourceRect, wrapped);
}

void DialogManagerTemp::OnClickOptionBackScreen() {
  // Held by handle, because the menu may finish closing after the manager or the button is gone.
  engine::Handle<engine::Button> backScreen = _optionBackScreenButton;
  auto hideBackScreen = [backScreen] {
    if (engine::Button* button = backScreen.get()) button->gameObject().SetActive(false);
  };
  if (_options) {
    // Hiding is passed to the menu as its close callback; without a menu it happens at once.
    _options->Close(hideBackScreen);
  } else {
    hideBackScreen();
  }
}

}  // namespace game
