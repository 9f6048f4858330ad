// SDL text input into the focused input field.
#include "KeyboardTyping.h"

#include <SDL2/SDL.h>

#include "engine/ui/InputField.h"

namespace gildmere_editor {
namespace {

// Called by SDL as it takes each event from the system, on the thread pumping them (the main
// thread: the front end pumps at the start of every frame).
int OnEvent(void*, SDL_Event* event) {
  engine::InputField* field = engine::InputField::focused();
  if (field == nullptr || event == nullptr) return 0;
  if (event->type == SDL_TEXTINPUT) {
    field->TypeText(event->text.text);
  } else if (event->type == SDL_KEYDOWN) {
    const SDL_Keycode key = event->key.keysym.sym;
    if (key == SDLK_BACKSPACE) {
      field->Backspace();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
      field->Submit();
    }
  }
  return 0;
}

}  // namespace

void KeyboardTyping::Start() {
  SDL_StartTextInput();
  SDL_AddEventWatch(OnEvent, nullptr);
}

void KeyboardTyping::Stop() {
  SDL_DelEventWatch(OnEvent, nullptr);
  SDL_StopTextInput();
}

}  // namespace gildmere_editor
