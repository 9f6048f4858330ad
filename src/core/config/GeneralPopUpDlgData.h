// What the general pop-up shows and does: its texts, icon, buttons, which close gestures it
// allows and the buttons' actions. The caller makes it and passes it as a
// std::shared_ptr<GeneralPopUpDlgData>; the pop-up holds on to it while it shows it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/render/SpriteRef.h"

namespace game {

struct GeneralPopUpDlgData {
  std::string title;
  std::string content;
  // Empty: "تایید".
  std::string okButtonText;
  // Empty: "انصراف".
  std::string cancelButtonText;
  // None hides the icon.
  std::optional<engine::SpriteRef> icon;
  bool hasCancelButton = false;
  // The back-key operation leaves the pop-up open.
  bool preventEscClose = false;
  // OK closes the pop-up before its action runs.
  bool okButtonAutoClose = true;
  // Neither the close button nor the back-key operation closes the pop-up.
  bool preventManualClose = false;
  std::function<void()> onOkButtonClick;
  std::function<void()> onCancelButtonClick;
};

}  // namespace game
