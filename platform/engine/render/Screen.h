// The screen's size in pixels, its density and the orientation asked for; a portrait phone
// unless set.
#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, LandscapeLeft };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  // The orientation the game asked for; the size is the front end's and does not follow.
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  // Back to 1080 x 1920 at 420 dpi, portrait.
  static void Reset();
};

}  // namespace engine
