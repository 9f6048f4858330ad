// Building the level editor's screen and its cell and piece templates.
#include "tools/editor/EditorScreen.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelData.h"
#include "tools/editor/Editor.h"
#include "tools/editor/EditorCell.h"
#include "tools/editor/EditorElement.h"
#include "tools/editor/EditorElementGenerator.h"
#include "tools/panel/ToolPanel.h"
#include "core/types/ElementType.h"
#include "core/config/GeneralConfig.h"
#include "core/ui/UiRects.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

using namespace tool_look;

// Side of the cell template; the editor scales cells to its pitch.
constexpr float kCellTemplateSide = 128.0f;
// The piece template's own scale: a picture of kPictureSize then nearly fills a cell.
constexpr float kPieceTemplateScale = 150.0f;


constexpr engine::Color kBoardBackground{0.10f, 0.11f, 0.13f, 1.0f};
constexpr engine::Color kCellColour{0.86f, 0.84f, 0.78f, 1.0f};
constexpr engine::Color kPathLabel{0.05f, 0.15f, 0.55f, 1.0f};

// Where the columns of controls start, from the screen's left edge.
constexpr float kColumn1 = 920.0f;
// Columns are 290 apart and their widest rows end before the next begins: column 1 controls reach
// x + 278, and six palette buttons reach x + 279.
constexpr float kColumn2 = 1210.0f;
constexpr float kColumn3 = 1500.0f;

// The position is the target slot, since Build appends one input for each name in this order. A
// list shorter than kTargetSlotCount would still compile but leave null pointers, which the label
// code would turn into strings.
constexpr std::array<const char*, LevelData::kTargetSlotCount> kTargetNames = {
    "colour 1", "colour 2", "colour 3",  "colour 4", "colour 5", "colour 6", "colour 7",
    "vase",     "grass",    "butterfly", "jewel",    "cloud",    "pearl",    "cat"};
// Position k names spawner kind k + 1, so "rocket" at index 2 is kind 3. The order has to match
// kCreaterPicturePaths in the piece factory.
constexpr std::array<const char*, Editor::kCreaterRowCount> kCreaterNames = {
    "jewel",        "fly bomb",       "rocket",       "area bomb",  "colour bomb",
    "shell",        "fly / shell",    "fly / rocket", "fly / area", "colour / shell",
    "fly/rkt/area", "shell/rkt/area", "treasure"};
// The palette of codes painted as they are; layered obstacles come from the choosers.
constexpr std::array<int32_t, 24> kPaletteCodes = {-3, -2, -1, 1,  2,  3,  4,  5,  6,  7,  10, 11,
                                                   12, 13, 14, 21, 22, 23, 24, 25, 41, 81, 99, 600};

struct ChooserRow {
  LayerChooser chooser;
  const char* label;
};
// The order here only sets the order on screen, because each dropdown is stored in the editor
// under its LayerChooser value. A chooser left out gets neither a button nor a dropdown from
// Build.
constexpr std::array<ChooserRow, 11> kChooserRows = {{
    {LayerChooser::Ice, "Ice"},
    {LayerChooser::Box, "Box"},
    {LayerChooser::Cloud, "Cloud"},
    {LayerChooser::GreenBramble, "Green bramble"},
    {LayerChooser::RedBramble, "Red bramble"},
    {LayerChooser::Honey, "Honey"},
    {LayerChooser::Collect, "Vase"},
    {LayerChooser::Door, "Door"},
    {LayerChooser::Button, "Button"},
    {LayerChooser::Treasure, "Treasure"},
    {LayerChooser::NullTreasure, "Empty treasure"},
}};

using Panel = ToolPanel;

// Makes one option for each code, in the order ChooserCodes gives, so option n stands for code n
// of that list. A code without a name shows its number; skipping it would shift the later options
// away from their codes.
std::vector<std::string> OptionNames(LayerChooser chooser) {
  std::vector<std::string> names;
  for (int32_t code : Editor::ChooserCodes(chooser)) {
    const char* name = ElementTypeName(code);
    names.emplace_back(name != nullptr ? name : std::to_string(code));
  }
  return names;
}

// The root's scale turns piece units into cell units: 0.8 * 150 = 120, a little under the 128 side
// of a cell. The picture child has the same 0.8 size and inherits that scale, so it must not be
// scaled again here.
engine::GameObject& BuildElementTemplate(engine::Transform& parent) {
  engine::RectTransform& root = MakeRect("EditorElement", parent);
  root.SetSizeDelta({EditorElement::kPictureSize, EditorElement::kPictureSize});
  root.SetLocalScale({kPieceTemplateScale, kPieceTemplateScale, 1.0f});
  auto& element = root.gameObject().AddComponent<EditorElement>();
  engine::RectTransform& img = MakeRect("Img", root);
  img.SetSizeDelta({EditorElement::kPictureSize, EditorElement::kPictureSize});
  // The picture takes no pointer hits, so a piece lying on a cell leaves presses and drags to the
  // cell's own image below it.
  img.gameObject().AddComponent<engine::Image>().SetRaycastTarget(false);
  // Enabled once the piece sits on a cell, with its layer's order.
  img.gameObject().AddComponent<engine::Canvas>().SetEnabled(false);
  element.img = &img.gameObject();
  return root.gameObject();
}

// The root image keeps its raycast setting, unlike the piece's picture, because the cell is what
// receives the pointer. The path label gets its own canvas: pieces sort through canvases too, so
// hierarchy order alone would not settle which is drawn on top.
engine::GameObject& BuildCellTemplate(engine::Transform& parent) {
  engine::RectTransform& root = MakeRect("EditorCell", parent);
  root.SetSizeDelta({kCellTemplateSide, kCellTemplateSide});
  root.gameObject().AddComponent<engine::Image>().SetColor(kCellColour);
  auto& cell = root.gameObject().AddComponent<EditorCell>();
  engine::RectTransform& label = MakeRect("PathText", root);
  Stretch(label, 6.0f, 6.0f);
  auto& canvas = label.gameObject().AddComponent<engine::Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(EditorCell::kLabelOrder);
  cell.pathText = &Panel::MakeText(label, "", kPathLabel, 40, engine::TextAnchor::LowerRight);
  return root.gameObject();
}

}  // namespace

// Files each builder under the path that its users instantiate by;
// EditorElementGenerator::ElementPrefab starts out with the same constant. It has to run before
// the first piece or cell is made.
void EditorScreen::RegisterTemplates() {
  engine::Prefabs::Register(std::string(EditorElementGenerator::kElementPrefabPath),
                            BuildElementTemplate);
  engine::Prefabs::Register(std::string(Editor::kCellPrefabPath), BuildCellTemplate);
}

// Build runs when the scene's builder is called, not at registration, and the editor it returns is
// dropped because the scene's objects hold it.
void EditorScreen::RegisterScene() {
  engine::SceneManager::RegisterScene(std::string(kSceneName), [](engine::Scene&) { Build(); });
}

// Registers the templates first, then puts the piece factory on the host ahead of the editor that
// uses it. The controls follow, column by column, and each one the editor must read is handed to
// it as it is made. The order of the push_back calls matters, because the editor's input lists are
// addressed by index.
Editor& EditorScreen::Build() {
  RegisterTemplates();

  engine::GameObject& host = engine::GameObject::Create("Editor");
  host.AddComponent<EditorElementGenerator>();
  Editor& editor = host.AddComponent<Editor>();
  const engine::Handle<Editor> ed(editor);
  // Every control reaches the editor through this, so a destroyed editor is never called.
  auto with = [ed](auto action) {
    // The callback holds its own copies of the handle and the action, since it is called long
    // after Build's locals are gone.
    return [ed, action] {
      if (Editor* e = ed.get()) action(*e);
    };
  };

  engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  auto& canvasGo = engine::GameObject::Create<engine::RectTransform>("EditorCanvas");
  canvasGo.AddComponent<engine::Canvas>();
  canvasGo.AddComponent<engine::GraphicRaycaster>();
  auto& canvasRect = static_cast<engine::RectTransform&>(canvasGo.transform());
  // Added before the other children of the canvas so that it is drawn behind them. Its raycast is
  // switched off so it does not count as a hit.
  engine::RectTransform& back = MakeRect("Background", canvasRect);
  Stretch(back);
  back.gameObject().AddComponent<engine::Image>().SetColor(kBackground);
  back.gameObject().GetComponent<engine::Image>()->SetRaycastTarget(false);

  Panel panel(canvasRect);
  // The area is 910 wide, 10 short of the first column, and as high as the screen.
  engine::RectTransform& boardArea =
      panel.Place("BoardArea", 0, 0, kColumn1 - 10.0f, static_cast<float>(kScreenHeight));
  boardArea.gameObject().AddComponent<engine::Image>().SetColor(kBoardBackground);
  boardArea.gameObject().GetComponent<engine::Image>()->SetRaycastTarget(false);
  engine::RectTransform& boardRoot =
      panel.Place("BoardRoot", (kColumn1 - 10.0f) / 2, static_cast<float>(kScreenHeight) / 2, 0, 0);
  // The root is a point without size at the middle of the board area, (455, -500). The y is
  // negative because anchored positions grow upwards while the layout counts down from the top.
  boardRoot.SetPivot({0.5f, 0.5f});
  boardRoot.SetAnchoredPosition({(kColumn1 - 10.0f) / 2, -static_cast<float>(kScreenHeight) / 2});
  editor.boardRoot = &boardRoot;

  // Column 1: level, boards and the numbered tools.
  float x = kColumn1;
  // x and y form a layout cursor shared by the code below: y grows downwards by one step per row
  // and returns to 10 at the top of each column.
  float y = 10.0f;
  panel.Label("Level", x, y, 60);
  editor.levelInput = &panel.Input("LevelInput", "1", x + 60, y, 70);
  panel.Button("Load", x + 136, y, 68, with([](Editor& e) { e.BtnLoadClicked(); }));
  panel.Button("Save", x + 210, y, 68, with([](Editor& e) { e.BtnSaveClicked(); }));
  y += kRowStep;
  panel.Label("Moves", x, y, 60);
  editor.moveInput = &panel.Input("MoveInput", "0", x + 60, y, 70);
  editor.hardDrop = &panel.Chooser("HardDrop", {"Easy", "Normal", "Hard"}, x + 136, y, 142);
  // This event passes the chosen index, which the callbacks made by with cannot take, so the check
  // for a living editor is repeated here. Index 0 is Easy, 1 Normal and 2 Hard.
  editor.hardDrop->onValueChanged.AddListener([ed](int i) {
    if (Editor* e = ed.get()) e->BtnHardClicked(i);
  });
  y += kRowStep;
  panel.Label("Pages", x, y, 60);
  editor.pageInput = &panel.Input("PageInput", "1", x + 60, y, 70);
  panel.Button("Set pages", x + 136, y, 142, with([](Editor& e) { e.BtnPageSetClicked(); }));
  y += kRowStep;
  panel.Label("W", x, y, 20);
  editor.widthInput = &panel.Input("WidthInput", "9", x + 20, y, 50);
  panel.Label("H", x + 76, y, 20);
  editor.heightInput = &panel.Input("HeightInput", "9", x + 96, y, 50);
  panel.Button("Set size", x + 152, y, 126, with([](Editor& e) { e.BtnSizeSetClicked(); }));
  y += kRowStep;
  panel.Button("<", x, y, 60, with([](Editor& e) { e.BtnPreviousClicked(); }));
  panel.Label("Board", x + 70, y, 50);
  // The label is kept by the editor because its text has to follow the board shown.
  editor.pageIndex = &panel.Label("1", x + 124, y, 60);
  panel.Button(">", x + 218, y, 60, with([](Editor& e) { e.BtnNextClicked(); }));
  y += kRowStep;
  panel.Button("Re-save levels 1-160", x, y, 278, with([](Editor& e) { e.AddLevel(); }));
  y += kRowStep + 12;

  panel.Header("Paths and areas", x, y);
  y += kRowStep;
  struct MarkRow {
    const char* label;
    void (Editor::*select)();
  };
  // The order must agree with Editor::kMarkPath, kMarkTrans and the other entry constants. The
  // loop appends one input per row to markInput, and the command-line steps find a tool's input
  // there by its constant.
  const std::array<MarkRow, Editor::kMarkCount> marks = {{
      {"Flow path", &Editor::BtnPathClicked},
      {"Trans list", &Editor::BtnTransClicked},
      {"Area", &Editor::BtnAreaClicked},
      {"Transporter", &Editor::BtnTransporterClicked},
      {"Cat path", &Editor::BtnCatClicked},
  }};
  for (const MarkRow& mark : marks) {
    // The member pointer is copied into the callback; a reference to mark would dangle once the
    // local array is gone.
    panel.Button(mark.label, x, y, 190, with([select = mark.select](Editor& e) { (e.*select)(); }),
                 kToolBack);
    editor.markInput.push_back(
        &panel.Input(std::string("Mark ") + mark.label, "1", x + 196, y, 82));
    y += kRowStep;
  }
  y += 12;

  panel.Header("Spawners (kind, percent)", x, y);
  y += kRowStep;
  for (std::size_t k = 0; k < Editor::kCreaterRowCount; ++k) {
    const auto kind = static_cast<int32_t>(k) + 1;
    panel.Button(std::to_string(kind) + " " + kCreaterNames[k], x, y, 190,
                 with([kind](Editor& e) { e.BtnCreaterClicked(kind); }), kToolBack);
    // Inputs are appended in kind order, so the percent of kind 5 is at index 4.
    editor.createrInputList.push_back(
        &panel.Input("Creater " + std::to_string(kind), "0", x + 196, y, 82));
    y += kRowStep - 4;
  }

  // Column 2: layer tools and the palette.
  x = kColumn2;
  y = 10.0f;
  panel.Header("Layers", x, y);
  y += kRowStep;
  for (const ChooserRow& row : kChooserRows) {
    const LayerChooser chooser = row.chooser;
    panel.Button(row.label, x, y, 130, with([chooser](Editor& e) { e.ChooserClicked(chooser); }),
                 kToolBack);
    // Chooser returns a reference to the editor's own handle for that chooser, so assigning to it
    // is what connects the dropdown.
    editor.Chooser(chooser) =
        &panel.Chooser(std::string(row.label) + " choice", OptionNames(chooser), x + 136, y, 142);
    y += kRowStep;
  }
  y += 12;
  panel.Header("Pieces", x, y);
  y += kRowStep;
  constexpr int kPerRow = 6;
  constexpr float kCellButton = 44.0f;
  for (std::size_t i = 0; i < kPaletteCodes.size(); ++i) {
    const int32_t code = kPaletteCodes[i];
    // The buttons sit 47 apart, six to a row. Index 8 (code 6) gives column 2 and row 1, so it
    // lands at x + 94, y + 47.
    const float bx = x + static_cast<float>(i % kPerRow) * (kCellButton + 3);
    const float by = y + static_cast<float>(i / kPerRow) * (kCellButton + 3);
    engine::RectTransform& rect =
        panel.Place("Palette " + std::to_string(code), bx, by, kCellButton, kCellButton);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    const auto picture = GeneralConfig::ElementPictures.find(code);
    // A code may be absent from the table or be listed with an empty picture. Both cases get a
    // plain fill, and the number drawn in the corner still tells the code.
    if (picture != GeneralConfig::ElementPictures.end() && picture->second) {
      image.SetSprite(picture->second);
    } else {
      image.SetColor(kInputBack);
    }
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    button.onClick.AddListener(with([code](Editor& e) { e.ElementClicked(code); }));
    engine::RectTransform& textRect = MakeRect("Code", rect);
    Stretch(textRect, 1.0f, 1.0f);
    Panel::MakeText(textRect, std::to_string(code), kInputText, 12, engine::TextAnchor::LowerRight);
  }

  // Column 3: the level's numbers.
  x = kColumn3;
  y = 10.0f;
  panel.Header("Targets", x, y);
  y += kRowStep;
  for (std::size_t i = 0; i < kTargetNames.size(); ++i) {
    // Integer division gives the column and the remainder the row, seven to a column. Index 9
    // (butterfly) falls in column 1, row 2, at x + 145.
    const float cx = x + static_cast<float>(i / 7) * 145;
    const float cy = y + static_cast<float>(i % 7) * (kRowStep - 4);
    panel.Label(kTargetNames[i], cx, cy, 80);
    editor.targetInputList.push_back(
        &panel.Input(std::string("Target ") + kTargetNames[i], "0", cx + 80, cy, 58));
  }
  // Moves past seven rows whatever the number of slots, since the second column lies beside the
  // first. Two columns hold 14 targets; a fifteenth would start a third one beyond the screen's
  // edge.
  y += 7 * (kRowStep - 4) + 12;
  // Draws a header, then the colour numbers with their inputs below, and leaves y under the block
  // for the next call. It captures by reference, which is fine only because it is used inside
  // Build. Colour c + 1 ends up at index c of rows.
  auto colourRow = [&](const std::string& header, const std::string& name,
                       std::vector<engine::Handle<engine::InputField>>& rows) {
    panel.Header(header, x, y);
    y += kRowStep;
    for (std::size_t c = 0; c < LevelData::kColourCount; ++c) {
      const float cx = x + static_cast<float>(c) * 41;
      panel.Label(std::to_string(c + 1), cx + 14, y, 20);
      rows.push_back(&panel.Input(name + " " + std::to_string(c + 1), "0", cx, y + kRow, 38));
    }
    y += 2 * kRowStep + 12;
  };
  colourRow("Colour weights", "Probability", editor.probabilityInputList);
  colourRow("Skill charge", "Skill", editor.skillProbabilityInputList);
  return editor;
}

}  // namespace game
