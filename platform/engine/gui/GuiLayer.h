// The immediate-mode interface the frame's OnGUI pass draws with: the front end's when one is
// installed, otherwise the recorded one (headless), so overlays run, and can be checked,
// without a screen.
//
//   engine::Runtime::Step(dt);
//   engine::GuiLayer::Recorded().LabelTexts();   // what OnGUI drew in that frame, headless
#pragma once

#include <memory>

#include "engine/gui/ImmediateGui.h"
#include "engine/gui/RecordedGui.h"

namespace engine {

class GuiLayer {
 public:
  static ImmediateGui& Current();
  // Kept for the whole run; an engine reset forgets what it recorded.
  static RecordedGui& Recorded();
  // Null goes back to the recorded one.
  static void Install(std::unique_ptr<ImmediateGui> gui);
  // The installed one; null while the recorded one is in use.
  static const ImmediateGui* Installed();

  // One interface event: BeginEvent, OnGUI to every started, enabled component on an active
  // object, EndEvent. The frame loop runs it once a frame, after LateUpdate.
  static void RunPass();
};

}  // namespace engine
