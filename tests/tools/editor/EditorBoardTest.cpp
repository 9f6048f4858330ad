// The editor's boards: the page count, the size tool's fresh board, switching boards and the
// grid a loaded board is shown as.
#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.h"
#include "board/BoardData.h"
#include "tools/editor/Editor.h"
#include "tools/editor/EditorCell.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace testing_support {
namespace {

using game::Editor;

class EditorBoard : public EditorFixture {};

TEST_F(EditorBoard, TheSizeToolOnNineByEightGivesNineColumnPathsFromTheRightmost) {
  NewBoard(9, 8);
  const game::BoardData& board = editor->levelData.boardData.at(0);
  EXPECT_EQ(board.width, 9);
  EXPECT_EQ(board.height, 8);
  // 9 columns times 8 rows make 72 cells, all zero.
  EXPECT_EQ(board.map, std::vector<int>(72, 0));
  ASSERT_EQ(board.pathList.size(), 9u);
  for (std::size_t i = 0; i < board.pathList.size(); ++i) {
    // Path 0 runs down column 8 and path 8 down column 0.
    const int column = 8 - static_cast<int>(i);
    const std::vector<game::Pos>& v = board.pathList[i].v;
    ASSERT_EQ(v.size(), 8u) << "path " << i;
    // Row 0 is the bottom row, so step 0 is at row 7, the top, and step 7 at row 0.
    for (std::size_t k = 0; k < v.size(); ++k)
      EXPECT_EQ(v[k], (game::Pos{column, 7 - static_cast<int>(k)}))
          << "path " << i << " step " << k;
  }
  // Each column's path carries its column number, counted from the top.
  EXPECT_EQ(Cell(7, 8).pathText->text(), "9-0");
  // Cell takes row then column, the reverse of Pos with its x and y. The label is the path's
  // number and the step: column index 8 gives 9, and the bottom row is step 7. The numbers follow
  // the columns from the left, although the list of paths starts at the right.
  EXPECT_EQ(Cell(0, 8).pathText->text(), "9-7");
  EXPECT_EQ(Cell(7, 0).pathText->text(), "1-0");
  EXPECT_TRUE(board.areaList.empty());
  // The transporter paths must be absent altogether; an optional holding an empty list would fail
  // here.
  EXPECT_FALSE(board.transporterPathList.has_value());
}

TEST_F(EditorBoard, TheGridPutsCellsFiftyUnitsApartCentredWithRowZeroAtTheBottom) {
  NewBoard(4, 3);
  const auto& root = *editor->boardRoot;
  // Four columns of 50 units give the width of 200, and three rows give the height of 150.
  EXPECT_EQ(root.sizeDelta().x, 200.0f);
  EXPECT_EQ(root.sizeDelta().y, 150.0f);
  const game::EditorCell& corner = Cell(0, 0);
  EXPECT_EQ(corner.gameObject().name(), "bg0_0");
  // Positions are measured from the middle of the grid. With four columns the middle is at 1.5, so
  // column 0 lies at (0 - 1.5) * 50 = -75. With three rows the middle is row 1, so row 0 lies at
  // (0 - 1) * 50 = -50.
  EXPECT_FLOAT_EQ(corner.transform().localPosition().x, -75.0f);
  EXPECT_FLOAT_EQ(corner.transform().localPosition().y, -50.0f);
  EXPECT_FLOAT_EQ(Cell(2, 3).transform().localPosition().x, 75.0f);
  EXPECT_FLOAT_EQ(Cell(2, 3).transform().localPosition().y, 50.0f);
  EXPECT_FLOAT_EQ(corner.transform().localScale().x, 0.98f * 50.0f / 128.0f);
  EXPECT_EQ(Cell(1, 2).row, 1);
  EXPECT_EQ(Cell(1, 2).col, 2);
}

TEST_F(EditorBoard, ThePageCountMakesEmptyBoardsAndShowsTheFirst) {
  SetInput(editor->widthInput, "5");
  SetInput(editor->heightInput, "6");
  SetInput(editor->pageInput, "3");
  ASSERT_TRUE(editor->BtnPageSetClicked());
  ASSERT_EQ(editor->levelData.boardData.size(), 3u);
  for (const game::BoardData& b : editor->levelData.boardData) {
    EXPECT_EQ(b.width, 5);
    EXPECT_EQ(b.height, 6);
    EXPECT_EQ(b.map, std::vector<int>(30, 0));
    // Setting the page count leaves the boards without paths, unlike the size tool, which fills in
    // one path for each column.
    EXPECT_TRUE(b.pathList.empty() && b.areaList.empty() && b.createrList.empty());
  }
  EXPECT_EQ(editor->pageIndex->text(), "1");
  // The grid is held by rows, so its size is the height of 6 and not the number of cells.
  EXPECT_EQ(editor->board.size(), 6u);
  EXPECT_EQ(Cell(5, 4).pathFlag, 0);
}

// The sizes are text because they are typed into the input fields, which lets a case hold
// something that is not a number.
struct BadSize {
  const char* name;
  const char* pages;
  const char* width;
  const char* height;
  bool badSize;  // the size tool refuses it too
};

class EditorBadSize : public EditorFixture, public ::testing::WithParamInterface<BadSize> {};

TEST_P(EditorBadSize, IsRefusedAndTheLevelStays) {
  ASSERT_TRUE(Load(14));
  // A full copy, so the comparison at the end catches a change anywhere in the level and not only
  // in its size.
  const game::LevelData before = editor->levelData;
  SetInput(editor->pageInput, GetParam().pages);
  SetInput(editor->widthInput, GetParam().width);
  SetInput(editor->heightInput, GetParam().height);
  // Cleared after the load, so only errors from the refused clicks are counted.
  log.Clear();
  EXPECT_FALSE(editor->BtnPageSetClicked());
  if (GetParam().badSize) {
    EXPECT_FALSE(editor->BtnSizeSetClicked());
  }
  EXPECT_GE(log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(editor->levelData == before);
  // The editor's own path list for the shown board is kept apart from the level data, so a refused
  // click must leave it alone as well.
  EXPECT_EQ(editor->pathList.size(), before.boardData[0].pathList.size());
}

// The page count is wrong only in the first two cases. There badSize is false, because 9 by 9 is a
// size the size tool would accept. The last argument turns each case's name into the test's name,
// which GoogleTest allows to hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, EditorBadSize,
                         ::testing::Values(BadSize{"NoPages", "0", "9", "9", false},
                                           BadSize{"TooManyPages", "101", "9", "9", false},
                                           BadSize{"ZeroWidth", "1", "0", "9", true},
                                           BadSize{"TooTall", "1", "9", "65", true},
                                           BadSize{"NotANumber", "1", "nine", "9", true},
                                           BadSize{"NegativeHeight", "1", "9", "-2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorBoard, TheSizeToolNeedsABoardToReplace) {
  // The boards are removed directly in the level data to reach a state with no board to replace.
  editor->levelData.boardData.clear();
  log.Clear();
  EXPECT_FALSE(editor->BtnSizeSetClicked());
  EXPECT_TRUE(log.Contains("set the page count first"));
  EXPECT_TRUE(editor->levelData.boardData.empty());
  EXPECT_EQ(SaveText(), "") << "a level without boards is not saved";
}

TEST_F(EditorBoard, PreviousAndNextStopAtTheEnds) {
  ASSERT_TRUE(Load(14));  // two boards: 9 x 9, then 9 x 8
  ASSERT_EQ(editor->levelData.boardData.size(), 2u);
  EXPECT_EQ(editor->pageInput->text(), "2");
  EXPECT_FALSE(editor->BtnPreviousClicked());
  // Pages are counted from one, so page 1 is boardData[0]. A refused step returns false and leaves
  // the page as it was.
  EXPECT_EQ(editor->shownPage(), 1);
  EXPECT_TRUE(editor->BtnNextClicked());
  EXPECT_EQ(editor->pageIndex->text(), "2");
  EXPECT_EQ(editor->board.size(), 8u);
  // The size fields follow the board shown, so after stepping to the 9 by 8 board the height reads
  // 8.
  EXPECT_EQ(editor->heightInput->text(), "8");
  EXPECT_FALSE(editor->BtnNextClicked());
  EXPECT_EQ(editor->shownPage(), 2);
  EXPECT_TRUE(editor->BtnPreviousClicked());
  EXPECT_EQ(editor->board.size(), 9u);
}

TEST_F(EditorBoard, EditsGoToTheBoardShown) {
  ASSERT_TRUE(Load(14));
  const game::LevelData before = editor->levelData;
  ASSERT_TRUE(editor->BtnNextClicked());
  Step();
  editor->ElementClicked(-1);
  Press({0, 0});
  // Page 2 is boardData[1], and the cell at row 0 and column 0 is the first entry of its map. The
  // other board is compared with the copy taken before the edit, to show that it was not touched.
  EXPECT_EQ(editor->levelData.boardData[1].map[0], -1);
  EXPECT_EQ(editor->levelData.boardData[0], before.boardData[0]);
}

TEST_F(EditorBoard, ALoadedBoardShowsItsPathsAreasAndSpawnersNumberedInFileOrder) {
  ASSERT_TRUE(Load(13));  // two areas, two spawners
  const game::BoardData& board = editor->levelData.boardData[0];
  // The sizes must match before the loop, because it indexes the board's paths with a counter of
  // its own.
  ASSERT_EQ(editor->pathList.size(), board.pathList.size());
  std::size_t i = 0;
  // The editor's paths are keyed by a number that starts at 1, so path number 1 must hold the
  // cells of pathList[0], and so on in file order.
  for (const auto& [number, cells] : editor->pathList) {
    EXPECT_EQ(number, static_cast<int>(i) + 1);
    EXPECT_EQ(cells, board.pathList[i].v);
    const game::Pos head = cells.front();
    // The first cell of a path carries step 0, and the cell is looked up by y as the row and x as
    // the column.
    EXPECT_EQ(Cell(head.y, head.x).pathText->text(), std::to_string(number) + "-0");
    ++i;
  }
  ASSERT_EQ(board.areaList.size(), 2u);
  const game::Area& second = board.areaList[1];
  // Area flags count from one, so the area at index 1 marks its start and end cells with 2.
  EXPECT_EQ(Cell(second.start.y, second.start.x).areaStartFlag, 2);
  EXPECT_EQ(Cell(second.end.y, second.end.x).areaEndFlag, 2);
  ASSERT_EQ(board.createrList.size(), 2u);
  for (const game::Creater& c : board.createrList)
    EXPECT_EQ(Cell(c.p.y, c.p.x).createrFlag, c.index);
  EXPECT_EQ(editor->createrList.size(), 2u);
}

}  // namespace
}  // namespace testing_support
