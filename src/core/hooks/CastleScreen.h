// What the lower folders (the general dialogs, the player record, scene changes) ask of the
// castle scene's interface. The castle's interface is the one and registers itself when it
// wakes; outside the castle there is none.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class CastleScreen : public RegisteredHook<CastleScreen> {
 public:
  static constexpr const char* kHookName = "CastleScreen";

  virtual ~CastleScreen() = default;

  // Slides away every button of the display, under a dialog.
  virtual void HideAllBtn() = 0;
  // Slides away the task and play group.
  virtual void HideTaskAndEnterGameBtn() = 0;
  // Lowers the display's input mask.
  virtual void CancelMaskCastleUI() = 0;
  // The cinema bars in and out.
  virtual void ShowMask() = 0;
  virtual void HideMask() = 0;
  // The counters and the piggy-bank figure read again from the player record.
  virtual void CustomRefreshUI() = 0;
  // Lets go of the bus and destroys the display, at a switch away from the castle.
  virtual void TearDownScreen() = 0;
};

}  // namespace game
