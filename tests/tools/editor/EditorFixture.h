// Test fixture: the editor's screen on a fresh engine, reading and writing levels in a temp copy
// of the shipped levels so the real resources are never written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/editor/Editor.h"
#include "tools/editor/EditorCell.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"

namespace testing_support {

struct GridCell {
  int row = 0;
  int col = 0;
};

class EditorFixture : public EngineFixture {
 protected:
  EditorFixture();
  ~EditorFixture() override;

  // The temp resources folder the editor reads "Levels/Level_<n>" from and saves into.
  std::filesystem::path levels() const { return resources_.path() / "Levels"; }
  void WriteLevel(int n, const std::string& text) const;
  static std::string ReadFile(const std::filesystem::path& file);

  // Puts n into the level input and presses load.
  bool Load(int n);
  // The level as the save writes it (to a temp file); empty when the save was refused.
  std::string SaveText();
  // Shows a fresh board: page count 1 at width x height, then the size tool.
  void NewBoard(int width, int height);

  game::EditorCell& Cell(int row, int col) const;
  // Pointer presses through the event system, as the designer's mouse makes them.
  void Press(GridCell at) const;
  void Drag(const std::vector<GridCell>& cells) const;
  static void SetInput(const engine::Handle<engine::InputField>& input, const std::string& text);

  game::Editor* editor = nullptr;

 private:
  ScopedTempDir resources_;
  ScopedTempDir output_;
};

}  // namespace testing_support
