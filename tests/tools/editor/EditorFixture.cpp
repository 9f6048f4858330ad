// The editor's screen for tests.
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tools/editor/EditorScreen.h"
#include "engine/system/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "support/UiClicks.h"

namespace testing_support {

// Builds the editor's screen for a test and stands in for the designer's hands: it fills inputs,
// presses buttons and sends pointer events to cells. The constructor's order matters: the screen
// is built while resources still point at the shipped folder, then the levels are copied and the
// root moves to the temp folder, which receives nothing but levels. After that, loads and saves
// work on the copy. The methods that change what is shown run a Step() so that the editor settles
// before a test looks.
EditorFixture::EditorFixture() {
  engine::Screen::SetResolution(game::EditorScreen::kScreenWidth,
                                game::EditorScreen::kScreenHeight);
  // The picture tables load from the shipped resources; levels then come from the copy.
  engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "resources");
  editor = &game::EditorScreen::Build();
  std::filesystem::copy(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels", levels(),
                        std::filesystem::copy_options::recursive);
  engine::Resources::SetRoot(resources_.path());
  Step();
}

// The resource root and the screen size are static and outlive this fixture, so both are put back
// for the next test.
EditorFixture::~EditorFixture() {
  engine::Resources::SetRoot({});
  engine::Screen::Reset();
}

// Binary mode keeps the bytes as given, which matters to tests that compare whole files. The
// stream closes at the end of the statement, so the file is complete on return.
void EditorFixture::WriteLevel(int n, const std::string& text) const {
  std::ofstream(levels() / ("Level_" + std::to_string(n) + ".txt"), std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string EditorFixture::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EditorFixture::SetInput(const engine::Handle<engine::InputField>& input,
                             const std::string& text) {
  // A failed assertion leaves this helper but not the test that called it.
  ASSERT_TRUE(input);
  input->SetText(text);
}

bool EditorFixture::Load(int n) {
  SetInput(editor->levelInput, std::to_string(n));
  const bool loaded = editor->BtnLoadClicked();
  Step();
  return loaded;
}

std::string EditorFixture::SaveText() {
  const std::filesystem::path file = output_.path() / "saved.txt";
  // Removes the file of an earlier call, so old text can never pass for a new save.
  std::filesystem::remove(file);
  if (!editor->SaveToFile(file)) return {};
  return ReadFile(file);
}

void EditorFixture::NewBoard(int width, int height) {
  SetInput(editor->widthInput, std::to_string(width));
  SetInput(editor->heightInput, std::to_string(height));
  SetInput(editor->pageInput, "1");
  ASSERT_TRUE(editor->BtnPageSetClicked());
  ASSERT_TRUE(editor->BtnSizeSetClicked());
  Step();
}

// It has to return a reference, so a missing cell is reported with its place and then ends the
// test by throwing.
game::EditorCell& EditorFixture::Cell(int row, int col) const {
  game::EditorCell* cell = editor->CellAt(row, col);
  EXPECT_NE(cell, nullptr) << "no cell at " << row << ", " << col;
  if (cell == nullptr) throw std::out_of_range("no editor cell there");
  return *cell;
}

void EditorFixture::Press(GridCell at) const { Drag({at}); }

// Sends one Down, a Move for every further cell and one Up at the last cell. With a single cell
// there is no Move, and that is a plain press.
void EditorFixture::Drag(const std::vector<GridCell>& cells) const {
  engine::EventSystem* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  ASSERT_FALSE(cells.empty());
  events->ProcessPointer(ScreenCenterOf(Cell(cells.front().row, cells.front().col)),
                         engine::PointerPhase::Down);
  engine::Vector2 last = ScreenCenterOf(Cell(cells.front().row, cells.front().col));
  for (std::size_t i = 1; i < cells.size(); ++i) {
    last = ScreenCenterOf(Cell(cells[i].row, cells[i].col));
    events->ProcessPointer(last, engine::PointerPhase::Move);
  }
  events->ProcessPointer(last, engine::PointerPhase::Up);
}

}  // namespace testing_support
