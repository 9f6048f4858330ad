// The level editor: level, board and tool operations and the registries the cells report to.
#include "tools/editor/Editor.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "board/BoardData.h"
#include "board/LevelJsonReader.h"
#include "board/LevelLoader.h"
#include "board/LevelValidator.h"
#include "tools/editor/EditorCell.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/config/GeneralConfig.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/CommandLine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// The UTF-8 byte order mark. ReadLevelText drops it when a text starts with it, so the parser is
// handed the JSON alone.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A sanity bound on the page count, well above any level's.
constexpr int kMaxPages = LevelValidator::kMaxBoards;

// In this table and those below, the position of a code is the choice number in the matching
// dropdown: ChooserClicked uses the dropdown's value as the index, so choice 1 here gives 200.
// Reordering a table without its dropdown would make the tool place other codes.
constexpr std::array<int32_t, 3> kIceCodes = {100, 200, 300};
constexpr std::array<int32_t, 5> kBoxCodes = {31, 32, 33, 34, 35};
constexpr std::array<int32_t, 2> kCloudCodes = {42, 43};
constexpr std::array<int32_t, 2> kGreenBrambleCodes = {10000, 11000};
constexpr std::array<int32_t, 2> kRedBrambleCodes = {12000, 13000};
constexpr std::array<int32_t, 5> kHoneyCodes = {20000, 21000, 22000, 23000, 24000};
constexpr std::array<int32_t, 6> kCollectCodes = {1000000, 1100000, 1200000,
                                                  1300000, 1400000, 1500000};
constexpr std::array<int32_t, 4> kDoorCodes = {10000000, 20000000, 30000000, 40000000};
constexpr std::array<int32_t, 4> kButtonCodes = {71, 72, 73, 74};
// The larger code comes first here and in the next table, so choice 0 gives 52 and choice 1 gives
// 51. Sorting them would swap the choices.
constexpr std::array<int32_t, 2> kTreasureCodes = {52, 51};
constexpr std::array<int32_t, 2> kNullTreasureCodes = {62, 61};

void LogFault(const std::string& text) { DebugUtils::LogError(DebugType::Other, text); }

// A 32-bit decimal integer in a text, spaces around it allowed.
std::optional<int32_t> ParseInt32(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  const std::optional<int64_t> value = engine::CommandLine::ParseInteger(text);
  // The 64-bit value is checked before it is narrowed, so 3000000000 is refused rather than
  // wrapped to a negative number.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*value);
}

// The number in an input; nothing (logged with the input's name) when there is none.
std::optional<int32_t> ReadNumber(const engine::Handle<engine::InputField>& input,
                                  std::string_view name) {
  // A missing input and an unreadable one give the same empty result but different log lines, so
  // callers need not log again.
  if (!input) {
    LogFault("Editor: the " + std::string(name) + " input is missing");
    return std::nullopt;
  }
  const std::optional<int32_t> value = ParseInt32(input->text());
  if (!value)
    LogFault("Editor: the " + std::string(name) + " input holds \"" + input->text() +
             "\", not a whole number");
  return value;
}

// A missing input is skipped without a log line, unlike in ReadNumber: showing a value is
// optional, reading one is not.
void SetInputText(const engine::Handle<engine::InputField>& input, int32_t value) {
  if (input) input->SetText(std::to_string(value));
}

// All or nothing: the first row without a number ends the read, and the log names it counting from
// 1. With no rows at all the result is an empty list, which is still a success.
std::optional<std::vector<int32_t>> ReadRows(
    const std::vector<engine::Handle<engine::InputField>>& rows, std::string_view name) {
  std::vector<int32_t> values;
  values.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto value = ReadNumber(rows[i], std::string(name) + " row " + std::to_string(i + 1));
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// Rows a list does not reach are set to 0, so one level's numbers never carry into another.
void FillRows(const std::vector<engine::Handle<engine::InputField>>& rows,
              const std::vector<int32_t>& values) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    SetInputText(rows[i], i < values.size() ? values[i] : 0);
}

// Checked before a width and a height are multiplied, so that a negative side or a huge product
// never becomes a map size.
bool ValidSide(int32_t side) { return side >= 1 && side <= LevelValidator::kMaxBoardSide; }

// What the editor needs of a level to show it: boards of a sound size whose every position lies
// inside the grid. Everything else (a level still being made) is left to the game's checks.
std::string CheckShowable(const LevelData& level) {
  // The result is a phrase that completes "cannot be loaded: ", and an empty string means the
  // level can be shown. The checks stop at the first fault found.
  if (level.boardData.empty()) return "it has no board";
  for (std::size_t b = 0; b < level.boardData.size(); ++b) {
    const BoardData& board = level.boardData[b];
    const std::string at = "board " + std::to_string(b + 1);
    if (!ValidSide(board.width) || !ValidSide(board.height))
      return at + " is " + std::to_string(board.width) + " x " + std::to_string(board.height) +
             "; each side must be 1 to " + std::to_string(LevelValidator::kMaxBoardSide);
    // BuildGrid indexes the map as col + row * width with no check of its own, so the count must
    // match exactly: a 9 x 10 board needs 90 entries.
    if (board.map.size() !=
        static_cast<std::size_t>(board.width) * static_cast<std::size_t>(board.height))
      return at + " has " + std::to_string(board.map.size()) + " map entries for its " +
             std::to_string(board.width) + " x " + std::to_string(board.height) + " cells";
    // Every position is gathered with a name for its kind, so that one loop can test them all
    // against the grid. The pointers lead into the level, which stays unchanged while they are in
    // use.
    std::vector<std::pair<const Pos*, std::string>> positions;
    auto paths = [&](const std::vector<Path>& list, const std::string& name) {
      for (const Path& p : list)
        for (const Pos& pos : p.v) positions.emplace_back(&pos, name);
    };
    for (const Area& a : board.areaList) {
      positions.emplace_back(&a.start, "an area");
      positions.emplace_back(&a.end, "an area");
    }
    paths(board.pathList, "a flow path");
    if (board.transporterPathList) paths(*board.transporterPathList, "a transporter path");
    if (board.catPathList) paths(*board.catPathList, "a cat path");
    for (const Trans& t : board.transList)
      for (const Pos& pos : t.v) positions.emplace_back(&pos, "a trans list");
    for (const Creater& c : board.createrList) positions.emplace_back(&c.p, "a spawner");
    for (const auto& [pos, what] : positions)
      if (!board.Contains(*pos))
        return at + ": " + what + " reaches (x " + std::to_string(pos->x) + ", y " +
               std::to_string(pos->y) + "), outside the grid";
  }
  return {};
}

// Reads a level text into the records; the fault when it cannot be shown.
std::optional<LevelData> ReadLevelText(std::string_view text, std::string& fault) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  nlohmann::json root;
  // Only the parse itself can throw here for malformed text. Faults in the content are gathered by
  // the reader and asked for afterwards.
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    fault = std::string("not valid JSON (") + e.what() + ")";
    return std::nullopt;
  }
  LevelJsonReader reader;
  LevelData level = LevelData::Read(root, reader, "");
  if (reader.Failed()) {
    fault = reader.Fault();
    return std::nullopt;
  }
  // Runs only once the records have been read without fault, since it relies on their sizes and
  // positions.
  if (std::string showable = CheckShowable(level); !showable.empty()) {
    fault = std::move(showable);
    return std::nullopt;
  }
  return level;
}

// Width and height from their inputs, each 1 to the largest side a level may have.
bool ReadBoardSize(const engine::Handle<engine::InputField>& widthInput,
                   const engine::Handle<engine::InputField>& heightInput) {
  // Both inputs are read before either is judged, so two bad inputs are both logged in one go. The
  // numbers are not handed back: CreateOneEmptyBoard reads the same inputs again.
  const auto width = ReadNumber(widthInput, "width");
  const auto height = ReadNumber(heightInput, "height");
  if (!width || !height) return false;
  if (!ValidSide(*width) || !ValidSide(*height)) {
    LogFault("Editor: a board of " + std::to_string(*width) + " x " + std::to_string(*height) +
             " cannot be made; each side must be 1 to " +
             std::to_string(LevelValidator::kMaxBoardSide));
    return false;
  }
  return true;
}

// Turns the working lists into board records. The list numbers are dropped and only the order is
// kept: RefreshBoard numbers records by position from 1, so lists 1 and 3 come back as 1 and 2
// when the board is shown again.
template <class Record>
std::vector<Record> RecordsOf(const EditorOrderedMap<int32_t, std::vector<Pos>>& lists) {
  std::vector<Record> records;
  records.reserve(lists.size());
  for (const auto& [number, cells] : lists) {
    Record record;
    record.v = cells;
    records.push_back(std::move(record));
  }
  return records;
}

// Uses Find so that asking for the length of an unknown number gives 0 without entering an empty
// list under it.
int LengthOf(const EditorOrderedMap<int32_t, std::vector<Pos>>& lists, int32_t number) {
  const std::vector<Pos>* list = lists.Find(number);
  return list == nullptr ? 0 : static_cast<int>(list->size());
}

// The step from a list's last cell to (col, row); a list's first cell is Mix.
Direction StepDirection(EditorOrderedMap<int32_t, std::vector<Pos>>& lists, int32_t col,
                        int32_t row, int32_t number) {
  // Asking for a direction enters an empty list under a new number, so this call changes the map.
  // That is why the map is not const here.
  std::vector<Pos>& list = lists.GetOrAdd(number);
  if (list.empty()) return Direction::Mix;
  const Pos last = list.back();
  // Rows grow upwards, so a larger row is Up. Only the line matters, not the distance: from (2,
  // 3), both (3, 3) and (5, 3) are Right. Anything off the straight lines, and the same cell
  // again, ends as RightDown.
  if (row == last.y && col > last.x) return Direction::Right;
  if (row == last.y && col < last.x) return Direction::Left;
  if (col == last.x && row > last.y) return Direction::Up;
  if (col == last.x && row < last.y) return Direction::Down;
  return Direction::RightDown;
}

}  // namespace

void Editor::Awake() {
  _instance = this;
  // The pieces draw from the element picture table built here.
  GeneralConfig::Load();
}

// --- tools ---

void Editor::ElementClicked(int32_t code) {
  // Choosing a tool only sets currType and currElement, and for spawners currExtra. The board is
  // not touched until a cell reports a change.
  currType = kToolLayer;
  currElement = code;
}

// The spans view constants that live as long as the program, so a caller may keep one. A value
// outside the enumeration gives an empty span.
std::span<const int32_t> Editor::ChooserCodes(LayerChooser chooser) {
  switch (chooser) {
    case LayerChooser::Ice: return kIceCodes;
    case LayerChooser::Box: return kBoxCodes;
    case LayerChooser::Cloud: return kCloudCodes;
    case LayerChooser::GreenBramble: return kGreenBrambleCodes;
    case LayerChooser::RedBramble: return kRedBrambleCodes;
    case LayerChooser::Honey: return kHoneyCodes;
    case LayerChooser::Collect: return kCollectCodes;
    case LayerChooser::Door: return kDoorCodes;
    case LayerChooser::Button: return kButtonCodes;
    case LayerChooser::Treasure: return kTreasureCodes;
    case LayerChooser::NullTreasure: return kNullTreasureCodes;
  }
  return {};
}

// A reference has to be returned even for a value outside the enumeration, hence the fallback at
// the end. ChooserCodes gives no codes for such a value, so ChooserClicked still ends with 0.
engine::Handle<engine::Dropdown>& Editor::Chooser(LayerChooser chooser) {
  switch (chooser) {
    case LayerChooser::Ice: return IceDrop;
    case LayerChooser::Box: return BoxDrop;
    case LayerChooser::Cloud: return CloudDrop;
    case LayerChooser::GreenBramble: return GreenBrambleDrop;
    case LayerChooser::RedBramble: return RedBrambleDrop;
    case LayerChooser::Honey: return HoneyDrop;
    case LayerChooser::Collect: return CollectDrop;
    case LayerChooser::Door: return DoorDrop;
    case LayerChooser::Button: return ButtonDrop;
    case LayerChooser::Treasure: return TreasureDrop;
    case LayerChooser::NullTreasure: return NullTreasureDrop;
  }
  return IceDrop;
}

void Editor::ChooserClicked(LayerChooser chooser) {
  currType = kToolLayer;
  const std::span<const int32_t> codes = ChooserCodes(chooser);
  const engine::Handle<engine::Dropdown>& drop = Chooser(chooser);
  // A missing dropdown counts as choice -1. That, or a choice past the end of the table, selects
  // 0, the code that blank boards are filled with. For the door chooser, choice 2 gives 30000000
  // and choice 4 gives 0.
  const int choice = drop ? drop->value() : -1;
  currElement = choice >= 0 && static_cast<std::size_t>(choice) < codes.size()
                    ? codes[static_cast<std::size_t>(choice)]
                    : 0;
}

// Returns 0 both for a missing input and for one without a number, after logging which. The tool
// that asked stays selected with element 0.
int32_t Editor::MarkNumber(std::size_t entry, std::string_view tool) const {
  if (entry >= markInput.size()) {
    LogFault("Editor: no number input for the " + std::string(tool) + " tool");
    return 0;
  }
  return ReadNumber(markInput[entry], std::string(tool) + " number").value_or(0);
}

// The number is copied at the click, here and in the other numbered tools below. Editing the input
// afterwards does not by itself change currElement.
void Editor::BtnPathClicked() {
  currType = kToolPath;
  currElement = MarkNumber(kMarkPath, "flow path");
}

void Editor::BtnTransClicked() {
  currType = kToolTrans;
  currElement = MarkNumber(kMarkTrans, "trans list");
}

void Editor::BtnAreaClicked() {
  currType = kToolArea;
  currElement = MarkNumber(kMarkArea, "area");
}

void Editor::BtnTransporterClicked() {
  currType = kToolTransporter;
  currElement = MarkNumber(kMarkTransporter, "transporter path");
}

void Editor::BtnCatClicked() {
  currType = kToolCat;
  currElement = MarkNumber(kMarkCat, "cat path");
}

void Editor::BtnCreaterClicked(int32_t kind) {
  currType = kToolCreater;
  // Cleared before the checks, so a refused click leaves kind 0 and probability 0 instead of the
  // values of the previous tool.
  currElement = 0;
  currExtra = 0;
  if (kind < Creater::kFirstKind || kind > Creater::kLastKind ||
      static_cast<std::size_t>(kind) > createrInputList.size()) {
    LogFault("Editor: " + std::to_string(kind) + " is no spawner kind");
    return;
  }
  // Kinds count from 1 and the inputs from 0, so kind 3 reads the third input at index 2. The
  // range check above keeps this index inside the list.
  const auto probability = ReadNumber(createrInputList[static_cast<std::size_t>(kind - 1)],
                                      "spawner " + std::to_string(kind) + " probability");
  if (!probability) return;
  // Both ends are allowed, so 0 and 100 are valid probabilities.
  if (*probability < 0 || *probability > 100) {
    LogFault("Editor: the spawner " + std::to_string(kind) + " probability " +
             std::to_string(*probability) + " is not a percentage");
    return;
  }
  currElement = kind;
  currExtra = *probability;
}

// Changes the level at once. When the hardDrop dropdown is present, SaveToFile replaces this with
// the dropdown's value.
void Editor::BtnHardClicked(int32_t index) { levelData.hard = index; }

// --- level and boards ---

bool Editor::BtnLoadClicked() {
  const std::optional<int32_t> n = ReadNumber(levelInput, "level");
  if (!n) return false;
  const std::string resource = LevelLoader::ResourcePath(*n);
  if (!engine::Resources::Exists(resource)) {
    DebugUtils::LogError(DebugType::IO, "Editor: there is no level resource \"" + resource + "\"");
    return false;
  }
  const std::optional<std::string> text = engine::Resources::LoadText(resource);
  if (!text) return false;
  DebugUtils::Log(DebugType::Other, resource);
  DebugUtils::Log(DebugType::Other, *text);
  std::string fault;
  // The text is read into a separate record first, so a level that cannot be shown leaves the
  // current one and its grid as they were.
  std::optional<LevelData> read = ReadLevelText(*text, fault);
  if (!read) {
    DebugUtils::LogError(DebugType::IO,
                         "Editor: level \"" + resource + "\" cannot be loaded: " + fault);
    return false;
  }
  // The number is the save's business: it keeps what the editor had.
  const int32_t keptLevel = levelData.level;
  levelData = std::move(*read);
  levelData.level = keptLevel;
  DebugUtils::Log(DebugType::Other, levelData.ToJson().dump());

  // The order matters: the inputs are filled from the new level, page 1 becomes the shown page,
  // and the old working lists are emptied before RefreshBoard replays the new board into them.
  // Without the emptying, new cells would be appended to the old lists.
  RefreshLevelInfo();
  RefreshBoardInfo(0);
  ReSetBoardData();
  RefreshBoard(0);
  return true;
}

void Editor::RefreshLevelInfo() {
  SetInputText(pageInput, static_cast<int32_t>(levelData.boardData.size()));
  SetInputText(moveInput, levelData.move);
  // Set without notifying, so showing a level does not run the dropdown's change listeners as if
  // the user had picked a value.
  if (hardDrop) hardDrop->SetValueWithoutNotify(levelData.hard);
  FillRows(probabilityInputList, levelData.probabilityList);
  FillRows(skillProbabilityInputList, levelData.skillProbabilityList);
  FillRows(targetInputList, levelData.targetList);
}

void Editor::RefreshBoardInfo(int index) {
  // Indexes count from 0 and pages from 1. The page changes even when there is no such board; in
  // that case the size inputs keep what they held.
  ShowPage(index + 1);
  if (index < 0 || static_cast<std::size_t>(index) >= levelData.boardData.size()) return;
  const BoardData& data = levelData.boardData[static_cast<std::size_t>(index)];
  SetInputText(widthInput, data.width);
  SetInputText(heightInput, data.height);
}

// The page is kept as a number, and the text is only its display, so the editor works the same
// without a pageIndex label. ShownBoard and everything built on it follow this number.
void Editor::ShowPage(int page) {
  shownPage_ = page;
  if (pageIndex) pageIndex->SetText(std::to_string(page));
}

// Empties the working state only: the boards in levelData keep their contents. Until BuildGrid
// fills the grid again, CellAt finds no cell.
void Editor::ReSetBoardData() {
  board.clear();
  cellList.clear();
  pathList.Clear();
  transList.Clear();
  transporterPathList.Clear();
  catPathList.Clear();
  areaList.Clear();
  createrList.Clear();
}

// The pointer leads into levelData.boardData and must not be kept across a load or a new page
// count, which replace that list. Before a page is shown or when it has no board, the result is
// null.
BoardData* Editor::ShownBoard() {
  const int index = shownPage_ - 1;
  if (index < 0 || static_cast<std::size_t>(index) >= levelData.boardData.size()) return nullptr;
  return &levelData.boardData[static_cast<std::size_t>(index)];
}

// The row comes first, so a position is looked up as (y, x). The result is null outside the grid
// and where no cell was made, and callers must expect both.
EditorCell* Editor::CellAt(int row, int col) const {
  if (row < 0 || static_cast<std::size_t>(row) >= board.size()) return nullptr;
  const auto& line = board[static_cast<std::size_t>(row)];
  if (col < 0 || static_cast<std::size_t>(col) >= line.size()) return nullptr;
  return line[static_cast<std::size_t>(col)].get();
}

void Editor::BuildGrid(int index, GridWalk walk, CellFill fill) {
  // Must come first, because ShownBoard below picks the board by the page set here.
  ShowPage(index + 1);
  engine::RectTransform* root = boardRoot.get();
  BoardData* data = ShownBoard();
  if (root == nullptr || data == nullptr) return;
  // Counted down so that taking away a child cannot shift the ones still to be visited.
  for (int i = root->childCount() - 1; i >= 0; --i)
    engine::Object::Destroy(&root->GetChild(i)->gameObject());

  const int width = data->width;
  const int height = data->height;
  root->SetSizeDelta({width * kCellPitch, height * kCellPitch});
  // The grid gets its full size with empty handles before the first cell is made. A lookup during
  // the build then finds null for a cell still to come.
  board.assign(static_cast<std::size_t>(height),
               std::vector<engine::Handle<EditorCell>>(static_cast<std::size_t>(width)));
  const float boardWidth = width * kCellPitch;
  const float boardHeight = height * kCellPitch;

  auto makeCell = [&](int row, int col) {
    engine::GameObject* go = engine::Prefabs::Instantiate(cellPrefab, root);
    if (go == nullptr) return;
    auto* cell = go->GetComponent<EditorCell>();
    auto* rect = dynamic_cast<engine::RectTransform*>(&go->transform());
    if (cell == nullptr || rect == nullptr) {
      LogFault("Editor: the cell template \"" + cellPrefab + "\" is no editor cell");
      engine::Object::Destroy(go);
      return;
    }
    go->SetName("bg" + std::to_string(row) + "_" + std::to_string(col));
    // The cell learns its place and its board before it is asked to show anything. The board
    // pointer leads into levelData, so these cells must be replaced whenever the board list is.
    cell->row = row;
    cell->col = col;
    cell->flag = 0;
    cell->data = data;
    const float templateWidth = rect->rect().width;
    const float templateHeight = rect->rect().height;
    // The scale makes the template one pitch wide, and the factor 0.98 leaves a narrow gap between
    // neighbours. The position centres the grid on the root: with three columns and a square
    // template, the cells lie at minus one pitch, 0 and plus one pitch.
    const float s = kCellPitch / templateWidth;
    rect->SetLocalScale(rect->localScale() * (0.98f * s));
    rect->SetLocalPosition({col * kCellPitch - (boardWidth / 2 - s * templateWidth / 2),
                            row * kCellPitch - (boardHeight / 2 - s * templateHeight / 2), 0.0f});
    // Entered in the grid before its element is set, so that CellAt already finds this cell. The
    // map is stored row by row from row 0: in a board 9 wide, column 2 of row 1 is entry 11.
    board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = cell;
    if (fill == CellFill::Decode)
      cell->SetCellElement(data->map[static_cast<std::size_t>(col + row * width)]);
  };

  if (walk == GridWalk::BottomRowFirst) {
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) makeCell(row, col);
  } else {
    // Top row first gives each column's path its cells in order from the top down. In a board 9
    // wide, the first cell made is in the top right corner and joins path 9.
    for (int row = height - 1; row >= 0; --row)
      for (int col = width - 1; col >= 0; --col) {
        makeCell(row, col);
        // A fresh board: one flow path per column, from the top row down.
        if (EditorCell* cell = CellAt(row, col)) cell->SetPathElement(col + 1);
      }
  }
}

void Editor::RefreshBoard(int index) {
  // The grid must stand before the lists are replayed, since the replay works through its cells.
  // Callers empty the working lists first with ReSetBoardData.
  BuildGrid(index, GridWalk::BottomRowFirst, CellFill::Decode);
  BoardData* data = ShownBoard();
  if (data == nullptr) return;

  // One loop serves four kinds of list: the member function passed in says which kind the cell
  // joins. The list's place counted from 1 becomes its number, and cells that were not made are
  // skipped.
  auto joinPaths = [&](const std::vector<Path>& paths, void (EditorCell::*join)(int32_t)) {
    for (std::size_t i = 0; i < paths.size(); ++i)
      for (const Pos& p : paths[i].v)
        if (EditorCell* cell = CellAt(p.y, p.x)) (cell->*join)(static_cast<int32_t>(i) + 1);
  };
  // Copies: the cells' reports rewrite the board's own lists as they go.
  const std::vector<Path> flowPaths = data->pathList;
  // A board without this list, or without the next one, is shown as if the list were empty.
  const std::vector<Path> belts = data->transporterPathList.value_or(std::vector<Path>());
  const std::vector<Path> catPaths = data->catPathList.value_or(std::vector<Path>());
  std::vector<Path> trans;
  for (const Trans& t : data->transList) trans.push_back(Path{t.v});
  const std::vector<Area> areas = data->areaList;
  const std::vector<Creater> spawners = data->createrList;

  // Each list is replayed in its stored order, because StepDirection compares a cell with the one
  // added just before it.
  joinPaths(flowPaths, &EditorCell::SetPathElement);
  joinPaths(belts, &EditorCell::SetTransporterElement);
  joinPaths(catPaths, &EditorCell::SetCatElement);
  joinPaths(trans, &EditorCell::SetTransElement);
  // Areas are numbered again 1 .. n in list order.
  for (std::size_t k = 0; k < areas.size(); ++k) {
    // The stored numbers are not used, so areas 2 and 5 come back as 1 and 2. The second argument
    // 0 sets a marker; SetBoardAreaData passes 1 to take one off.
    const auto number = static_cast<int32_t>(k) + 1;
    if (EditorCell* cell = CellAt(areas[k].start.y, areas[k].start.x))
      cell->SetAreaStartElement(number, 0);
    if (EditorCell* cell = CellAt(areas[k].end.y, areas[k].end.x))
      cell->SetAreaEndElement(number, 0);
  }
  for (const Creater& c : spawners)
    if (EditorCell* cell = CellAt(c.p.y, c.p.x)) cell->SetCreaterElement(c.index, c.probability);

  RefreshBoardInfo(index);
}

bool Editor::BtnPreviousClicked() {
  // Pages count from 1, so the board before page p has index p - 2: from page 3, index 1 is shown
  // as page 2. On page 1 nothing happens.
  const int p = shownPage_;
  if (p - 1 <= 0) return false;
  ReSetBoardData();
  RefreshBoard(p - 2);
  return true;
}

bool Editor::BtnNextClicked() {
  // The page number is also the index of the next board. With three boards, page 2 moves on to
  // index 2, and page 3 is refused because four boards would be needed.
  const int p = shownPage_;
  if (levelData.boardData.size() < static_cast<std::size_t>(p) + 1) return false;
  ReSetBoardData();
  RefreshBoard(p);
  return true;
}

BoardData Editor::CreateOneEmptyBoard(int index) const {
  (void)index;
  BoardData data;
  // The inputs are read here without logging, since both callers have already checked them with
  // ReadBoardSize. A size out of range leaves the map empty.
  data.width = widthInput ? ParseInt32(widthInput->text()).value_or(0) : 0;
  data.height = heightInput ? ParseInt32(heightInput->text()).value_or(0) : 0;
  if (ValidSide(data.width) && ValidSide(data.height))
    data.map.assign(static_cast<std::size_t>(data.width * data.height), 0);
  DebugUtils::Log(DebugType::Other, "CreateEmptyBoard");
  return data;
}

bool Editor::BtnPageSetClicked() {
  const auto pages = ReadNumber(pageInput, "page count");
  if (!pages) return false;
  if (*pages < 1 || *pages > kMaxPages) {
    LogFault("Editor: a level needs 1 to " + std::to_string(kMaxPages) + " boards, not " +
             std::to_string(*pages));
    return false;
  }
  // The last check before anything is discarded: a bad count or size leaves the level alone, while
  // passing it replaces every board with a blank one of the same size.
  if (!ReadBoardSize(widthInput, heightInput)) return false;
  ReSetBoardData();
  levelData.boardData.clear();
  for (int i = 0; i < *pages; ++i) levelData.boardData.push_back(CreateOneEmptyBoard(i));
  BuildGrid(0, GridWalk::BottomRowFirst, CellFill::Blank);
  return true;
}

bool Editor::BtnSizeSetClicked() {
  if (ShownBoard() == nullptr) {
    LogFault("Editor: there is no board " + std::to_string(shownPage_) +
             " to resize; set the page count first");
    return false;
  }
  // Checked before the shown board is overwritten. Resizing keeps none of its old codes, paths or
  // areas; the other boards stay as they are.
  if (!ReadBoardSize(widthInput, heightInput)) return false;
  ReSetBoardData();
  *ShownBoard() = CreateOneEmptyBoard(shownPage_ - 1);
  DebugUtils::Log(DebugType::Other, "ResetOneEmptyBoard");
  // The new board was assigned in place, so its address is unchanged. This walk also gives each
  // column its flow path.
  BuildGrid(shownPage_ - 1, GridWalk::TopRowFirstRightToLeft, CellFill::Blank);
  // Cells joining a path fill only the working list, so the new column paths must be copied into
  // the board here or they would be missing from a save.
  PathDataToSaveData();
  return true;
}

// Level 12, for example, becomes Levels/Level_12.txt under the resource root.
std::filesystem::path Editor::LevelFilePath(int level) {
  return engine::Resources::Root() / "Levels" / ("Level_" + std::to_string(level) + ".txt");
}

bool Editor::BtnSaveClicked() {
  // Read here for the file name and again in SaveToFile for the record. Both come from the same
  // input, so the name and the stored number agree.
  const std::optional<int32_t> level = ReadNumber(levelInput, "level");
  if (!level) return false;
  return SaveToFile(LevelFilePath(*level));
}

bool Editor::SaveToFile(const std::filesystem::path& file) {
  // Every input is read before the level changes, so a refused save changes nothing.
  const auto level = ReadNumber(levelInput, "level");
  const auto move = ReadNumber(moveInput, "moves");
  const auto probabilities = ReadRows(probabilityInputList, "probability");
  const auto skills = ReadRows(skillProbabilityInputList, "skill probability");
  const auto targets = ReadRows(targetInputList, "target");
  // Judged only after all the reads, so one attempt logs a fault for each group of inputs that has
  // one.
  if (!level || !move || !probabilities || !skills || !targets) return false;
  if (levelData.boardData.empty()) {
    LogFault("Editor: level " + std::to_string(*level) +
             " has no board to save; set the page count first");
    return false;
  }

  // From here on the level in memory takes the new values, and it keeps them even if writing the
  // file then fails.
  levelData.level = *level;
  levelData.move = *move;
  if (hardDrop) levelData.hard = hardDrop->value();
  levelData.probabilityList = *probabilities;
  levelData.skillProbabilityList = *skills;
  levelData.targetList = *targets;
  levelData.targetListByCollect = *targets;
  for (BoardData& data : levelData.boardData) {
    // A board that lacks either optional list gets an empty one, so both are present when the text
    // is made.
    if (!data.transporterPathList) data.transporterPathList.emplace();
    if (!data.catPathList) data.catPathList.emplace();
  }

  const std::string text = levelData.ToText();
  DebugUtils::Log(DebugType::Other, "level output " + text);
  DebugUtils::Log(DebugType::Other, "fName.dataPath " + file.string());
  // With an error code, create_directories reports failure instead of throwing. A folder that
  // already exists is no error, and a bare file name needs none.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    DebugUtils::LogError(DebugType::IO, "Editor: cannot make the folder of " + file.string() +
                                            " (" + ec.message() + ")");
    return false;
  }
  // Level files are shared content: a re-saved file keeps its mode.
  if (!engine::AtomicFile::Write(file, text, engine::FileAccess::KeepReplaced)) {
    DebugUtils::LogError(DebugType::IO, "Editor: level " + std::to_string(*level) +
                                            " was not written to " + file.string());
    return false;
  }
  return true;
}

void Editor::AddLevel() {
  // A second start is ignored while a batch runs, since two batches would overwrite each other's
  // number in the level input.
  if (batch_.isRunning()) return;
  batch_ = StartCoroutine(AddLevelRoutine());
}

engine::Routine Editor::AddLevelRoutine() {
  co_await engine::WaitForSeconds{kBatchWait};
  for (int n = kBatchFirstLevel; n <= kBatchLastLevel; ++n) {
    // The number goes through the level input because both the load and the save read it from
    // there. The save runs after a pause and writes what the inputs hold by then.
    SetInputText(levelInput, n);
    const bool loaded = BtnLoadClicked();
    co_await engine::WaitForSeconds{kBatchWait};
    // A level that did not load is not written: the save would copy the previous level.
    if (loaded) BtnSaveClicked();
    co_await engine::WaitForSeconds{kBatchWait};
  }
}

// --- record keeping ---

void Editor::SetBoardCellData(int32_t col, int32_t row, int32_t code) {
  // Cell codes go straight into the level, so they need no copying step later, unlike the path
  // lists. A cell outside the shown board is ignored.
  BoardData* data = ShownBoard();
  if (data == nullptr || !data->Contains(Pos{col, row})) return;
  const std::size_t index = static_cast<std::size_t>(col + row * data->width);
  // A second guard, for a map with fewer entries than its sides call for.
  if (index < data->map.size()) data->map[index] = code;
}

// Cells are appended in the order they report, and that order is the course of the path. Nothing
// here prevents a cell from being listed twice. The board itself changes only with
// PathDataToSaveData; the next three methods work the same way with their own lists.
void Editor::AddBoardPathData(int32_t col, int32_t row, int32_t number) {
  pathList.GetOrAdd(number).push_back(Pos{col, row});
}

void Editor::AddBoardTransData(int32_t col, int32_t row, int32_t number) {
  transList.GetOrAdd(number).push_back(Pos{col, row});
}

void Editor::AddBoardTransportPathData(int32_t col, int32_t row, int32_t number) {
  transporterPathList.GetOrAdd(number).push_back(Pos{col, row});
}

void Editor::AddBoardCatPathData(int32_t col, int32_t row, int32_t number) {
  catPathList.GetOrAdd(number).push_back(Pos{col, row});
}

int Editor::GetBoardPathNumber(int32_t number) const { return LengthOf(pathList, number); }

int Editor::GetBoardTransporterPathNumber(int32_t number) const {
  return LengthOf(transporterPathList, number);
}

int Editor::GetBoardCatPathNumber(int32_t number) const { return LengthOf(catPathList, number); }

// Ask before adding the cell. Once it has been added, it is itself the last cell, and the answer
// would be RightDown. The same holds for the cat paths below.
Direction Editor::GetLastBoardTransportPathDirData(int32_t col, int32_t row, int32_t number) {
  return StepDirection(transporterPathList, col, row, number);
}

Direction Editor::GetLastBoardCatPathDirData(int32_t col, int32_t row, int32_t number) {
  return StepDirection(catPathList, col, row, number);
}

void Editor::DelBoardPathData(int32_t number) {
  // The list tells which cells carry the marker, so they are cleared before it is removed. The
  // loop walks the live list, which means ClearPathMarker must not change pathList. The three
  // deletions below follow the same order.
  if (const std::vector<Pos>* list = pathList.Find(number))
    for (const Pos& p : *list)
      if (EditorCell* cell = CellAt(p.y, p.x)) cell->ClearPathMarker();
  pathList.Remove(number);
}

void Editor::DelBoardTransData(int32_t number) {
  if (const std::vector<Pos>* list = transList.Find(number))
    for (const Pos& p : *list)
      if (EditorCell* cell = CellAt(p.y, p.x)) cell->ClearTransMarker();
  transList.Remove(number);
}

void Editor::DelBoardTransporterPathData(int32_t number) {
  if (const std::vector<Pos>* list = transporterPathList.Find(number))
    for (const Pos& p : *list)
      if (EditorCell* cell = CellAt(p.y, p.x)) cell->ClearTransporterMarker();
  transporterPathList.Remove(number);
}

void Editor::DelBoardCatPathData(int32_t number) {
  if (const std::vector<Pos>* list = catPathList.Find(number))
    for (const Pos& p : *list)
      if (EditorCell* cell = CellAt(p.y, p.x)) cell->ClearCatMarker();
  catPathList.Remove(number);
}

void Editor::PathDataToSaveData() {
  // Replaces the board's whole list, so deleted paths disappear from the level only when this is
  // called.
  if (BoardData* data = ShownBoard()) data->pathList = RecordsOf<Path>(pathList);
}

void Editor::TransDataToSaveData() {
  if (BoardData* data = ShownBoard()) data->transList = RecordsOf<Trans>(transList);
}

void Editor::TransporterPathDataToSaveData() {
  // The assignment also makes the optional list present, even when there are no paths to store.
  if (BoardData* data = ShownBoard())
    data->transporterPathList = RecordsOf<Path>(transporterPathList);
}

void Editor::CatPathDataToSaveData() {
  if (BoardData* data = ShownBoard()) data->catPathList = RecordsOf<Path>(catPathList);
}

void Editor::WriteAreasToBoard() {
  BoardData* data = ShownBoard();
  if (data == nullptr) return;
  // The game needs both corners of an area: one still missing a corner is not written.
  data->areaList.clear();
  // Incomplete areas stay in areaList, so they are written as soon as their second corner is set.
  for (const auto& [number, entry] : areaList)
    if (entry.hasStart && entry.hasEnd) data->areaList.push_back(entry.area);
}

void Editor::SetBoardAreaData(int32_t col, int32_t row, int32_t startNumber, int32_t endNumber) {
  const Pos here{col, row};
  // The number 0 means that this corner is not being set. One call may set a start and an end
  // together, even of different areas.
  if (startNumber != 0) {
    const AreaEntry& entry = areaList.GetOrAdd(startNumber, AreaEntry{Area{startNumber, {}, {}}});
    // Moving a corner takes its marker off the old cell; setting it again where it is keeps it.
    if (entry.hasStart && !(entry.area.start == here)) {
      // The old marker is taken off only if the old cell still shows this area's number; one that
      // has since taken another number keeps it. Moving the start of area 2 from (1, 1) to (4, 1)
      // clears the marker at (1, 1).
      EditorCell* old = CellAt(entry.area.start.y, entry.area.start.x);
      if (old != nullptr && old->areaStartFlag == startNumber)
        old->SetAreaStartElement(startNumber, 1);
    }
    // Looked up again after the old cell was called, so the write does not rest on the earlier
    // reference. The flag is set after that call, so the corner ends up present whatever the call
    // did to it.
    AreaEntry& moved = *areaList.Find(startNumber);
    moved.area.start = here;
    moved.hasStart = true;
  }
  if (endNumber != 0) {
    const AreaEntry& entry = areaList.GetOrAdd(endNumber, AreaEntry{Area{endNumber, {}, {}}});
    if (entry.hasEnd && !(entry.area.end == here)) {
      EditorCell* old = CellAt(entry.area.end.y, entry.area.end.x);
      if (old != nullptr && old->areaEndFlag == endNumber) old->SetAreaEndElement(endNumber, 1);
    }
    // As with the start corner, the new place and its flag are written after the old cell has been
    // dealt with.
    AreaEntry& moved = *areaList.Find(endNumber);
    moved.area.end = here;
    moved.hasEnd = true;
  }
  WriteAreasToBoard();
}

void Editor::RemoveBoardAreaData(int32_t startNumber, int32_t endNumber) {
  // Only the flag is cleared: the entry and its other corner stay. The area leaves the board's
  // list until both corners are set again.
  if (startNumber != 0)
    if (AreaEntry* entry = areaList.Find(startNumber)) entry->hasStart = false;
  if (endNumber != 0)
    if (AreaEntry* entry = areaList.Find(endNumber)) entry->hasEnd = false;
  WriteAreasToBoard();
}

bool Editor::AreaHasStart(int32_t number) const {
  const AreaEntry* entry = areaList.Find(number);
  return entry != nullptr && entry->hasStart;
}

void Editor::EnterArea(int32_t number) {
  // Enters an area without corners, which WriteAreasToBoard passes over. An entry that already
  // exists keeps its corners.
  areaList.GetOrAdd(number, AreaEntry{Area{number, {}, {}}});
}

void Editor::WriteCreatersToBoard() {
  BoardData* data = ShownBoard();
  if (data == nullptr) return;
  // The list is rebuilt from createrList each time, so anything not entered there is dropped from
  // the board.
  data->createrList.clear();
  for (const auto& [key, creater] : createrList) data->createrList.push_back(creater);
  DebugUtils::Log(DebugType::Other,
                  "SetBoardCreaterData count " + std::to_string(data->createrList.size()));
  for (const auto& [key, creater] : createrList)
    DebugUtils::Log(DebugType::Other,
                    "SetBoardCreaterData KeyValuePair " + std::to_string(creater.index));
}

void Editor::SetBoardCreaterData(int32_t col, int32_t row, int32_t kind, int32_t probability) {
  DebugUtils::Log(DebugType::Other, "SetBoardCreaterData " + std::to_string(col) + " " +
                                        std::to_string(row) + " " + std::to_string(kind) + " " +
                                        std::to_string(probability));
  const BoardData* data = ShownBoard();
  if (data == nullptr) return;
  // The key is the cell's map index, so a cell holds at most one spawner: column 4 of row 2 in a
  // board 9 wide has key 22. Since a second call for a cell removes its spawner, createrList must
  // be empty before a board's spawners are replayed.
  const int32_t key = col + row * data->width;
  // Pressing a cell that has a spawner, with any spawner tool, takes it away.
  if (!createrList.Remove(key))
    createrList.GetOrAdd(key, Creater{kind, probability, Pos{col, row}});
  WriteCreatersToBoard();
}

// Takes the same key as SetBoardCreaterData, the column plus the row times the board's width. An
// unknown key removes nothing, and the board's list is simply written again.
void Editor::DelBoardCreaterData(int32_t key) {
  DebugUtils::Log(DebugType::Other, "DelBoardCreaterData  " + std::to_string(key));
  if (createrList.Remove(key)) DebugUtils::Log(DebugType::Other, "True  " + std::to_string(key));
  WriteCreatersToBoard();
}

}  // namespace game
