// SDL's events into the engine's input: the left mouse button is the touch (down, held, up,
// position), the wheel the scroll, Escape (and Android's back key) the back key, letters pass
// through, typed text (with backspace and return) goes to the typed string, and closing the
// window asks the application to quit. Minimising or hiding the window, or leaving it for
// another, pauses the application (OnApplicationPause true); restoring it or coming back
// resumes it.
#pragma once

#include <SDL2/SDL.h>

#include "engine/input/KeyCode.h"

namespace sdl {

class EventPump {
 public:
  // Takes every waiting event. Positions are renderer pixels of a screen `screenHeight` tall.
  // True when the window's picture was lost or resized and must be drawn again.
  static bool Pump(int screenHeight);
  // One event; true when it asks for the window to be drawn again.
  static bool Handle(const SDL_Event& event, int screenHeight);
  // The engine key for an SDL key, or KeyCode::None.
  static engine::KeyCode KeyFor(SDL_Keycode key);
};

}  // namespace sdl
