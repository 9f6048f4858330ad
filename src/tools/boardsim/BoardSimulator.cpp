// Development tool behind boardsim.
#include "tools/boardsim/BoardSimulator.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "board/Cell.h"
#include "board/CellCode.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "board/ElementGenerator.h"
#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "board/messages/SwitchMessage.h"
#include "core/config/DemoConfig.h"
#include "core/config/GeneralConfig.h"
#include "core/events/LogicMessageEvent.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/system/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Transform.h"
#include "level/GameLogic/GameLogic.h"
#include "level/RenderManager.h"
#include "levelui/GameSceneUIManager.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/RemoveMatchTool.h"
#include "rules/SkillManager.h"
#include "tween/Sequence.h"
#include "tween/Tween.h"

namespace game {

namespace {

// Builds a level's boards outside the game scene, runs them on a virtual clock and reports what
// they hold. Build must succeed first: it resets the runtime, seeds the random sources, parses the
// level and creates the objects the rules work with. Moves come from ParseSwap, AcceptedMoves or
// HintMove, and PlaySwap or PlayMove hands them to the game logic. Step advances one frame, and
// Settle repeats it until Busy has been false long enough or the frame budget is spent. Report
// then turns the boards into number codes, one per cell.
constexpr float kMapSpacing = 12.0f;  // units between neighbouring boards
constexpr int kGrass = 600;

// Frames of quiet that make a board settled.
constexpr int64_t SettleFrames() {
  // Rounded up, so the quiet time is never cut short: a ratio of 12.5 gives 13 frames, an exact 12
  // stays 12.
  const double frames = BoardSimulator::kSettleTime / BoardSimulator::kFrameTime;
  const auto whole = static_cast<int64_t>(frames);
  return static_cast<double>(whole) < frames ? whole + 1 : whole;
}

bool ParseNumber(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be the number: "12x" stops before the end, and a value too large for int
  // sets ec. A minus sign is read, a plus sign or a leading space is not.
  return ec == std::errc() && ptr == end;
}

template <class T>
bool AnyActive(const std::vector<std::shared_ptr<T>>& tweens) {
  for (const auto& t : tweens) {
    if (t && t->IsActive() && !t->IsComplete()) return true;
  }
  return false;
}

// Rows count upwards: from 3,4 to 2,4 is Down, and from 3,4 to 3,5 is Right. Only the sign of the
// difference is looked at, so the cells must already be neighbours, which PlaySwap checks first.
Direction DirectionBetween(const BoardSimulator::Swap& swap) {
  if (swap.row1 == swap.row2) return swap.col2 < swap.col1 ? Direction::Left : Direction::Right;
  return swap.row2 < swap.row1 ? Direction::Down : Direction::Up;
}

}  // namespace

std::optional<BoardSimulator::Swap> BoardSimulator::ParseSwap(std::string_view text) {
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i == 3;
    // The first three numbers need a comma after them and the fourth must have none, so "1,2,3"
    // fails at the third number and "1,2,3,4,5" at the fourth.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const std::string_view part = last ? text : text.substr(0, comma);
    if (!ParseNumber(part, values[i])) return std::nullopt;
    if (!last) text.remove_prefix(comma + 1);
  }
  return Swap{values[0], values[1], values[2], values[3]};
}

BoardSimulator::~BoardSimulator() { Unsubscribe(); }

void BoardSimulator::Unsubscribe() {
  for (const auto& [type, handler] : subscribed_) {
    MessageDispatcher::Instance().UnRegisterMessageHandler(static_cast<MessageDispatcherType>(type), handler);
  }
  subscribed_.clear();
}

std::optional<std::string> BoardSimulator::Build(std::string_view levelText,
                                                 std::string_view source, uint32_t seed,
                                                 int boardIndex) {
  // The handlers hold a pointer to the previous build's GameLogic, so they leave the dispatcher
  // before the runtime is reset.
  Unsubscribe();
  engine::Runtime::Reset(engine::ClockSource::Virtual);
  boards_.clear();
  logic_.reset();
  boardParent_.reset();
  frames = 0;
  settled = true;
  engine::Random::InitState(static_cast<int>(seed));
  engine::Random::SetGeneratorSeed(seed);
  // Without the tuning table every speed and count would be zero and the board would "settle"
  // at once, so a missing table stops the run.
  if (!DemoConfig::Load()) {
    return "the tuning table " + std::string(DemoConfig::ResourcePath) + " cannot be read from " +
           engine::Resources::Root().string() + " (see --resources)";
  }

  LevelParseResult parsed = LevelData::Parse(levelText, source);
  if (!parsed.ok()) return parsed.error;
  const int count = static_cast<int>(parsed.level->boardData.size());
  if (boardIndex < 0 || boardIndex >= count) {
    return "board " + std::to_string(boardIndex) + " is not in the level, which has " +
           std::to_string(count) + (count == 1 ? " board" : " boards");
  }

  // Marker templates first: the configuration keeps only the paths that exist.
  BoardTemplates::Register();
  ElementGenerator::RegisterTemplates();
  RenderManager::RegisterStandbyTemplates();
  GeneralConfig::Load();
  engine::GameObject::Create("InitGame").AddComponent<UpdateManager>();
  engine::GameObject::Create("ElementGenerator").AddComponent<ElementGenerator>();
  engine::GameObject::Create("RenderManager").AddComponent<RenderManager>();
  // The display and the skill book the rules talk to, as the game scene has them: removed
  // pieces charge the gauge and a full gauge drops the skill's bombs.
  engine::GameObject::Create("GameSceneUIManager").AddComponent<GameSceneUIManager>();
  engine::GameObject::Create("SkillManager").AddComponent<SkillManager>();
  GameLogic& logic = engine::GameObject::Create("GameLogic").AddComponent<GameLogic>();
  logic_ = &logic;

  logic.levelData = std::move(*parsed.level);
  logic.probabilityList = logic.levelData.probabilityList;
  logic.WeightDic = PlayGameData::Instance().WeightDic;
  logic.SetLevelInfo();

  engine::GameObject& parent = engine::GameObject::Create("BoardParent");
  // Shifts the row so that the last board lands at zero: three boards put the parent at -24 and
  // stand at 0, 12 and 24 inside it.
  parent.transform().SetLocalPosition({kMapSpacing - kMapSpacing * static_cast<float>(count), 0, 0});
  for (int m = 0; m < count; ++m) {
    engine::GameObject* copy = engine::Prefabs::Instantiate(BoardTemplates::kBoardPath, &parent.transform());
    Board* built = copy != nullptr ? copy->GetComponentInChildren<Board>() : nullptr;
    if (built == nullptr) return "the board template makes no board";
    copy->transform().SetLocalPosition({kMapSpacing * static_cast<float>(m), 0, 0});
    boards_.emplace_back(built);
    built->Create(m);
  }
  logic.currentBoard = boards_[static_cast<std::size_t>(boardIndex)];
  // Only with stepMoves are these handlers registered; each goes into subscribed_ so that
  // Unsubscribe can withdraw it before the next build or on destruction.
  if (stepMoves) {
    logic.stepsMoves = true;
    boardParent_ = &parent.transform();
    logic.boardArray = boards_;
    using T = MessageDispatcherType;
    const std::pair<T, MessageHandler> handlers[] = {
        {T::PlayerCanPlay, MessageHandler(&logic, &GameLogic::EnableOrDeEnablePlayerControll)},
        {T::SwitchElement, MessageHandler(&logic, &GameLogic::StopTip)},
        {T::DoubleClickSuccess, MessageHandler(&logic, &GameLogic::StopTip)},
        {T::MoveArea, MessageHandler(&logic, &GameLogic::MoveArea)},
        {T::MoveMap, MessageHandler(&logic, &GameLogic::MoveMap)},
        {T::CreateOneJewel, MessageHandler(&logic, &GameLogic::TryToMoveCamera)},
        {T::RemoveOneJewel, MessageHandler(&logic, &GameLogic::TryToMoveCamera)},
        {T::JewelArrivalNextArea, MessageHandler(&logic, &GameLogic::TryToMoveCamera)}};
    for (const auto& [type, handler] : handlers) {
      subscribed_.emplace_back(static_cast<int>(type), MessageDispatcher::Instance().RegisterMessageHandler(type, handler));
    }
  }
  return std::nullopt;
}

Board* BoardSimulator::board(int index) const {
  if (index < 0 || index >= static_cast<int>(boards_.size())) return nullptr;
  return boards_[static_cast<std::size_t>(index)].get();
}

Board* BoardSimulator::currentBoard() const {
  return logic_ ? logic_->currentBoard.get() : nullptr;
}

std::optional<std::string> BoardSimulator::CheckSwap(const Swap& swap) const {
  const Board* b = currentBoard();
  if (b == nullptr) return std::string("no board is built");
  const auto onGrid = [&](int row, int col) {
    return row >= 0 && row < b->MaxRow && col >= 0 && col < b->MaxCol;
  };
  const std::string text = std::to_string(swap.row1) + "," + std::to_string(swap.col1) + "," +
                           std::to_string(swap.row2) + "," + std::to_string(swap.col2);
  if (!onGrid(swap.row1, swap.col1) || !onGrid(swap.row2, swap.col2)) {
    return "swap " + text + " leaves the board of " + std::to_string(b->MaxRow) + " rows and " +
           std::to_string(b->MaxCol) + " columns";
  }
  const int rows = std::abs(swap.row1 - swap.row2);
  const int cols = std::abs(swap.col1 - swap.col2);
  // Row and column distances must add up to one: 2,3 and 2,4 give 0 + 1, a diagonal gives 2 and
  // the same cell twice gives 0.
  if (rows + cols != 1) return "swap " + text + " does not name two neighbouring cells";
  return std::nullopt;
}

void BoardSimulator::PlaySwap(const Swap& swap) {
  Board* b = currentBoard();
  UpdateManager* loop = UpdateManager::Instance();
  if (b == nullptr || loop == nullptr || CheckSwap(swap)) return;
  Element* dragged = b->CellAt(swap.row1, swap.col1)->element();
  Element* partner = b->CellAt(swap.row2, swap.col2)->element();
  // With nothing to drag or to swap with, a player's taps post nothing.
  if (dragged == nullptr || partner == nullptr) return;
  // Only queued here: the swap is carried out once the update loop takes the message up in a later
  // Step.
  loop->AddMessageToLogicUpdate(
      LogicMessageEvent(LogicMessageType::SwitchElement,
                        SwitchMessage(b, dragged, partner, true, DirectionBetween(swap))));
}

namespace {

// AcceptedMoves relies on this for both ends of a pair: a true result means that the cell exists
// and holds a resting piece, so element() can be used unchecked.
bool Movable(const Cell* cell) {
  if (cell == nullptr || cell->Blocked() || !cell->isTopElementClear()) return false;
  const Element* piece = cell->element();
  return piece != nullptr && !piece->removed && !piece->exploded && !piece->moving() &&
         piece->type() >= 1 && piece->type() <= 14;
}

// Writes the link in both directions, cell to piece and piece to row and column. SameColourBeside
// starts from the piece's own position, so a one-sided change would make it look around the wrong
// cell.
void Seat(Cell& cell, Element* piece) {
  cell.Setelement(piece);
  piece->SetRow(cell.row);
  piece->SetCol(cell.col);
}

// Every run and square starts with a piece of the same colour right beside the moved one; where
// there is none the match check would find nothing, so it is not asked.
bool SameColourBeside(const Board& board, const Element& piece) {
  constexpr int kSides[4][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}};
  for (const auto& side : kSides) {
    const Cell* cell = board.CellAt(piece.row() + side[0], piece.col() + side[1]);
    if (cell == nullptr) continue;
    const Element* other = cell->element();
    if (other != nullptr && other != &piece && other->color == piece.color) return true;
  }
  return false;
}

}  // namespace

// Tries the moves on the real board: two neighbours are exchanged, checked and put back, so every
// piece is in its own cell again on return. Swaps with a bomb are accepted without the trial.
std::vector<BoardSimulator::Move> BoardSimulator::AcceptedMoves() const {
  std::vector<Move> moves;
  Board* b = currentBoard();
  if (b == nullptr) return moves;
  // Right and up only: the other two directions would list each pair a second time, and lower
  // bounds need no test since the steps only grow.
  constexpr int kSteps[2][2] = {{0, 1}, {1, 0}};
  for (int r = b->levelRowStart; r <= b->levelRowEnd; ++r) {
    for (int c = b->levelColStart; c <= b->levelColEnd; ++c) {
      Cell* one = b->CellAt(r, c);
      if (!Movable(one)) continue;
      Element* a = one->element();
      // A tap is stored as a swap whose two ends are the same cell; PlayMove goes by the tap flag,
      // as CheckSwap would refuse it.
      if (a->IsBomb()) moves.push_back(Move{{r, c, r, c}, true, a->type(), 0});
      for (const auto& step : kSteps) {
        const int r2 = r + step[0];
        const int c2 = c + step[1];
        if (r2 > b->levelRowEnd || c2 > b->levelColEnd) continue;
        Cell* two = b->CellAt(r2, c2);
        if (!Movable(two)) continue;
        Element* e = two->element();
        // A bomb on either side makes the swap count without any match, and the higher type of the
        // two pieces is recorded with weight 0.
        if (a->IsBomb() || e->IsBomb()) {
          moves.push_back(Move{{r, c, r2, c2}, false, std::max(a->type(), e->type()), 0});
          continue;
        }
        Seat(*one, e);
        Seat(*two, a);
        int type = -1;
        int weight = 0;
        // Both pieces may match after one swap: the higher type is kept and the weights are added,
        // so types 1 and 3 weighing 3 and 5 give type 3 and weight 8.
        for (Element* moved : {a, e}) {
          if (!SameColourBeside(*b, *moved)) continue;
          const auto info = RemoveMatchTool::RemoveMatchCheck(*b, *moved, false);
          if (info && info->type != -1 && info->list && info->list->size() > 1) {
            type = std::max(type, info->type);
            weight += info->totalWeight;
          }
        }
        Seat(*one, a);
        Seat(*two, e);
        if (type != -1) moves.push_back(Move{{r, c, r2, c2}, false, type, weight});
      }
    }
  }
  return moves;
}

std::optional<BoardSimulator::Move> BoardSimulator::HintMove() const {
  Board* b = currentBoard();
  GameLogic* logic = logic_.get();
  if (b == nullptr || logic == nullptr) return std::nullopt;
  // Called for what it leaves behind: the tip and the bomb read next.
  logic->isDie(*b);
  const std::shared_ptr<RemoveCheckInfo> tip = logic->tipTarget();
  Element* bomb = logic->Bomb();
  std::optional<Move> move;
  // As the level's auto-play: a bomb beats a plain three.
  if (bomb != nullptr && (!tip || tip->type == 1)) {
    move = Move{{bomb->row(), bomb->col(), bomb->row(), bomb->col()}, true, bomb->type(), 0};
  } else if (tip && tip->type != -1 && !tip->otherList.empty() && tip->owner && tip->otherList.front()) {
    const Element* dragged = tip->otherList.front().get();
    const Element* partner = tip->owner.get();
    move = Move{{dragged->row(), dragged->col(), partner->row(), partner->col()}, false, tip->type,
                tip->totalWeight};
  }
  // Both are cleared whichever branch ran, so the search leaves no pending tip in the level logic;
  // the coordinates have already been copied into move.
  logic->SettipTarget(nullptr);
  logic->SetBomb(nullptr);
  return move;
}

void BoardSimulator::PlayMove(const Move& move) {
  if (!move.tap) {
    PlaySwap(move.swap);
    return;
  }
  Board* b = currentBoard();
  const Cell* cell = b != nullptr ? b->CellAt(move.swap.row1, move.swap.col1) : nullptr;
  Element* bomb = cell != nullptr ? cell->element() : nullptr;
  // The piece is looked up anew, so the tap acts on whatever stands there now; with an empty cell
  // or no hook set it does nothing.
  if (bomb != nullptr && RemoveCheckInfo::levelHooks.playDoubleTap) {
    RemoveCheckInfo::levelHooks.playDoubleTap(b, bomb);
  }
}

// Wider than the checks in AwaitsMove: tweens, the update list and render messages count too, so a
// board may accept a move while this still says busy.
bool BoardSimulator::Busy() const {
  for (const engine::Handle<Board>& handle : boards_) {
    if (const Board* b = handle.get(); b != nullptr && b->movingCount() > 0) return true;
  }
  if (const UpdateManager* loop = UpdateManager::Instance()) {
    if (!loop->logicMessageList.empty() || !loop->currentlogicMessageList.empty()) return true;
    if (!loop->UpdateList.empty()) return true;
    if (AnyActive(loop->logicTween) || AnyActive(loop->logicSequence)) return true;
  }
  if (const SkillManager* skills = SkillManager::Instance()) {
    if (skills->isSkilling || skills->requestNum > 0) return true;
  }
  if (const RenderManager* render = RenderManager::Instance()) {
    if (!render->renderMessageList.empty() || !render->currentRenderMessageList.empty()) return true;
  }
  return false;
}

void BoardSimulator::Step() {
  engine::Runtime::Step(kFrameTime);
  ++frames;
  if (GameLogic* logic = logic_.get(); logic != nullptr && boardParent_ && !logic->BoardParent) {
    logic->BoardParent = boardParent_;
  }
}

bool BoardSimulator::AwaitsMove() const {
  const GameLogic* logic = logic_.get();
  // The move limit closes the board as well: with 20 moves allowed, 19 used still leaves one, 20
  // used gives false.
  if (logic == nullptr || !logic->isUserCanPlay || logic->isFinish ||
      logic->TotleMoveCount() >= logic->levelData.move) {
    return false;
  }
  for (const engine::Handle<Board>& handle : boards_) {
    if (const Board* b = handle.get(); b != nullptr && b->movingCount() > 0) return false;
  }
  if (const UpdateManager* loop = UpdateManager::Instance()) {
    if (!loop->logicMessageList.empty() || !loop->currentlogicMessageList.empty()) return false;
  }
  if (const SkillManager* skills = SkillManager::Instance()) {
    if (skills->isSkilling || skills->requestNum > 0) return false;
  }
  return true;
}

bool BoardSimulator::Settle() {
  int64_t quiet = 0;
  // The budget covers all frames since Build, not this call: frames is set to zero only there, so
  // several Settle calls share it.
  while (frames < framesMax) {
    Step();
    // The quiet frames must be consecutive; a single busy frame starts the count again, which
    // bridges short gaps between one effect and the next.
    quiet = Busy() ? 0 : quiet + 1;
    if (quiet >= SettleFrames()) return true;
  }
  settled = false;
  return false;
}

// Adds the layers of a cell into one number: the piece gives its colour, or its type when the
// colour is negative, and the covers are added to it. Colour 3 on grass gives 603, a grass cell
// without a piece 99 + 600 = 699. Ice is tested before grass, so a cell with both counts only the
// ice.
int BoardSimulator::CurrentCode(const Board& board, int row, int col) {
  const Cell* cell = board.CellAt(row, col);
  if (cell == nullptr) return CellCode::kHole;
  if (cell->empty) return cell->isPort ? board.data.CodeAt(row, col) : CellCode::kHole;
  int code = 99;  // no piece
  if (const Element* piece = cell->element()) code = piece->color >= 0 ? piece->color : piece->type();
  if (cell->HaveIce()) {
    code += cell->bottomElement->color;
  } else if (cell->isHavaGrass) {
    code += kGrass;
  }
  if (cell->HaveBramble() || cell->HaveHoney()) code += cell->topElement->color;
  if (cell->HaveVase()) code += cell->lastElement->color;
  return code;
}

nlohmann::ordered_json BoardSimulator::Report() const {
  nlohmann::ordered_json report = StateReport(logic_.get(), boards_);
  report["frames"] = frames;
  report["settled"] = settled;
  return report;
}

// Works from its arguments alone; without a logic the target lists are empty and both move counts
// are zero. A null board is skipped, so later ones move up in the array.
nlohmann::ordered_json BoardSimulator::StateReport(const GameLogic* logic,
                                                   const std::vector<engine::Handle<Board>>& built) {
  nlohmann::ordered_json report;
  nlohmann::ordered_json boards = nlohmann::ordered_json::array();
  for (const engine::Handle<Board>& handle : built) {
    const Board* b = handle.get();
    if (b == nullptr) continue;
    std::vector<int> map(static_cast<std::size_t>(b->MaxRow * b->MaxCol));
    for (int row = 0; row < b->MaxRow; ++row) {
      for (int col = 0; col < b->MaxCol; ++col) {
        // Row by row from row 0: on a board 9 columns wide, row 2 and column 3 go to 3 + 2 * 9 =
        // 21.
        map[static_cast<std::size_t>(col + row * b->MaxCol)] = CurrentCode(*b, row, col);
      }
    }
    nlohmann::ordered_json entry;
    entry["width"] = b->MaxCol;
    entry["height"] = b->MaxRow;
    entry["map"] = map;
    boards.push_back(std::move(entry));
  }
  report["boards"] = std::move(boards);
  report["targetList"] = logic != nullptr ? logic->levelData.targetList : std::vector<int>{};
  report["targetListByCollect"] =
      logic != nullptr ? logic->levelData.targetListByCollect : std::vector<int>{};
  report["move"] = logic != nullptr ? logic->levelData.move : 0;
  report["movesUsed"] = logic != nullptr ? logic->TotleMoveCount() : 0;
  return report;
}

}  // namespace game
