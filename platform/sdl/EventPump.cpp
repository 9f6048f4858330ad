// Mouse, keys and the window's close button into engine input and the quit path; hiding the
// window and losing its focus into the application pause, as a phone's home button would.
#include "sdl/EventPump.h"

#include "engine/system/Application.h"
#include "engine/input/Input.h"
#include "engine/objects/Runtime.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace sdl {
namespace {

// The touch a phone would report for the mouse: one finger.
constexpr int kFinger = 0;

engine::Vector2 ScreenPoint(int x, int y, int screenHeight) {
  // SDL counts rows from the top, the engine from the bottom.
  return {static_cast<float>(x), static_cast<float>(screenHeight - 1 - y)};
}

// A phone reports a finger both as a touch and as the pointer; so does the mouse here.
void Touch(engine::Vector2 at, engine::PointerState pointer, engine::TouchPhase phase) {
  engine::Input::InjectPointer(at, pointer, 0);
  engine::Input::InjectTouch(kFinger, at, phase);
}

void HandleWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      engine::Runtime::Pause();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      engine::Runtime::Resume();
      break;
    // A desktop has no home button: leaving the window is the nearest thing to it.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      engine::Runtime::LoseFocus();
      engine::Runtime::Pause();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine::Runtime::GainFocus();
      engine::Runtime::Resume();
      break;
    default:
      break;
  }
}

}  // namespace

engine::KeyCode EventPump::KeyFor(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return engine::KeyCode::Escape;
  if (key == SDLK_LEFT) return engine::KeyCode::LeftArrow;
  if (key == SDLK_RIGHT) return engine::KeyCode::RightArrow;
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (key - SDLK_a));
  }
  return engine::KeyCode::None;
}

bool EventPump::Handle(const SDL_Event& event, int screenHeight) {
  switch (event.type) {
    case SDL_QUIT:
      engine::Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      // Pauses or resumes with the window, and the picture is drawn again.
      HandleWindow(event.window);
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      return true;
    // Where SDL runs on a phone it reports the app going to the background and back.
    case SDL_APP_WILLENTERBACKGROUND:
      engine::Runtime::Pause();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine::Runtime::Resume();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        Touch(ScreenPoint(event.button.x, event.button.y, screenHeight), engine::PointerState::Down,
              engine::TouchPhase::Began);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        Touch(ScreenPoint(event.button.x, event.button.y, screenHeight), engine::PointerState::Up,
              engine::TouchPhase::Ended);
      }
      break;
    case SDL_MOUSEMOTION:
      if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        Touch(ScreenPoint(event.motion.x, event.motion.y, screenHeight), engine::PointerState::Held,
              engine::TouchPhase::Moved);
      }
      break;
    case SDL_MOUSEWHEEL: {
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      engine::Input::InjectScroll({flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
      break;
    }
    case SDL_TEXTINPUT:
      engine::Input::InjectText(event.text.text);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = event.key.keysym.sym;
      // Editing keys repeat while held, as typing does.
      if (sym == SDLK_BACKSPACE) engine::Input::InjectText("\b");
      if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) engine::Input::InjectText("\n");
      // A held key repeats in SDL; the engine sees one press.
      if (event.key.repeat == 0) {
        const engine::KeyCode key = KeyFor(sym);
        if (key != engine::KeyCode::None) engine::Input::InjectKeyDown(key);
      }
      break;
    }
    case SDL_KEYUP: {
      const engine::KeyCode key = KeyFor(event.key.keysym.sym);
      if (key != engine::KeyCode::None) engine::Input::InjectKeyUp(key);
      break;
    }
    default:
      break;
  }
  return false;
}

bool EventPump::Pump(int screenHeight) {
  bool redraw = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) redraw = Handle(event, screenHeight) || redraw;
  return redraw;
}

}  // namespace sdl
