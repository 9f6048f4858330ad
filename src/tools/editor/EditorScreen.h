// The level editor's screen, built in code: the grid on the left, the level, board, tool and
// number controls on the right, laid out for a landscape screen.
#pragma once

#include <string_view>

namespace game {

class Editor;

class EditorScreen {
 public:
  static constexpr std::string_view kSceneName = "EditorScene";
  static constexpr int kScreenWidth = 1800;
  static constexpr int kScreenHeight = 1000;

  // The cell and piece templates.
  static void RegisterTemplates();
  // Registers the editor scene, which holds the screen.
  static void RegisterScene();
  // Builds the screen as roots of the active scene (templates, canvas, event system, controls,
  // the editor and its piece factory) and returns the editor.
  static Editor& Build();
};

}  // namespace game
