// How immediate-mode interface text is drawn.
#pragma once

namespace engine {

struct GuiStyle {
  int fontSize = 0;  // 0: the interface's default size
};

}  // namespace engine
