// The castle scene's story side, added after the castle itself: the stage and task model when
// the castle has none, the story player with its step managers, and the characters.
#pragma once

namespace game {

class CastleStoryLayout {
 public:
  static void Build();
};

}  // namespace game
