// The chat message's option menu.
#include "social/chat/GlobalChatMessageView.h"

#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

namespace game {

void GlobalChatMessageView::OnMoreOptionClicked() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->OpenOptions(moreOptionButton.get(), optionItems);
  }
}

}  // namespace game
