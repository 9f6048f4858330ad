// Screen facts, read from any thread (the drawing layer sets them from its window).
#include "engine/render/Screen.h"

#include <atomic>

namespace engine {
namespace {

// Keeps the screen facts in process-wide atomics, so getters and setters may run on different
// threads without a lock. They start from the same constants that Reset restores.
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 420.0f;

std::atomic<int> gWidth{kDefaultWidth};
std::atomic<int> gHeight{kDefaultHeight};
std::atomic<float> gDpi{kDefaultDpi};
std::atomic<ScreenOrientation> gOrientation{ScreenOrientation::Portrait};

}  // namespace

int Screen::width() { return gWidth.load(); }

int Screen::height() { return gHeight.load(); }

float Screen::dpi() { return gDpi.load(); }

void Screen::SetResolution(int width, int height) {
  // Width and height are two separate stores, and a reader loads them one by one; they are not a
  // joint snapshot.
  gWidth.store(width);
  gHeight.store(height);
}

void Screen::SetDpi(float dpi) { gDpi.store(dpi); }

ScreenOrientation Screen::orientation() { return gOrientation.load(); }

void Screen::SetOrientation(ScreenOrientation orientation) { gOrientation.store(orientation); }

void Screen::Reset() {
  SetResolution(kDefaultWidth, kDefaultHeight);
  SetDpi(kDefaultDpi);
  SetOrientation(ScreenOrientation::Portrait);
}

}  // namespace engine
