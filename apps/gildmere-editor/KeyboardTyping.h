// Typing for the editor's number fields: SDL's text and editing keys go to the focused input.
#pragma once

namespace gildmere_editor {

class KeyboardTyping {
 public:
  // Starts SDL's text input and listens for typed text while the window lives.
  static void Start();
  static void Stop();
};

}  // namespace gildmere_editor
