// One message of the global chat list; here only its "more" button, which opens the option
// menu next to itself with the message's rows.
#pragma once

#include <vector>

#include "dialogs/OverlayOption.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"

namespace game {

class GlobalChatMessageView : public engine::Component {
 public:
  // The "more" button's rectangle, where the menu opens.
  engine::Handle<engine::RectTransform> moreOptionButton;
  // The rows the menu offers for this message.
  std::vector<OverlayOption::OptionItem> optionItems;

  void OnMoreOptionClicked();
};

}  // namespace game
