// The drawing and sound tests run on SDL's virtual video and audio drivers, whatever the
// machine has: set before any test starts SDL. Without a display name the session bus is not
// started for SDL either (its library keeps memory to the end, which the leak check reports).
#include <cstdlib>

namespace {

[[maybe_unused]] const bool virtualDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  return true;
}();

}  // namespace
