// Test helper: the engine's recorded immediate-mode interface, driven by hand in tests that
// call OnGUI themselves.
#pragma once

#include "engine/gui/RecordedGui.h"

namespace testing_support {

using RecordingGui = engine::RecordedGui;

}  // namespace testing_support
