// Editor cells: decoding codes into layers, painting layers, and the markers and records of
// paths, belts, areas and spawners made with the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "EditorFixture.h"
#include "board/BoardData.h"
#include "tools/editor/Editor.h"
#include "tools/editor/EditorCell.h"
#include "tools/editor/EditorElement.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace testing_support {
namespace {

using game::Editor;
using game::EditorCell;

// These tests put codes, paths, belts, areas and spawners on the cells of a board 4 wide and 3
// high, then check three places that must agree: the flags on the cell, the marker pieces it
// shows, and the records in the editor's levelData. The decoding tests hand a code straight to a
// cell, while the others set an input, choose a tool and press cells through the event system.
// Cells are addressed as (row, col), but records hold Pos{x, y}, so Cell(2, 0) is stored as {0,
// 2}. Checks that a marker has gone come after a Step().
class EditorCellTest : public EditorFixture {
 protected:
  EditorCellTest() { NewBoard(4, 3); }

  // The map is one row after another, so cell (1, 2) on a board 4 wide is entry 2 + 1 * 4 = 6.
  // Both lookups use at(), so a missing board or an index past the end throws instead of reading
  // stray memory.
  int MapAt(int row, int col) const {
    const game::BoardData& board = editor->levelData.boardData.at(0);
    return board.map.at(static_cast<std::size_t>(col + row * board.width));
  }
  // The "?" keeps a cell that has no label object apart from one whose label is empty, which the
  // tests expect as "".
  static std::string Label(const EditorCell& cell) {
    return cell.pathText ? cell.pathText->text() : "?";
  }
  // Degrees about the view axis, 0 to 360.
  static float TurnOf(const game::EditorElement& marker) {
    // Rounding comes first so that float noise cannot break an exact comparison: 359.9999 becomes
    // 360, and 720 modulo 360 gives 0. Adding 360 brings a turn of -90 to 270.
    const float z = std::round(marker.transform().localEulerAngles().z);
    return std::fmod(z + 360.0f, 360.0f);
  }
};

// One code with the flags it must split into. Each flag keeps its place value, so the layers of a
// positive code add up to the code the cell keeps.
struct Decoding {
  int code;
  int base, last, bottom, middle, top, first;
  int flag;
};

// Joins the 4 x 3 board with a Decoding parameter, so each code is decoded on a newly built
// editor.
class EditorCellDecode : public EditorCellTest, public ::testing::WithParamInterface<Decoding> {};

// The cell is given the code directly, without tool or pointer. The last field of the row is
// compared with both the cell's flag and the map entry, because the two must not drift apart.
TEST_P(EditorCellDecode, SplitsTheCodeIntoLayersAndWritesBackWhatItKeeps) {
  const Decoding& d = GetParam();
  EditorCell& cell = Cell(1, 2);
  cell.SetCellElement(d.code);
  EXPECT_EQ(cell.baseFlag, d.base);
  EXPECT_EQ(cell.lastFlag, d.last);
  EXPECT_EQ(cell.bottomFlag, d.bottom);
  EXPECT_EQ(cell.middleFlag, d.middle);
  EXPECT_EQ(cell.topFlag, d.top);
  EXPECT_EQ(cell.firstFlag, d.first);
  EXPECT_EQ(cell.flag, d.flag);
  EXPECT_EQ(MapAt(1, 2), d.flag);
  // A piece for each layer that holds something, and none for the others.
  EXPECT_EQ(static_cast<bool>(cell.baseLayer), d.base != 0);
  // A layer handle counts as true while it holds a piece, so comparing it with "flag is not zero"
  // catches a missing piece as well as a surplus one.
  EXPECT_EQ(static_cast<bool>(cell.lastLayer), d.last != 0);
  EXPECT_EQ(static_cast<bool>(cell.bottomLayer), d.bottom != 0);
  EXPECT_EQ(static_cast<bool>(cell.middleLayer), d.middle != 0);
  EXPECT_EQ(static_cast<bool>(cell.topLayer), d.top != 0);
  EXPECT_EQ(static_cast<bool>(cell.firstLayer), d.first != 0);
}

// The digits choose the layer: in 21121203 the lowest two give middle 3, the next gives bottom
// 200, two more give top 21000, two more give last 1100000 and the eighth gives first 20000000.
// Negative codes are not split; they go whole into the base layer. 123456789 loses its ninth digit
// and is kept as 23456789.
INSTANTIATE_TEST_SUITE_P(
    Codes, EditorCellDecode,
    ::testing::Values(
        // Door, vase, honey, ice and a colour: the first layer keeps its flag.
        Decoding{21121203, 0, 1100000, 200, 3, 21000, 20000000, 21121203},
        Decoding{10605, 0, 0, 600, 5, 10000, 0, 10605},
        Decoding{1000007, 0, 1000000, 0, 7, 0, 0, 1000007}, Decoding{600, 0, 0, 600, 0, 0, 0, 600},
        Decoding{0, 0, 0, 0, 0, 0, 0, 0}, Decoding{-1, -1, 0, 0, 0, 0, 0, -1},
        Decoding{-3, -3, 0, 0, 0, 0, 0, -3},
        // Only the lower eight digits survive, and the map is rewritten with them.
        Decoding{123456789, 0, 3400000, 700, 89, 56000, 20000000, 23456789}));

// Uses a code that fills five layers at once, so that all their pieces exist side by side and
// their names, parents and drawing orders can be compared.
TEST_F(EditorCellTest, EachLayerPieceIsNamedAndSortedByItsLayer) {
  EditorCell& cell = Cell(0, 0);
  cell.SetCellElement(21121203);
  struct Expected {
    const game::EditorElement* piece;
    const char* name;
    int order;
    int code;
  };
  // The orders run last 2, bottom 3, middle 4, top 5, first 6. They do not follow the size of the
  // codes: the last layer has the second largest code but the lowest order here.
  const Expected expected[] = {
      {cell.firstLayer.get(), "FirstElement", 6, 20000000},
      {cell.lastLayer.get(), "LastElement", 2, 1100000},
      {cell.topLayer.get(), "TopElement", 5, 21000},
      {cell.bottomLayer.get(), "BottomElement", 3, 200},
      {cell.middleLayer.get(), "MiddleElement", 4, 3},
  };
  for (const Expected& e : expected) {
    ASSERT_NE(e.piece, nullptr) << e.name;
    EXPECT_EQ(e.piece->gameObject().name(), e.name);
    EXPECT_EQ(e.piece->type, e.code);
    EXPECT_EQ(&e.piece->transform().parent()->gameObject(), &cell.gameObject());
    // The sorting order sits on a canvas beside the piece's image, and overriding has to be on as
    // well as the number being right, so both are checked.
    const auto* canvas = e.piece->img->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->enabled() && canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), e.order) << e.name;
  }
  // The vase sits off the anchor cell's centre, over its 2 x 4 block.
  EXPECT_EQ(cell.lastLayer->transform().localPosition().x, 64.0f);
  EXPECT_EQ(cell.lastLayer->transform().localPosition().y, -192.0f);
}

// A series of layer codes pressed onto one cell, and the single code that must remain. The name
// becomes the test's name, so it may hold no spaces or punctuation.
struct Painting {
  const char* name;
  std::vector<int> codes;  // painted one after another on an empty cell
  int flag;
};

class EditorCellPaint : public EditorCellTest, public ::testing::WithParamInterface<Painting> {};

// The tool is chosen again before every press, so {4, 4} is two full selections and two presses on
// the same cell, not one press held down.
TEST_P(EditorCellPaint, PressesWithTheLayerToolGiveTheCode) {
  for (int code : GetParam().codes) {
    editor->ElementClicked(code);
    Press({2, 3});
  }
  Step();
  EditorCell& cell = Cell(2, 3);
  EXPECT_EQ(cell.flag, GetParam().flag);
  EXPECT_EQ(MapAt(2, 3), GetParam().flag);
  // Counts the pieces and the non-zero flags separately. The totals must match after any series of
  // presses, which shows that replaced or cleared layers leave no piece behind.
  int pieces = 0;
  for (const auto* layer : {&cell.baseLayer, &cell.lastLayer, &cell.bottomLayer, &cell.middleLayer,
                            &cell.topLayer, &cell.firstLayer})
    pieces += static_cast<bool>(*layer);
  int layers = 0;
  for (int v : {cell.baseFlag, cell.lastFlag, cell.bottomFlag, cell.middleFlag, cell.topFlag,
                cell.firstFlag})
    layers += v != 0;
  EXPECT_EQ(pieces, layers);
}

// A press replaces what its own layer holds and leaves the other layers alone: 5 + 200 + 10000 +
// 1000000 + 30000000 = 31010205, while 4 followed by 5 leaves 5. Pressing the code a layer already
// has clears it. A negative code takes over the whole cell, so -1 on 203 leaves -1, and a second
// -1 leaves 0 rather than bringing 203 back.
INSTANTIATE_TEST_SUITE_P(
    Presses, EditorCellPaint,
    ::testing::Values(Painting{"Colour", {4}, 4}, Painting{"SameColourAgainClears", {4, 4}, 0},
                      Painting{"ColourOverColour", {4, 5}, 5},
                      Painting{"LayersAddUp", {5, 200, 10000, 1000000, 30000000}, 31010205},
                      Painting{"HoleOverIceAndColour", {200, 3, -1}, -1},
                      Painting{"HoleAgainClears", {200, 3, -1, -1}, 0},
                      Painting{"PortOverHole", {-1, -2}, -2},
                      // A layer on a hole replaces the hole instead of adding to its code.
                      Painting{"ColourOnHole", {-1, 5}, 5},
                      Painting{"BeyondEveryLayer", {3, 100000000}, 3},
                      Painting{"ZeroDoesNothing", {3, 0}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero stands for "no tool" in currElement, so a number tool whose input reads 0 must not mark the
// cell. All five tools press the same cell, and the flags are checked once at the end.
TEST_F(EditorCellTest, ANumberToolWithZeroLeavesPressesWithoutEffect) {
  Editor& e = *editor;
  const std::function<void()> tools[] = {
      [&] { e.BtnPathClicked(); }, [&] { e.BtnTransClicked(); }, [&] { e.BtnAreaClicked(); },
      [&] { e.BtnTransporterClicked(); }, [&] { e.BtnCatClicked(); }};
  for (const auto& select : tools) {
    // Every mark input is set, not just the one the tool reads, so no number left in another input
    // can give the tool a value.
    for (auto& input : editor->markInput) SetInput(input, "0");
    select();
    EXPECT_EQ(editor->currElement, 0);
    Press({1, 1});
  }
  // Text that is no number must end the same way as zero, but with a log line as well. The log is
  // cleared first so that the line found can only come from this click.
  SetInput(editor->markInput[Editor::kMarkPath], "x1");
  log.Clear();
  editor->BtnPathClicked();
  EXPECT_EQ(editor->currElement, 0);
  EXPECT_TRUE(log.Contains("flow path number input holds \"x1\""));
  Press({1, 1});
  EditorCell& cell = Cell(1, 1);
  // The new board made a path of every column, numbered from 1, so column 1 is on path 2. A tool
  // that wrongly took effect would change this number or one of the flags added up below.
  EXPECT_EQ(cell.pathFlag, 2) << "still on the size tool's path of its column";
  EXPECT_EQ(
      cell.transFlag + cell.areaStartFlag + cell.areaEndFlag + cell.transporterFlag + cell.catFlag,
      0);
  EXPECT_TRUE(editor->areaList.empty());
}

// Path 7 is dragged along the top row and so crosses the paths of columns 0, 1 and 2. The label is
// the path number and the cell's place in the path, counted from 0.
TEST_F(EditorCellTest, DraggingAFlowPathLabelsItsCellsInOrderAndAPressRemovesIt) {
  // A fresh board: every column is a path of its own.
  SetInput(editor->markInput[Editor::kMarkPath], "7");
  editor->BtnPathClicked();
  Drag({{2, 0}, {2, 1}, {2, 2}});
  EXPECT_EQ(Label(Cell(2, 0)), "7-0");
  EXPECT_EQ(Label(Cell(2, 1)), "7-1");
  EXPECT_EQ(Label(Cell(2, 2)), "7-2");
  // Letting the pointer go has to end the stroke; otherwise later movement could still add cells
  // to path 7.
  EXPECT_FALSE(editor->drawing);
  // A cell that joins a new path leaves its old one whole: column 0's path (number 1) is gone.
  EXPECT_EQ(Label(Cell(1, 0)), "");
  EXPECT_EQ(Cell(1, 0).pathFlag, 0);
  const auto& paths = editor->levelData.boardData[0].pathList;
  ASSERT_FALSE(paths.empty());
  // Path 7 has the highest number and is last in the list. Its cells are stored in the order they
  // were dragged, with the column as x: Cell(2, 1) is {1, 2}.
  EXPECT_EQ(paths.back().v, (std::vector<game::Pos>{{0, 2}, {1, 2}, {2, 2}}));

  // The press is on the middle cell, so the loop below also shows that the cells on both sides
  // lose their label, flag and marker.
  Press({2, 1});
  Step();
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(Label(Cell(2, col)), "");
    EXPECT_EQ(Cell(2, col).pathFlag, 0);
    EXPECT_FALSE(Cell(2, col).pathLayer);
  }
  for (const game::Path& p : editor->levelData.boardData[0].pathList)
    EXPECT_NE(p.v.front(), (game::Pos{0, 2})) << "path 7 is written back without its cells";
  EXPECT_FALSE(editor->pathList.Contains(7));
}

// An arrow's angle depends on the step from the cell pressed before it: left gives 180, up gives
// 90 and right gives 0. Rows count upwards, so going from row 1 to row 2 is a step up.
TEST_F(EditorCellTest, TransporterArrowsFollowTheStepFromTheLastCell) {
  SetInput(editor->markInput[Editor::kMarkTransporter], "2");
  editor->BtnTransporterClicked();
  Press({1, 2});  // start
  Press({1, 1});  // left of it
  Press({2, 1});  // above that
  Press({2, 2});  // right of that
  // The diagonal cell still joins the belt as its fifth entry; it just gets no turn, so its arrow
  // stays at 0.
  Press({1, 3});  // neither: a diagonal step
  const EditorCell& start = Cell(1, 2);
  ASSERT_TRUE(start.transporterLayer);
  ASSERT_TRUE(start.transporterLayer->img);
  // The first cell has its own picture at half size, which tells it apart from the arrows at full
  // size that follow.
  EXPECT_EQ(start.transporterLayer->img->transform().localScale().x, 0.5f);
  EXPECT_EQ(TurnOf(*start.transporterLayer), 0.0f);
  EXPECT_EQ(start.transporterLayer->gameObject().name(), "TransporterPathElement");
  EXPECT_EQ(TurnOf(*Cell(1, 1).transporterLayer), 180.0f);
  EXPECT_EQ(TurnOf(*Cell(2, 1).transporterLayer), 90.0f);
  EXPECT_EQ(TurnOf(*Cell(2, 2).transporterLayer), 0.0f);
  EXPECT_EQ(TurnOf(*Cell(1, 3).transporterLayer), 0.0f);
  EXPECT_EQ(Cell(1, 1).transporterLayer->img->transform().localScale().x, 1.0f);
  ASSERT_NE(start.transporterLayer->picture(), nullptr);
  EXPECT_EQ(start.transporterLayer->picture()->sprite()->name, "transporterStart");
  EXPECT_EQ(Cell(1, 1).transporterLayer->picture()->sprite()->name, "transporter");
  const auto& belts = editor->levelData.boardData[0].transporterPathList;
  ASSERT_TRUE(belts.has_value());
  // The belt has number 2 but is the only one with cells, so the list holds one record. A belt's
  // place in the list is therefore not its number.
  ASSERT_EQ(belts->size(), 1u);
  EXPECT_EQ(belts->front().v, (std::vector<game::Pos>{{2, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 1}}));
  EXPECT_EQ(editor->GetBoardTransporterPathNumber(2), 5);
}

// Covers the direction the belt test leaves out: from row 2 to row 1 is a step down, which is a
// turn of -90 and reads as 270.
TEST_F(EditorCellTest, CatPathStepsDownTurnTheArrowAQuarterBack) {
  SetInput(editor->markInput[Editor::kMarkCat], "1");
  editor->BtnCatClicked();
  Press({2, 0});
  Press({1, 0});
  EXPECT_EQ(TurnOf(*Cell(1, 0).catLayer), 270.0f);
  EXPECT_EQ(Cell(2, 0).catLayer->img->transform().localScale().x, 0.5f);
  EXPECT_EQ(editor->levelData.boardData[0].catPathList->front().v,
            (std::vector<game::Pos>{{0, 2}, {0, 1}}));
  // Pressing a cell of the path again takes the whole path away.
  Press({2, 0});
  Step();
  EXPECT_FALSE(Cell(1, 0).catLayer);
  // The list itself must still be there, as it is dereferenced here; it is just empty once its one
  // path has gone.
  EXPECT_TRUE(editor->levelData.boardData[0].catPathList->empty());
}

// An area needs two corners: the first press sets the start and a press on another cell sets the
// end. Pressing a corner again takes back that corner alone, so the other one can stay while this
// one is moved.
TEST_F(EditorCellTest, AnAreaCornerPressedTwiceComesAndGoesAndASecondCellBecomesTheEnd) {
  SetInput(editor->markInput[Editor::kMarkArea], "1");
  editor->BtnAreaClicked();
  Press({2, 0});
  EXPECT_EQ(Cell(2, 0).areaStartFlag, 1);
  EXPECT_TRUE(Cell(2, 0).areaStartLayer);
  Press({2, 0});
  Step();
  EXPECT_EQ(Cell(2, 0).areaStartFlag, 0);
  EXPECT_FALSE(Cell(2, 0).areaStartLayer);
  EXPECT_TRUE(editor->levelData.boardData[0].areaList.empty());

  Press({2, 0});
  Press({0, 3});
  EXPECT_EQ(Cell(0, 3).areaEndFlag, 1);
  // This is a reference into levelData, not a copy, so the checks after the later presses see the
  // list as it is then.
  const auto& areas = editor->levelData.boardData[0].areaList;
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].index, 1);
  EXPECT_EQ(areas[0].start, (game::Pos{0, 2}));
  EXPECT_EQ(areas[0].end, (game::Pos{3, 0}));

  // Moving the end: clear it, then press elsewhere.
  Press({0, 3});
  EXPECT_TRUE(editor->levelData.boardData[0].areaList.empty())
      << "an area without an end is not written";
  // The start at row 2, column 0 was never cleared, so this one press completes the area again
  // with its new end {3, 1}.
  Press({1, 3});
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].end, (game::Pos{3, 1}));
}

// Start and end are separate flags with separate markers, so a cell can hold one corner of each
// kind for two different areas: here the end of area 1 and the start of area 2.
TEST_F(EditorCellTest, OneCellCanEndOneAreaAndStartTheNextWithBothMarkers) {
  SetInput(editor->markInput[Editor::kMarkArea], "1");
  editor->BtnAreaClicked();
  Press({2, 0});
  Press({1, 3});
  SetInput(editor->markInput[Editor::kMarkArea], "2");
  editor->BtnAreaClicked();
  Press({1, 3});  // the end of area 1 only: it becomes the start of area 2
  Press({0, 3});
  Step();
  const EditorCell& shared = Cell(1, 3);
  EXPECT_EQ(shared.areaEndFlag, 1);
  EXPECT_EQ(shared.areaStartFlag, 2);
  EXPECT_TRUE(shared.areaEndLayer);
  EXPECT_TRUE(shared.areaStartLayer);
  const auto& areas = editor->levelData.boardData[0].areaList;
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].end, (game::Pos{3, 1}));
  EXPECT_EQ(areas[1].start, (game::Pos{3, 1}));
  EXPECT_EQ(areas[1].end, (game::Pos{3, 0}));
  // A cell that is a corner of two other areas takes no third.
  SetInput(editor->markInput[Editor::kMarkArea], "3");
  editor->BtnAreaClicked();
  // Both corner places of this cell are taken, so the press must change neither, and area 3 must
  // not be left with a start that no cell shows.
  Press({1, 3});
  EXPECT_EQ(shared.areaEndFlag, 1);
  EXPECT_EQ(shared.areaStartFlag, 2);
  EXPECT_FALSE(editor->AreaHasStart(3));
}

// A press on a cell that has a spawner removes it, even when the tool is for another spawner.
// Changing type 2 to type 5 therefore takes two presses: the first clears the cell and the second
// places the new one.
TEST_F(EditorCellTest, ASpawnerToolOnACellWithASpawnerTakesItAway) {
  ASSERT_GE(editor->createrInputList.size(), 5u);
  // The inputs count from 0 and the tools from 1, so input 1 belongs to tool 2 and input 4 to tool
  // 5. Different percentages show that each tool reads its own input.
  SetInput(editor->createrInputList[1], "30");
  SetInput(editor->createrInputList[4], "60");
  editor->BtnCreaterClicked(2);
  Press({2, 1});
  const auto& spawners = editor->levelData.boardData[0].createrList;
  ASSERT_EQ(spawners.size(), 1u);
  EXPECT_EQ(spawners[0].index, 2);
  EXPECT_EQ(spawners[0].probability, 30);
  EXPECT_EQ(spawners[0].p, (game::Pos{1, 2}));
  EXPECT_EQ(Cell(2, 1).createrFlag, 2);
  EXPECT_EQ(Cell(2, 1).createrLayer->gameObject().name(), "CreaterElement");

  editor->BtnCreaterClicked(5);
  Press({2, 1});
  Step();
  EXPECT_TRUE(spawners.empty());
  EXPECT_EQ(Cell(2, 1).createrFlag, 0);
  EXPECT_FALSE(Cell(2, 1).createrLayer);
  Press({2, 1});
  ASSERT_EQ(spawners.size(), 1u);
  EXPECT_EQ(spawners[0].index, 5);
  EXPECT_EQ(spawners[0].probability, 60);
}

// 101 is the first whole number above the range. With no tool chosen, the press at the end must
// leave the spawner list empty.
TEST_F(EditorCellTest, ASpawnerPercentOutsideZeroToHundredIsNoTool) {
  SetInput(editor->createrInputList[0], "101");
  log.Clear();
  editor->BtnCreaterClicked(1);
  EXPECT_EQ(editor->currElement, 0);
  EXPECT_TRUE(log.Contains("is not a percentage"));
  editor->BtnCreaterClicked(14);
  EXPECT_EQ(editor->currElement, 0);
  Press({0, 0});
  EXPECT_TRUE(editor->levelData.boardData[0].createrList.empty());
}

// Ties each dropdown choice to the code it paints. Choices count from 0, so ice choice 2 gives 300
// and door choice 3 gives 40000000. The treasure list runs the other way: choice 0 gives 52 and
// choice 1 gives 51.
TEST_F(EditorCellTest, ChoosersGiveTheirLayerCodes) {
  struct Choice {
    game::LayerChooser chooser;
    int choice;
    int code;
  };
  const Choice choices[] = {
      {game::LayerChooser::Ice, 2, 300},          {game::LayerChooser::Box, 4, 35},
      {game::LayerChooser::Button, 0, 71},        {game::LayerChooser::Treasure, 0, 52},
      {game::LayerChooser::Treasure, 1, 51},      {game::LayerChooser::NullTreasure, 0, 62},
      {game::LayerChooser::Cloud, 1, 43},         {game::LayerChooser::GreenBramble, 1, 11000},
      {game::LayerChooser::RedBramble, 0, 12000}, {game::LayerChooser::Honey, 4, 24000},
      {game::LayerChooser::Collect, 5, 1500000},  {game::LayerChooser::Door, 3, 40000000},
  };
  for (const Choice& c : choices) {
    ASSERT_TRUE(editor->Chooser(c.chooser));
    editor->Chooser(c.chooser)->SetValue(c.choice);
    // -99 is no code in the table, so a chooser that leaves currElement alone fails here instead
    // of passing on an older value.
    editor->currElement = -99;
    editor->ChooserClicked(c.chooser);
    EXPECT_EQ(editor->currType, Editor::kToolLayer);
    EXPECT_EQ(editor->currElement, c.code) << static_cast<int>(c.chooser) << " choice " << c.choice;
  }
}

}  // namespace
}  // namespace testing_support
