// The screen's size in pixels and its density; a portrait phone unless set.
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  // Back to 1080 x 1920 at 420 dpi.
  static void Reset();
};

}  // namespace engine
