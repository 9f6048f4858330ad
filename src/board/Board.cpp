// One board of the running level: building it from its level data, reshuffles and the count of
// running moves.
#include "board/Board.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "board/AreaMoveTool.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/CellCode.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "board/ElementGenerator.h"
#include "board/ElementLayerType.h"
#include "board/messages/RenderMessageType.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/types/ElementType.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/assets/PoolManager.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "rules/LevelDisplay.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/ProcessToolQueries.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/RemoveMatchTool.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// Neighbouring cell centres are therefore 0.78 apart. Create uses this for the grid's offsets and
// InitOneElement for centring a vase that covers several cells.
constexpr float kHalfCell = 0.39f;
constexpr int kTapEffect = 50000000;
constexpr int kPortalEffect = 50000045;
constexpr int kSpawnerMarker = 5;
constexpr int kJewelExitMarker = 6;
constexpr int kJewelTargetCode = static_cast<int>(ElementType::Jewel);

// Frame pieces of the effect pools.
enum FramePiece : int {
  // CreateMapBoard lays the ids without _N on cells that are present and the _N ids on cells that
  // are not, so the two halves of its rules never share a piece.
  U_Line = 50000048,
  L_Line = 50000050,
  R_Line = 50000052,
  D_Line = 50000054,
  LU = 50000056,
  LU_N = 50000057,
  RU = 50000058,
  RU_N = 50000059,
  LD = 50000060,
  LD_N = 50000061,
  RD = 50000062,
  RD_N = 50000063,
  U_SLine1 = 50000064,
  U_SLine2 = 50000065,
  L_SLine1 = 50000066,
  L_SLine2 = 50000067,
  R_SLine1 = 50000068,
  R_SLine2 = 50000069,
  D_SLine1 = 50000070,
  D_SLine2 = 50000071,
  U_SLine1_N = 50000072,
  U_SLine2_N = 50000073,
  L_SLine1_N = 50000074,
  L_SLine2_N = 50000075,
  R_SLine1_N = 50000076,
  R_SLine2_N = 50000077,
  D_SLine1_N = 50000078,
  D_SLine2_N = 50000079,
};

bool IsPlainColour(int code) { return code >= StandardElementStart && code <= StandardElementEnd; }

// The direction from one grid position toward the next one of a path.
Direction DirectionToward(const Pos& from, const Pos& to) {
  // Rows grow upward, so a larger y means Up. The vertical test comes first: from x 0, y 3 to x 4,
  // y 5 the answer is Up, not Right. Two equal positions fall through to Down.
  if (to.y > from.y) return Direction::Up;
  if (to.x > from.x) return Direction::Right;
  if (to.x < from.x) return Direction::Left;
  return Direction::Down;
}

// True just for two cells that share a side. Diagonal neighbours, distant cells and a cell
// compared with itself all fail, and MarkPortals takes such a failure between linked cells as a
// portal jump.
bool Orthogonal(const Cell& a, const Cell& b) {
  return (a.row == b.row && std::abs(a.col - b.col) == 1) ||
         (a.col == b.col && std::abs(a.row - b.row) == 1);
}

// Turns of a marker that points along the flow (spawner and jewel exit, portal exit).
float AlongFlow(int direction) {
  switch (static_cast<Direction>(direction)) {
    case Direction::Left: return -90.0f;
    case Direction::Right: return 90.0f;
    case Direction::Up: return 180.0f;
    // Down and any value outside the four directions get no turn, so the marker's picture as drawn
    // counts as pointing down.
    default: return 0.0f;
  }
}

// Turns of the portal entry's marker.
float IntoPortal(int direction) {
  // Each result lies half a turn from what AlongFlow gives for the same direction: Left is 90 here
  // and -90 there, Down is 180 here and 0 there.
  switch (static_cast<Direction>(direction)) {
    case Direction::Left: return 90.0f;
    case Direction::Right: return -90.0f;
    case Direction::Up: return 0.0f;
    default: return 180.0f;
  }
}

void Place(engine::GameObject& go, engine::Vector3 local, float turn = 0.0f) {
  go.transform().SetLocalPosition(local);
  go.transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
}

// The renderer an Element names as its own comes first. An object without an Element, or whose
// Element has no renderer, falls back to the first one found among its children, inactive ones
// included.
void SetOrder(engine::GameObject& go, ElementLayerType layer) {
  if (Element* piece = go.GetComponent<Element>()) {
    if (engine::SpriteRenderer* renderer = piece->ImgRenderer()) {
      renderer->SetSortingOrder(SortingOrderOf(layer));
      return;
    }
  }
  if (auto* renderer = go.GetComponentInChildren<engine::SpriteRenderer>(engine::Inactive::Include)) {
    renderer->SetSortingOrder(SortingOrderOf(layer));
  }
}

std::string CellSuffix(int row, int col) { return std::to_string(row) + "_" + std::to_string(col); }

// A marker of the marker table under the cell's centre, or null when the template is missing.
engine::GameObject* Marker(int which, Cell& cell) {
  const auto it = GeneralConfig::ItemCollect.find(which);
  if (it == GeneralConfig::ItemCollect.end() || it->second.empty()) return nullptr;
  return engine::Prefabs::Instantiate(it->second, &cell.transform());
}

// The spawner kind's marker picture; none for kinds without one.
std::optional<int> SpawnerPicture(int kind) {
  switch (kind) {
    case 1: return static_cast<int>(ElementType::CreaterTipJewel);
    case 2: return static_cast<int>(ElementType::CreaterTipFly);
    case 3: return static_cast<int>(ElementType::CreaterTipVHBomb);
    case 4: return static_cast<int>(ElementType::CreaterTipAreaBomb);
    case 5: return static_cast<int>(ElementType::CreaterTipColor);
    case 6: return static_cast<int>(ElementType::CreaterTipShell);
    default: return std::nullopt;
  }
}

// A path piece of a belt or cat path: its kind, turn and scale, for a cell's direction d and
// the direction p of the cell before it.
struct PathPiece {
  bool straight = false;
  float turn = 0.0f;
  // Without a value the piece keeps the scale it was created with. A negative component mirrors
  // the picture, which lets one corner picture serve several bends.
  std::optional<engine::Vector2> scale;
};

// The cell's own direction comes first, the one before it second. Equal directions give a straight
// piece and a quarter turn gives a corner: moving Right and then Up is asked as (Up, Right) and
// yields a corner turned by -90. Opposite directions or unknown values give nothing, and
// LayPathPiece then lays no piece.
std::optional<PathPiece> PathPieceFor(int d, int p) {
  using D = Direction;
  const auto is = [&](D a, D b) { return d == static_cast<int>(a) && p == static_cast<int>(b); };
  if (is(D::Up, D::Up)) return PathPiece{true, -90.0f, std::nullopt};
  if (is(D::Up, D::Right)) return PathPiece{false, -90.0f, engine::Vector2{1, 1}};
  if (is(D::Up, D::Left)) return PathPiece{false, -90.0f, engine::Vector2{1, -1}};
  if (is(D::Down, D::Down)) return PathPiece{true, 90.0f, std::nullopt};
  if (is(D::Down, D::Right)) return PathPiece{false, -90.0f, engine::Vector2{-1, 1}};
  if (is(D::Down, D::Left)) return PathPiece{false, 90.0f, engine::Vector2{1, 1}};
  if (is(D::Left, D::Left)) return PathPiece{true, 0.0f, std::nullopt};
  if (is(D::Left, D::Up)) return PathPiece{false, 0.0f, std::nullopt};
  if (is(D::Left, D::Down)) return PathPiece{false, 0.0f, engine::Vector2{1, -1}};
  if (is(D::Right, D::Right)) return PathPiece{true, 180.0f, std::nullopt};
  if (is(D::Right, D::Up)) return PathPiece{false, 0.0f, engine::Vector2{-1, 1}};
  if (is(D::Right, D::Down)) return PathPiece{false, 0.0f, engine::Vector2{-1, -1}};
  return std::nullopt;
}

}  // namespace

// Every call, even one that lowers the count, sends PlayerCanPlay with false and restarts the
// level's waiting times from zero. A value of zero or less is stored as 0 and also clears
// isTiping, but it does not send true; play is handed back elsewhere, for example by
// FinishAreaMove.
void Board::SetmovingCount(int value) {
  _MovingCount = value;
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  RunningLevel* logic = RunningLevel::Instance();
  if (logic != nullptr) {
    logic->currentClickCD = 0.0f;
    logic->currentCD = 0.0f;
    logic->currentTipWaitCD = 0.0f;
    logic->currentCheckDieCD = 0.0f;
    logic->StepFinish = 0.0f;
  }
  if (value <= 0) {
    _MovingCount = 0;
    if (logic != nullptr) logic->isTiping = false;
  }
}

// Builds in a fixed order, since each stage reads what the previous ones left: level data, areas,
// cells, flow paths, pieces, then portals and frames, and last belts and cat paths. Call Reset
// before building again on the same board, because LinkFlowPaths appends to HeadCellCollect and
// old objects would stay under the container. A missing container, level or board index is logged
// and ends the build before anything is made.
void Board::Create(int currMap) {
  engine::GameObject* box = container.get();
  if (box == nullptr) {
    DebugUtils::LogError(DebugType::Other, "the board has no container");
    return;
  }
  RunningLevel* logic = RunningLevel::Instance();
  if (logic == nullptr || currMap < 0 ||
      currMap >= static_cast<int>(logic->levelData.boardData.size())) {
    DebugUtils::LogError(DebugType::Other, "no board " + std::to_string(currMap) + " in the level");
    return;
  }

  if (engine::GameObject* tap = PoolManager::Ins().SpawnEffect(kTapEffect, &box->transform(), true)) {
    TapEffect = tap;
    tap->SetActive(false);
  }

  data = logic->levelData.boardData[static_cast<std::size_t>(currMap)];
  if (data.areaList.empty()) {
    DebugUtils::LogError(DebugType::Other, "没有区域信息！");
    return;
  }
  // Needs data to be filled, and must run before SetAnchorPointByInit, which looks its anchor up
  // in this dictionary and would otherwise get zero.
  AreaPosDic = AreaMoveTool::InitAreaPos(*this);
  MaxRow = data.height;
  MaxCol = data.width;
  colorList.clear();
  for (int c = StandardElementStart; c <= StandardElementEnd; ++c) {
    // Colour c has its weight in slot c - 1, so colour 1 reads slot 0. A colour with weight 0, or
    // with no slot at all, stays out of colorList, and Recolour can then never pick it.
    const std::size_t i = static_cast<std::size_t>(c - 1);
    if (i < logic->probabilityList.size() && logic->probabilityList[i] != 0) colorList.push_back(c);
  }
  if (LevelDisplay* display = LevelDisplay::Instance()) {
    const bool tournament = GlobalVariables::CurrentGameMode == GameMode::Tournament;
    if (!tournament) display->SetLevelText(logic->levelData.level);
    display->ShowLevelText(!tournament);
    display->SetMoveText(logic->levelData.move);
    display->ShowItem();
  }

  // The container starts at the anchor of the last area while the window belongs to currArea. With
  // three areas and currArea 0, area 2 is centred but area 0 is the playable window. SetWindow
  // must come second, since this call sets the window to the last area as well.
  AreaMoveTool::SetAnchorPointByInit(*this, static_cast<int>(data.areaList.size()) - 1, false);
  AreaMoveTool::SetWindow(*this, currArea);

  // Puts the grid's middle on the container's origin. With 9 columns the first centre is at 0.39 -
  // 3.51 = -3.12, which is four steps of 0.78 left of the middle column.
  offsetx = kHalfCell - kHalfCell * static_cast<float>(MaxCol);
  offsety = kHalfCell - kHalfCell * static_cast<float>(MaxRow);
  // The grid gets its full size with null handles first, so the loop can store by index. The outer
  // index is the row, which is why the path code passes a position's y before its x.
  cells.assign(static_cast<std::size_t>(MaxRow),
               std::vector<engine::Handle<Cell>>(static_cast<std::size_t>(MaxCol)));
  for (int row = 0; row < MaxRow; ++row) {
    for (int col = 0; col < MaxCol; ++col) {
      engine::GameObject* go = engine::Prefabs::Instantiate(CellPrefab, &box->transform());
      Cell* cell = go != nullptr ? go->GetComponent<Cell>() : nullptr;
      if (cell == nullptr) {
        DebugUtils::LogError(DebugType::Other, "the cell template makes no cell");
        return;
      }
      go->transform().SetLocalPosition(ProcessToolQueries::GetPosition(*this, row, col));
      go->SetName("bg_" + CellSuffix(row, col));
      cell->board = this;
      cell->row = row;
      cell->col = col;
      cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = cell;
    }
  }

  // Must precede the spawner markers, which are turned by the pathDirection set here.
  LinkFlowPaths();
  PlaceSpawnerMarkers();

  // Pieces are laid in two passes. Codes whose last two digits are not both zero go first, so 0 or
  // 300 waits for the second pass. When a colour is drawn at random there, its match check already
  // sees the pieces of the first pass. The flag stays up through both passes.
  layingOut = true;
  for (int row = 0; row < MaxRow; ++row) {
    for (int col = 0; col < MaxCol; ++col) {
      const int v = data.CodeAt(row, col);
      // Counted in the first pass only, which visits every position, so a cell adds one at most.
      // Negative codes add nothing.
      if (v >= 0) ++logic->totalNumBeGrass;
      if (v % 100 != 0) InitOneElement(row, col, v);
    }
  }
  for (int row = 0; row < MaxRow; ++row) {
    for (int col = 0; col < MaxCol; ++col) {
      const int v = data.CodeAt(row, col);
      if (v % 100 == 0) InitOneElement(row, col, v);
    }
  }
  layingOut = false;

  if (ProcessToolQueries::ElementInTargetState(kJewelTargetCode)) PlaceJewelExits();

  // Once the board has a move the dead-board query changes nothing, so it is asked again only
  // while the board stays dead.
  bool hasMove = false;
  for (int row = 0; row < MaxRow; ++row) {
    for (int col = 0; col < MaxCol; ++col) {
      // The dereference relies on the cell loop above, which either fills every slot of the grid
      // or leaves Create.
      Cell& cell = *CellAt(row, col);
      MarkPortals(cell);
      RunningLevel* controller = RunningLevel::Instance();
      if (controller != nullptr && !hasMove) {
        controller->IsRefeshElementByInit(*this);
        // Either a bomb or a tip target whose type is not -1 counts as a move.
        hasMove = controller->Bomb() != nullptr ||
                  (controller->tipTarget() && controller->tipTarget()->type != -1);
      }
      // Reads the empty and isPort flags of all eight neighbours, so it has to wait until both
      // passes have run over the whole board.
      CreateMapBoard(row, col);
      if (!cell.Blocked() && cell.element() == nullptr) cell.Setelement(nullptr);
    }
  }

  // Belts and cat paths come last because they skip empty cells, and the ends of a cat path change
  // pieces that must already stand on their cells.
  if (data.transporterPathList) BuildTransporters();
  if (data.catPathList) BuildCatPaths();
}

void Board::Reset() {
  if (engine::GameObject* box = container.get()) {
    // The loop ends because each immediate destruction lowers childCount. A deferred one would
    // leave the count as it is and the loop would never finish.
    engine::Transform& t = box->transform();
    // At once: Create lays the new cells under the same container in this frame.
    while (t.childCount() > 0) engine::Object::DestroyImmediate(&t.GetChild(t.childCount() - 1)->gameObject());
  }
  // Create passes currArea to SetWindow, so a rebuilt board starts with the window of its first
  // area.
  currArea = 0;
  moveStep = 0;
  // What pointed at the destroyed cells and pieces; Create fills them again.
  cells.clear();
  HeadCellCollect.clear();
  FishCellDic.clear();
  transporterCellDic.clear();
  catCellDic.clear();
  transMatList.clear();
  currentDragElem = nullptr;
  currentTouchElem = nullptr;
  TapEffect = nullptr;
  JewelNum = 0;
}

// Links the cells of each flow path both ways and gives each its directions. In a position, y is
// the row and x the column. Positions without a cell are skipped, but their neighbours' directions
// are still worked out from the coordinates. Jumps between distant cells are linked like ordinary
// steps, and MarkPortals sorts them out later.
void Board::LinkFlowPaths() {
  for (const Path& path : data.pathList) {
    const std::vector<Pos>& v = path.v;
    const std::size_t n = v.size();
    for (std::size_t k = 0; k < n; ++k) {
      Cell* cell = CellAt(v[k].y, v[k].x);
      if (cell == nullptr) continue;
      if (k == 0) {
        cell->isHead = true;
        HeadCellCollect.emplace_back(cell);
      }
      // A path of a single cell has a head but no tail, so PlaceJewelExits puts no marker on it.
      if (k == n - 1 && k > 0) cell->isTail = true;
      if (k + 1 < n) {
        cell->NextCell = CellAt(v[k + 1].y, v[k + 1].x);
        cell->SetpathDirection(static_cast<int>(DirectionToward(v[k], v[k + 1])));
      } else if (n >= 2) {
        // The last cell has no next one and keeps the direction of the step that led into it.
        cell->SetpathDirection(static_cast<int>(DirectionToward(v[n - 2], v[n - 1])));
      } else {
        cell->SetpathDirection(static_cast<int>(Direction::Down));
      }
    }
    // Runs from the last cell down to index 1: with three cells k is 2, then 1. The test precedes
    // the decrement, so an empty path or a single cell never enters the body.
    for (std::size_t k = n; k-- > 1;) {
      Cell* cell = CellAt(v[k].y, v[k].x);
      if (cell == nullptr) continue;
      cell->PreCell = CellAt(v[k - 1].y, v[k - 1].x);
      // Points back against the flow: where the path runs down into this cell, the value is Up.
      cell->previousDirection = static_cast<int>(DirectionToward(v[k], v[k - 1]));
    }
    if (n == 0) continue;
    if (Cell* head = CellAt(v[0].y, v[0].x)) {
      head->isHead = true;
      // The head has no cell before it, so the first step is reversed. For a path that starts
      // downward, from row 8 to row 7, this gives Up, as if the path came from above.
      head->previousDirection = n >= 2 ? static_cast<int>(DirectionToward(v[1], v[0]))
                                       : static_cast<int>(Direction::Down);
    }
  }
}

void Board::PlaceSpawnerMarkers() {
  for (const Creater& spawner : data.createrList) {
    Cell* cell = CellAt(spawner.p.y, spawner.p.x);
    if (cell == nullptr) continue;
    engine::GameObject* marker = Marker(kSpawnerMarker, *cell);
    if (marker == nullptr) continue;
    Place(*marker, engine::Vector3::zero(), AlongFlow(cell->pathDirection()));
    auto* renderer = marker->GetComponentInChildren<engine::SpriteRenderer>(engine::Inactive::Include);
    const std::optional<int> picture = SpawnerPicture(spawner.index);
    if (renderer == nullptr) continue;
    if (!picture) {
      // A kind without a picture blanks the renderer, so the template's own sprite doesn't show as
      // if it belonged to this spawner. The turned marker object itself stays.
      renderer->SetSprite(std::nullopt);
      continue;
    }
    const auto it = GeneralConfig::ElementPictures.find(*picture);
    renderer->SetSprite(it != GeneralConfig::ElementPictures.end() ? it->second : std::nullopt);
  }
}

void Board::PlaceJewelExits() {
  for (const auto& line : cells) {
    for (const engine::Handle<Cell>& handle : line) {
      Cell* cell = handle.get();
      if (cell == nullptr || !cell->isTail) continue;
      if (engine::GameObject* marker = Marker(kJewelExitMarker, *cell)) {
        Place(*marker, engine::Vector3::zero(), AlongFlow(cell->pathDirection()));
      }
    }
  }
}

// A cell is a portal entry when its next cell doesn't share a side with it, and an exit when its
// previous one doesn't. The entry test wins, so a cell with jumps on both sides is marked as an
// entry only.
void Board::MarkPortals(Cell& cell) {
  if (cell.empty) return;
  const Cell* next = cell.NextCell.get();
  const Cell* previous = cell.PreCell.get();
  if (next != nullptr && !Orthogonal(cell, *next)) {
    cell.isPortalEnter = true;
    DebugUtils::Log(DebugType::Other, "isPortalEnter " + std::to_string(cell.row) + "," +
                                          std::to_string(cell.col));
  } else if (previous != nullptr && !Orthogonal(cell, *previous)) {
    cell.isPortalExit = true;
    DebugUtils::Log(DebugType::Other, "isPortalExit " + std::to_string(cell.row) + "," +
                                          std::to_string(cell.col));
  }
  if (cell.isPortalEnter) {
    if (previous == nullptr) {
      DebugUtils::Log(DebugType::Other, std::to_string(cell.row) + "    " + std::to_string(cell.col));
      return;
    }
    // LinkFlowPaths aimed this cell at the distant exit, which says nothing about how pieces
    // arrive. If they fall down into an entry at row 2 and leave at row 8, the stored direction is
    // Up; the previous cell's Down replaces it before the effect is turned.
    cell.SetpathDirection(previous->pathDirection());
    if (engine::GameObject* effect =
            PoolManager::Ins().SpawnEffect(kPortalEffect, &cell.transform(), true)) {
      Place(*effect, engine::Vector3::zero(), IntoPortal(cell.pathDirection()));
    }
  } else if (cell.isPortalExit) {
    if (engine::GameObject* effect =
            PoolManager::Ins().SpawnEffect(kPortalEffect, &cell.transform(), true)) {
      Place(*effect, engine::Vector3::zero(), AlongFlow(cell.pathDirection()));
    }
  }
}

// The sign of the code chooses the case. A positive code is split into layers, zero means just a
// random middle piece, and a negative code makes the cell empty, either as a hole or as a port.
// The layers are independent of each other, and a layer of 0 is not created.
void Board::InitOneElement(int row, int col, int fblag) {
  Cell* cell = CellAt(row, col);
  engine::GameObject* box = container.get();
  if (cell == nullptr || box == nullptr) return;
  if (engine::GameObject* mask = cell->Mask.get()) mask->SetActive(false);
  // Shows the background where row and column are both even or both odd, such as 0,0 and 1,1,
  // which gives a chequered board.
  if (engine::GameObject* bg = cell->bg.get()) bg->SetActive(row % 2 == col % 2);
  cell->board = this;
  cell->row = row;
  cell->col = col;
  const engine::Vector3 centre = ProcessToolQueries::GetPosition(*this, row, col);
  ElementGenerator* factory = ElementGenerator::Instance();
  // Gives null when there is no factory, when nothing was created, or when the object has no
  // Element. In the last case the object still stands on the board, placed, named and sorted.
  const auto make = [&](int code, const std::string& prefix, ElementLayerType layer,
                        engine::Vector3 at) -> Element* {
    if (factory == nullptr) return nullptr;
    engine::GameObject* go = factory->Create(*this, code, row, col);
    if (go == nullptr) return nullptr;
    go->transform().SetLocalPosition(at);
    go->SetName(prefix + CellSuffix(row, col));
    SetOrder(*go, layer);
    Element* piece = go->GetComponent<Element>();
    if (piece != nullptr) piece->board = this;
    return piece;
  };

  int middle = 0;
  if (fblag > 0) {
    const CellLayers layers = CellCode::Decode(fblag);
    if (layers.last != 0) {
      engine::Vector3 at = centre;
      if (const std::optional<VaseSize> shape = CellCode::VaseShape(layers.last)) {
        // Moves the vase from its cell's centre to the centre of the area it covers, to the right
        // and down. A vase 2 wide and 3 high shifts by 0.39 in x and by -0.78 in y.
        at.x += kHalfCell * static_cast<float>(shape->width - 1);
        at.y -= kHalfCell * static_cast<float>(shape->height - 1);
      }
      if (Element* vase = make(layers.last, "last_elem_", ElementLayerType::lastLayer, at)) {
        cell->lastElement = vase;
      }
    }
    if (layers.bottom != 0) {
      if (Element* bottom = make(layers.bottom, "bottom_elem_", ElementLayerType::bottomLayer, centre)) {
        cell->bottomElement = bottom;
      }
    }
    if (layers.top != 0) {
      if (Element* top = make(layers.top, "top_elem_", ElementLayerType::topLayer, centre)) {
        cell->topElement = top;
      }
    }
    middle = layers.middle;
  }

  if (fblag < 0) {
    cell->empty = true;
    if (CellCode::IsHole(fblag)) {
      if (engine::GameObject* mask = cell->Mask.get()) mask->SetActive(true);
      for (const auto& picture : {cell->bg, cell->DirTip, cell->UpTipShow, cell->DownTipShow,
                                  cell->LeftTipShow, cell->RightTipShow}) {
        if (engine::GameObject* go = picture.get()) go->SetActive(false);
      }
      // A hole gets no piece at all. A port, handled below, gets one made from its code, but that
      // piece is not stored as the cell's element.
      return;
    }
    cell->isPort = true;
    make(fblag, "elem_", ElementLayerType::topLayer, centre);
    return;
  }

  // Also reached by positive codes without a middle layer, so a cell with just a top or bottom
  // layer still gets a random piece.
  if (middle == 0) middle = GetHaveElementAndCellTool::RandomCreateElement(*this, nullptr);
  cell->empty = false;
  Element* piece = make(middle, "elem_", ElementLayerType::middleLayer, centre);
  if (piece == nullptr) return;
  // The piece joins its cell before the match check, so the check runs on the board as it will
  // stand. A plain colour that would match at once is changed, even if the level data asked for
  // it; other kinds stay as they are.
  cell->Setelement(piece);
  if (IsPlainColour(middle) && RemoveMatchTool::RemoveMatchCheck(*this, *piece, true)->type !=
                                   static_cast<int>(ElementType::None)) {
    Recolour(*piece);
  }
}

// Tries the level's colours in random order until one makes no match. It shuffles a copy, so
// colorList keeps its order. If every colour matches, the last one tried remains, and with an
// empty list the piece keeps its colour.
void Board::Recolour(Element& piece) {
  std::vector<int> colours = colorList;
  ProcessToolQueries::ListRandom(colours);
  for (int colour : colours) {
    piece.CreateStandard(colour, true, true);
    if (RemoveMatchTool::RemoveMatchCheck(*this, piece, true)->type ==
        static_cast<int>(ElementType::None)) {
      return;
    }
  }
}

// Touches the current window only. Cells change one after another, so each check sees new colours
// behind it and old ones ahead; a match that forms across cells is met again when the last of them
// is recoloured.
void Board::RefreshBoard() {
  for (int row = levelRowStart; row <= levelRowEnd; ++row) {
    for (int col = levelColStart; col <= levelColEnd; ++col) {
      Cell* cell = CellAt(row, col);
      if (cell == nullptr) continue;
      // Only plain pieces: a pearl, or a bomb from the file, keeps what it is.
      if (!IsPlainColour(cell->GetColor()) || cell->Blocked()) continue;
      if (cell->HaveJewel() || cell->HaveShell() || cell->HaveTreasure()) continue;
      Recolour(*cell->element());
    }
  }
}

void Board::RandomOneCellToCreateCustomElement(int type) {
  std::vector<Cell*> free = GetHaveElementAndCellTool::GetNormalCellList(*this);
  if (free.empty()) return;
  ProcessToolQueries::ListRandom(free);
  // After the shuffle, the last entry is as random as any other.
  Cell* cell = free.back();
  Element* piece = cell->element();
  if (piece == nullptr) return;
  piece->CreateBomb(type, false, false, true, true, false);
  BoardMessages::Render(RenderMessageType::CreateOneElementByDrop, cell->transform().position());
}

void Board::CreateMapBoard(int row, int col) {
  engine::GameObject* box = container.get();
  const Cell* cell = CellAt(row, col);
  if (box == nullptr || cell == nullptr) return;
  const auto present = [&](Direction d) {
    // A neighbour beyond the board's edge counts as absent, just like an empty one, so the outer
    // border is framed by the same rules as an inner gap. Ports count as present although they are
    // empty.
    const Cell* n = GetHaveElementAndCellTool::GetCellInMaxMap(*this, d, row, col);
    return n != nullptr && (!n->empty || n->isPort);
  };
  const bool u = present(Direction::Up);
  const bool d = present(Direction::Down);
  const bool l = present(Direction::Left);
  const bool r = present(Direction::Right);
  const bool ul = present(Direction::LeftUp);
  const bool ur = present(Direction::RightUp);
  const bool dl = present(Direction::LeftDown);
  const bool dr = present(Direction::RightDown);
  const engine::Vector3 centre = ProcessToolQueries::GetPosition(*this, row, col);
  const auto piece = [&](int id) {
    if (engine::GameObject* go = PoolManager::Ins().SpawnEffect(id, &box->transform(), true)) {
      // Every frame piece goes to the cell's centre without a turn, so the side it lies on comes
      // from its template alone.
      Place(*go, centre);
    }
  };

  if (!cell->empty || cell->isPort) {
    // An outer corner needs both sides and the diagonal between them to be absent. A cell standing
    // alone gets the four corners and nothing else. The left end of a one-row strip gets LU and LD
    // with U_SLine2 and D_SLine1, and a middle cell of the strip gets U_Line and D_Line.
    if (!u && !l && !ul) {
      piece(LU);
      if (!ur && r) piece(U_SLine2);
    }
    if (!u && !r && !ur) {
      piece(RU);
      if (!ul && l) piece(U_SLine1);
    }
    if (!l && !d && !dl) {
      piece(LD);
      if (!dr && r) piece(D_SLine1);
    }
    if (!r && !d && !dr) {
      piece(RD);
      if (!dl && l) piece(D_SLine2);
    }
    // A full line needs neighbours at both ends of the side and clear diagonals. If up, down and
    // the lower left are present but left and upper left are not, nothing is laid here; the absent
    // cell on the left lays RD_N and R_SLine1_N along the shared edge instead.
    if (!l && u && d && !ul && !dl) piece(L_Line);
    if (!l && !u && d && !dl) piece(L_SLine2);
    if (!l && !d && u && !ul) piece(L_SLine1);
    if (!r && u && d && !ur && !dr) piece(R_Line);
    if (!r && !u && d && !dr) piece(R_SLine2);
    if (!r && !d && u && !ur) piece(R_SLine1);
    if (!u && l && r && !ul && !ur) piece(U_Line);
    if (!d && l && r && !dl && !dr) piece(D_Line);
    return;
  }
  // From here on the cell is absent and frames its neighbours from outside. A single gap with all
  // four sides present gets the four _N corners and no short lines, since each of those needs an
  // absent side.
  if (u && l) {
    piece(LU_N);
    if (!r && ur) piece(U_SLine2_N);
    if (!d && dl) piece(L_SLine1_N);
  }
  if (u && r) {
    piece(RU_N);
    if (!l && ul) piece(U_SLine1_N);
    if (!d && dr) piece(R_SLine2_N);
  }
  if (l && d) {
    piece(LD_N);
    if (!r && dr) piece(D_SLine1_N);
    if (!u && ul) piece(L_SLine2_N);
  }
  if (r && d) {
    piece(RD_N);
    if (!l && dl) piece(D_SLine2_N);
    if (!u && ur) piece(R_SLine1_N);
  }
}

void Board::BuildTransporters() {
  const std::vector<Path>& belts = *data.transporterPathList;
  for (std::size_t b = 0; b < belts.size(); ++b) {
    const std::vector<Pos>& v = belts[b].v;
    const std::size_t n = v.size();
    std::vector<engine::Handle<Cell>>& list = transporterCellDic[static_cast<int>(b)];
    list.clear();
    for (std::size_t k = 0; k < n; ++k) {
      Cell* cell = CellAt(v[k].y, v[k].x);
      if (cell == nullptr) continue;
      list.emplace_back(cell);
      if (k == 0) cell->isTransHead = true;
      if (k == n - 1 && k > 0) cell->isTransTail = true;
      // The belt closes into a ring: with four cells, the one after index 3 is index 0, and the
      // one before index 0 is index 3.
      const Pos& next = v[(k + 1) % n];
      const Pos& previous = v[k == 0 ? n - 1 : k - 1];
      cell->TransNextCell = CellAt(next.y, next.x);
      cell->TransPreCell = CellAt(previous.y, previous.x);
      cell->transPathDirection = static_cast<int>(DirectionToward(v[k], next));
    }
    bool straight = true;
    for (const engine::Handle<Cell>& handle : list) {
      const Cell* cell = handle.get();
      const Cell* previous = cell->TransPreCell.get();
      // Head and tail are left out because their directions involve the closing link, which would
      // make an open straight belt look bent. The result is known for the whole belt before its
      // first piece is laid, as each piece receives it.
      if (cell->isTransHead || cell->isTransTail || previous == nullptr) continue;
      if (cell->transPathDirection != previous->transPathDirection) straight = false;
    }
    for (const engine::Handle<Cell>& handle : list) {
      Cell* cell = handle.get();
      if (cell->empty) continue;
      if (const Cell* previous = cell->TransPreCell.get()) {
        // Needs its own loop after the links are set: the head's previous cell is the last of the
        // belt, whose direction is filled in last.
        cell->transPrePathDirection = previous->transPathDirection;
      }
      LayPathPiece(*cell, cell->transPathDirection, cell->transPrePathDirection,
                   ElementType::TransporterBian, ElementType::TransporterJiao, straight);
    }
  }
}

void Board::BuildCatPaths() {
  const std::vector<Path>& paths = *data.catPathList;
  for (std::size_t c = 0; c < paths.size(); ++c) {
    const std::vector<Pos>& v = paths[c].v;
    const std::size_t n = v.size();
    std::vector<engine::Handle<Cell>>& list = catCellDic[static_cast<int>(c)];
    list.clear();
    for (std::size_t k = 0; k < n; ++k) {
      Cell* cell = CellAt(v[k].y, v[k].x);
      if (cell == nullptr) continue;
      list.emplace_back(cell);
      if (k == 0) {
        cell->isCatHead = true;
        // Recorded under the path's index only if the head cell has a piece to change. A path of
        // one cell gets a fish and no cat.
        if (Element* fish = TurnPiece(*cell, ElementType::Fish)) FishCellDic[static_cast<int>(c)] = fish;
      }
      if (k == n - 1 && k > 0) {
        cell->isCatTail = true;
        TurnPiece(*cell, ElementType::Cat);
      }
      const Pos& next = v[(k + 1) % n];
      const Pos& previous = v[k == 0 ? n - 1 : k - 1];
      cell->CatNextCell = CellAt(next.y, next.x);
      cell->CatPreCell = CellAt(previous.y, previous.x);
      cell->catPathDirection = static_cast<int>(DirectionToward(v[k], next));
    }
    // The cat's own cell gets no path piece.
    for (std::size_t k = 0; k + 1 < n; ++k) {
      Cell* cell = CellAt(v[k].y, v[k].x);
      if (cell == nullptr || cell->empty) continue;
      if (const Cell* previous = cell->CatPreCell.get()) {
        cell->catPrePathDirection = previous->catPathDirection;
      }
      LayPathPiece(*cell, cell->catPathDirection, cell->catPrePathDirection, ElementType::CatBian,
                   ElementType::CatJiao, true);
    }
  }
}

Element* Board::TurnPiece(Cell& cell, ElementType kind) {
  Element* piece = cell.element();
  if (piece == nullptr) {
    DebugUtils::LogError(DebugType::Other, "cat path end without a piece at " +
                                               std::to_string(cell.row) + "," + std::to_string(cell.col));
    return nullptr;
  }
  // Changes the piece in place, so the cell keeps the same Element and the pointer returned here
  // is the one it already holds.
  piece->CreateStandard(static_cast<int>(kind), false, false);
  return piece;
}

void Board::LayPathPiece(Cell& cell, int d, int p, ElementType straightKind, ElementType cornerKind,
                         bool isAnim) {
  const std::optional<PathPiece> shape = PathPieceFor(d, p);
  ElementGenerator* factory = ElementGenerator::Instance();
  engine::GameObject* box = container.get();
  if (!shape || factory == nullptr || box == nullptr) return;
  const int code = static_cast<int>(shape->straight ? straightKind : cornerKind);
  // No position is set on the new object, unlike in InitOneElement; row and column go to the
  // factory instead. Just the turn, and the scale where the shape has one, are applied afterwards.
  engine::GameObject* go = factory->Create(*this, code, cell.row, cell.col, isAnim, false);
  if (go == nullptr) return;
  engine::Transform& t = go->transform();
  t.SetLocalEulerAngles({0.0f, 0.0f, shape->turn});
  if (shape->scale) t.SetLocalScale({shape->scale->x, shape->scale->y, 0.0f});
}

// Gives null both for a missing board and for a board without a container, so callers need a
// single test.
engine::Transform* ContainerOf(const Board* board) {
  if (board == nullptr) return nullptr;
  engine::GameObject* container = board->container.get();
  return container != nullptr ? &container->transform() : nullptr;
}

}  // namespace game
