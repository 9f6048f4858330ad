// Static rules shared by the board, the match and obstacle rules and the level flow.
#include "rules/ProcessTool.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/CellCode.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/ButterFlyToTargetMessage.h"
#include "board/messages/CollectSkillPower.h"
#include "board/messages/CollectStandardElement.h"
#include "board/messages/CollectVaseElement.h"
#include "board/messages/CreateBombWhenFinish.h"
#include "board/messages/RemoveElementListMessage.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/hooks/DialogOpener.h"
#include "core/types/ElementType.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "rules/BoardStep.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/LevelDisplay.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// Slot numbers in the form TargetSlotOf returns them; the same number indexes targetListByCollect
// and targetList. Slots up to 6 have no constant because UpdateTargetState handles them with one
// range test.
constexpr int kVaseSlot = 7;
constexpr int kButterflySlot = 9;
constexpr int kPearlSlot = 12;
// Both speeds divide a distance to give a flight time, so 3.5 units at 7.0 take 0.5 s.
constexpr float kTargetFlySpeed = 7.0f;
constexpr float kSkillFlySpeed = 9.0f;
constexpr float kFlightLead = 0.95f;  // the vase and pearl rise and wobble before they fly
constexpr int kBonusSourceKind = static_cast<int>(ElementType::ColorBomb);

// Board busy means any moving piece; these waits restart whenever it is.
constexpr float kTournamentEndWait = 0.5f;
constexpr float kCongratulationWait = 0.5f;
constexpr float kCoinRowWait = 2.0f;
constexpr float kDetonationWait = 0.1f;
constexpr float kNoBombsWait = 0.1f;
constexpr float kAfterBombsWait = 1.0f;
constexpr float kBonusGap = 0.07f;
constexpr float kBonusBombDelay = 0.1f;
constexpr float kClearAreaDelay = 0.2f;

bool IsVaseCode(int code) { return CellCode::VaseShape(code).has_value(); }

// Both ends of the window are inclusive, so a window from row 2 to row 4 covers three rows.
bool InWindow(const Board& board, int row, int col) {
  return row >= board.levelRowStart && row <= board.levelRowEnd && col >= board.levelColStart &&
         col <= board.levelColEnd;
}

// Cells of the window that are part of the board.
template <class F>
void ForEachWindowCell(Board& board, F&& visit) {
  for (int r = board.levelRowStart; r <= board.levelRowEnd; ++r) {
    for (int c = board.levelColStart; c <= board.levelColEnd; ++c) {
      Cell* cell = board.CellAt(r, c);
      // Visitors receive a reference and rely on this filter: null cells and cells marked empty
      // never reach them. If nothing passes, the visitor never runs, and a check that starts from
      // true stays true.
      if (cell != nullptr && !cell->empty) visit(*cell);
    }
  }
}

// Whether a frame's time counts toward the wait before or after the wait is judged.
enum class StillCheck { BeforeFrame, AfterFrame };

// Runs `action` once the board has been still for more than `seconds` in a row (at least
// `seconds` when judged after the frame).
void AfterStill(Board& board, float seconds, std::function<void()> action,
                StillCheck check = StillCheck::BeforeFrame) {
  // Without an update manager nothing is queued, and the action is dropped rather than run at
  // once.
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float clock = 0.0f;
  // The callback runs once per frame and returns true when it is done: either the action has run
  // or the board is gone. The board is held through a handle because it may be destroyed during
  // the wait; the action is then skipped.
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [clock, seconds, check, b = engine::Handle<Board>(&board), action = std::move(action)](
          float deltaTime) mutable {
        const Board* still = b.get();
        if (still == nullptr) return true;
        // One moving piece sets the clock back to zero, so only unbroken stillness counts. Code
        // that raises movingCount, as UpdateSkillPower does during a flight, therefore holds back
        // every wait queued here.
        if (still->movingCount() > 0) {
          clock = 0.0f;
          return false;
        }
        if (check == StillCheck::AfterFrame) clock += deltaTime;
        // With a wait of 0.5 s and frames of 0.25 s, AfterFrame reaches 0.5 on the second still
        // frame and fires. BeforeFrame sees 0, 0.25, 0.5 and 0.75, and since 0.5 is not more than
        // 0.5 it fires on the fourth. A wait of 0 under AfterFrame fires on the first still frame.
        if (check == StillCheck::AfterFrame ? clock >= seconds : clock > seconds) {
          if (action) action();
          return true;
        }
        if (check == StillCheck::BeforeFrame) clock += deltaTime;
        return false;
      }));
}

void SendPlayerCanPlay(bool value) {
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, value);
}

// A level of 30 moves with 22 counted leaves 8. The result may be zero or negative, so callers
// compare with <= 0 or use it as a loop bound that then runs zero times.
int MovesLeft(const RunningLevel& logic) { return logic.levelData.move - logic.TotleMoveCount(); }

void SetSkipPromptOff() {
  if (LevelDisplay* ui = LevelDisplay::Instance()) ui->SetisCanSkipFinish(false);
}

// The wait of 0 still passes through AfterStill, so GameEndAction runs on a later update in which
// the board has no moving piece, not inside this call.
void EndWhenStill(Board& board) {
  SetSkipPromptOff();
  ProcessTool::GameEndUIDeal(board, &ProcessTool::GameEndAction, 0.0f);
}

// The bonus phase, step 3: the moves left become bombs on random free plain pieces.
void MovesToBombs(Board& board, float wait, std::vector<int> kinds) {
  // The level and the board are looked up again when the wait ends, because frames pass between
  // the steps of the bonus phase and either may be gone. The kinds travel by value for the same
  // reason.
  AfterStill(board, wait, [b = engine::Handle<Board>(&board), kinds = std::move(kinds)] {
    RunningLevel* logic = RunningLevel::Instance();
    Board* target = b.get();
    if (logic == nullptr || target == nullptr) return;
    // Detonate switched this on for the bombs already on the board; it goes off before new bombs
    // are asked for.
    logic->SetBombAutoBomb(false);
    std::vector<Cell*> free = GetHaveElementAndCellTool::GetNormalCellList(*target);
    // Shuffling first makes the plain prefix taken below a random choice without repeats.
    ProcessTool::ListRandom(free);
    const int left = MovesLeft(*logic);
    std::vector<engine::Handle<Cell>> cells;
    // With 5 moves left and 12 free cells, the first 5 shuffled cells are used. With 12 moves and
    // 5 cells, all 5 are used, and kinds can then hold more entries than there are cells.
    if (left < static_cast<int>(free.size())) {
      for (int i = 0; i < left; ++i) {
        if (free[static_cast<std::size_t>(i)]->element() != nullptr) cells.emplace_back(free[static_cast<std::size_t>(i)]);
      }
    } else {
      cells.assign(free.begin(), free.end());
    }
    BoardMessages::Logic(LogicMessageType::CreateBombWhenFinish,
                         std::make_shared<CreateBombWhenFinish>(std::move(cells), kinds));
  });
}

// The bonus phase, step 2: the bombs already on the board go off.
void Detonate(Board& board, std::vector<int> kinds) {
  AfterStill(board, kDetonationWait, [b = engine::Handle<Board>(&board), kinds = std::move(kinds)] {
    RunningLevel* logic = RunningLevel::Instance();
    Board* target = b.get();
    if (logic == nullptr || target == nullptr) return;
    // This must be on before the removal message is sent. MovesToBombs turns it off again, and so
    // does GameEndAction on the path that skips MovesToBombs.
    logic->SetBombAutoBomb(true);
    const std::vector<Cell*> bombs = GetHaveElementAndCellTool::GetBombCellList(*target);
    if (bombs.empty()) {
      // Only a board with no bombs and no moves left goes straight to the end. If bombs exist, the
      // removal's completion callback carries on to MovesToBombs instead.
      if (MovesLeft(*logic) <= 0) {
        EndWhenStill(*target);
      } else {
        MovesToBombs(*target, kNoBombsWait, kinds);
      }
      return;
    }
    std::vector<ElementRemoveInfo> list;
    for (Cell* cell : bombs) {
      if (cell->element() == nullptr) {
        DebugUtils::Log(DebugType::Other,
                        std::to_string(cell->row) + "   " + std::to_string(cell->col) + "    处元素为空！");
        continue;
      }
      list.emplace_back(cell, false, true, false, kBonusBombDelay, std::nullopt, -1,
                        kBonusSourceKind, true);
    }
    BoardMessages::Logic(
        LogicMessageType::RemoveElementList,
        RemoveElementListMessage(std::move(list), kBonusGap, target, 0.0f,
                                 [b, kinds] {
                                   // This callback runs after the current function has returned,
                                   // so it holds the handle and its own copy of kinds, and checks
                                   // the board again before going on.
                                   if (Board* done = b.get()) MovesToBombs(*done, kAfterBombsWait, kinds);
                                 },
                                 -1));
  });
}

// The bonus phase, step 1: the congratulation, then the coin row.
void StartBonus(Board& board, std::vector<int> kinds) {
  AfterStill(board, kCongratulationWait, [b = engine::Handle<Board>(&board), kinds = std::move(kinds)] {
    RunningLevel* logic = RunningLevel::Instance();
    Board* target = b.get();
    if (logic == nullptr || target == nullptr) return;
    // Stays set through the whole bonus phase; GameEndAction clears it.
    logic->BombToGold = true;
    if (DialogOpener* dialogs = DialogOpener::Instance()) {
      // Closing comes first, otherwise the congratulation would be closed along with the others.
      dialogs->CloseAllDialogs();
      dialogs->ShowDialog(DialogType::CongratulationDlg, {}, DialogType::None);
    }
    // The second wait is queued only now, so its 2 s of stillness start after the congratulation
    // is requested and are not shared with the first wait.
    AfterStill(*target, kCoinRowWait, [b, kinds] {
      Board* still = b.get();
      if (still == nullptr) return;
      if (LevelDisplay* ui = LevelDisplay::Instance()) {
        ui->ActiveCoinAndBookGrid(true);
        if (engine::GameObject* skills = ui->SkillRoot.get()) skills->SetActive(false);
      }
      Detonate(*still, kinds);
    });
  });
}

}  // namespace

// Books one collected target and starts its flight to the icon. Two counters are involved:
// targetListByCollect drops here, at once, and decides whether the level is finished, while
// targetList, the number on display, drops in Statements when the piece arrives. A null piece
// means there is nothing to fly.
void ProcessTool::UpdateTargetState(Board& board, int code, int layer, Element* piece) {
  const int slot = TargetSlotOf(code, true);
  RunningLevel* logic = RunningLevel::Instance();
  if (slot < 0 || logic == nullptr) return;
  std::vector<int>& left = logic->levelData.targetListByCollect;
  if (static_cast<std::size_t>(slot) < left.size()) --left[static_cast<std::size_t>(slot)];

  // A grassed cell: nothing flies, it arrives at once.
  if (piece == nullptr) {
    // isFinish has to be updated before Statements, which reads it to decide whether to start the
    // ending.
    logic->isFinish = isFinishCheck(board, slot);
    Statements(board, slot);
    return;
  }

  // The search begins at index 1, so entry 0 never matches, and an array with fewer than two
  // entries has nothing to search. The position found still counts from the start of the array: a
  // match in the second entry gives 1.
  const auto found = logic->tarIDArray.size() < 2
                         ? logic->tarIDArray.end()
                         : std::find(logic->tarIDArray.begin() + 1, logic->tarIDArray.end(), slot);
  if (found == logic->tarIDArray.end()) {
    DebugUtils::Log(DebugType::Other, "目标并非收集目标");
    return;
  }
  const int position = static_cast<int>(found - logic->tarIDArray.begin());
  const LevelDisplay* ui = LevelDisplay::Instance();
  const engine::Vector3 icon = ui != nullptr ? ui->GetCollectEndPos(position) : engine::Vector3{};
  // The icon's depth is dropped so that the flight ends at z = 0.
  const engine::Vector3 end{icon.x, icon.y, 0.0f};
  const float time = engine::Vector3::Distance(piece->transform().position(), end) / kTargetFlySpeed;
  const engine::Handle<Board> handle(&board);

  // This branch and the butterfly branch return without touching isFinish or calling Statements;
  // the message carries the board handle and the slot instead. Here the slot is sent counted from
  // 1, so slot 0 goes out as 1.
  if (slot <= 6) {
    BoardMessages::Render(RenderMessageType::CollectStandardElement,
                          std::make_shared<CollectStandardElement>(handle, piece, slot + 1, end, time, layer));
    return;
  }
  if (slot == kButterflySlot) {
    BoardMessages::Logic(LogicMessageType::ButterFlyToTarget,
                         ButterFlyToTargetMessage(&piece->transform(), end, time, handle, slot));
    return;
  }
  float scale = 0.5f;
  if (slot == kVaseSlot) {
    if (const auto shape = CellCode::VaseShape(code)) {
      // The longer side decides the scale, whichever way the vase lies: a 2 by 4 and a 4 by 2 vase
      // both get 0.25. Sides other than 4 and 6 keep 0.5.
      const int longer = std::max(shape->width, shape->height);
      if (longer == 4) scale = 0.25f;
      if (longer == 6) scale = 0.15f;
    }
  }
  BoardMessages::Render(
      slot == kPearlSlot ? RenderMessageType::CollectPearl : RenderMessageType::CollectVaseElement,
      std::make_shared<CollectVaseElement>(handle, &piece->transform(), end, time, scale));
  // Judged at launch, not on arrival. isFinish can thus turn true while pieces are still in the
  // air, and the next Statements call to run begins the ending.
  logic->isFinish = isFinishCheck(board, slot);
  // Over 3.5 units the flight takes 0.5 s, so with the lead of 0.95 the displayed count drops
  // after 1.45 s.
  BoardStep::After(time + kFlightLead, [handle, slot] {
    if (Board* arrived = handle.get()) Statements(*arrived, slot);
  });
}

// Neither parameter is used: the whole list is checked each time. Counts below zero pass as met,
// since collecting more than needed keeps lowering them, and an empty list counts as finished.
bool ProcessTool::isFinishCheck(Board&, int) {
  const RunningLevel* logic = RunningLevel::Instance();
  if (logic == nullptr) return false;
  const std::vector<int>& left = logic->levelData.targetListByCollect;
  return std::all_of(left.begin(), left.end(), [](int n) { return n < 1; });
}

// Called when a target arrives. It lowers the displayed count and, the first time it finds
// isFinish set, starts the end of the level: the accounts are settled, then either the tournament
// ending or the bonus phase follows.
void ProcessTool::Statements(Board& board, int slot) {
  RunningLevel* logic = RunningLevel::Instance();
  if (logic == nullptr) return;
  std::vector<int>& shown = logic->levelData.targetList;
  if (slot >= 0 && static_cast<std::size_t>(slot) < shown.size()) --shown[static_cast<std::size_t>(slot)];
  if (LevelDisplay* ui = LevelDisplay::Instance()) ui->UpdateTargetNum();
  // isFinishing is a latch. Later arrivals still update the displayed count above, but cannot
  // settle the accounts or start the ending a second time.
  if (logic->isFinishing || !logic->isFinish) return;

  logic->isFinishing = true;
  SendPlayerCanPlay(false);
  const int left = MovesLeft(*logic);
  const std::vector<Cell*> bombs = GetHaveElementAndCellTool::GetBombCellList(board);
  std::vector<int> kinds;
  // One bomb kind is drawn per move left, so 8 moves give 8 kinds, and none are drawn at zero or
  // below.
  for (int i = 0; i < left; ++i) {
    kinds.push_back(engine::Random::Range(static_cast<int>(ElementType::FlyBomb),
                                          static_cast<int>(ElementType::ColorBomb)));
  }
  ListRandom(kinds);
  // The accounts are settled before any bonus bomb appears, using the same kinds list that is
  // later passed down to CreateBombWhenFinish. Drawing the kinds again later would make the two
  // disagree.
  logic->SettleAccounts(bombs, kinds);

  // Tournament mode skips the congratulation and the bonus bombs and ends after half a second of
  // stillness.
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) {
    AfterStill(board, kTournamentEndWait, [b = engine::Handle<Board>(&board)] {
      if (Board* still = b.get()) EndWhenStill(*still);
    });
    return;
  }
  StartBonus(board, std::move(kinds));
}

// Both bonus flags are cleared before GameEnd is sent, so they are already down when the message
// goes out.
void ProcessTool::GameEndAction() {
  if (RunningLevel* logic = RunningLevel::Instance()) {
    logic->SetBombAutoBomb(false);
    logic->BombToGold = false;
  }
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::GameEnd);
}

void ProcessTool::GameEndUIDeal(Board& board, std::function<void()> action, float seconds) {
  SendPlayerCanPlay(false);
  // AfterFrame lets a wait of 0 finish on the first still frame.
  AfterStill(board, seconds, std::move(action), StillCheck::AfterFrame);
}

bool ProcessTool::CheckAllGrassFinished(Board& board) {
  bool all = true;
  ForEachWindowCell(board, [&](Cell& cell) { all = all && cell.isHavaGrass; });
  return all;
}

bool ProcessTool::CheckButterIsNone(Board& board) {
  bool none = true;
  ForEachWindowCell(board, [&](Cell& cell) { none = none && !cell.HaveButterfly(); });
  return none;
}

// A null piece or one that is no vase has nothing to hold it back, so the answer is true.
bool ProcessTool::VaseHasNoIce(Board& board, Element* vase) {
  if (vase == nullptr) return true;
  const auto shape = CellCode::VaseShape(vase->color);
  if (!shape) return true;
  // The vase extends from its own cell towards lower rows and higher columns. With its cell at row
  // 5, column 2, a vase 2 wide and 3 high covers rows 5, 4, 3 and columns 2, 3. Positions without
  // a cell are skipped.
  for (int r = vase->row(); r > vase->row() - shape->height; --r) {
    for (int c = vase->col(); c < vase->col() + shape->width; ++c) {
      const Cell* cell = board.CellAt(r, c);
      if (cell != nullptr && VaseCellHasIce(*cell)) return false;
    }
  }
  return true;
}

// Tells whether the current window has met its goals. A goal that is not in the target state
// counts as met. It is more than a query: when the butterflies are out it also sends a removal for
// the blocked cells, and it does so even if the grass is unfinished, because no part returns
// early.
bool ProcessTool::targetIsZero(Board& board) {
  const bool grass = !ElementInTargetState(static_cast<int>(ElementType::Grass)) ||
                     CheckAllGrassFinished(board);

  bool butterflies = true;
  if (ElementInTargetState(static_cast<int>(ElementType::Butterfly))) {
    butterflies = CheckButterIsNone(board);
    if (butterflies) {
      // The last butterfly of the area is out: whatever still blocks the area goes at once.
      std::vector<ElementRemoveInfo> list;
      ForEachWindowCell(board, [&](Cell& cell) {
        if (!cell.Blocked()) return;
        // The flag is set on the cell before the removal list that contains it is sent.
        cell.DestroyBlock = true;
        list.emplace_back(&cell, false, true, false, kClearAreaDelay, std::nullopt, -1, -1, true);
      });
      if (!list.empty()) {
        BoardMessages::Logic(LogicMessageType::RemoveElementList,
                             RemoveElementListMessage(std::move(list), 0.0f, &board, 0.0f, nullptr, -1));
      }
    }
  }

  bool vases = true;
  if (ElementInTargetState(static_cast<int>(ElementType::Collect_1_2))) {
    // Every vase that reaches into the area must be free of ice, on the same rule that
    // collects it.
    for (int r = 0; r < board.MaxRow; ++r) {
      for (int c = 0; c < board.MaxCol; ++c) {
        const Cell* cell = board.CellAt(r, c);
        Element* vase = cell != nullptr ? cell->lastElement.get() : nullptr;
        if (vase == nullptr || !IsVaseCode(vase->color)) continue;
        const auto shape = CellCode::VaseShape(vase->color);
        bool reaches = false;
        for (int vr = r; vr > r - shape->height && !reaches; --vr) {
          for (int vc = c; vc < c + shape->width && !reaches; ++vc) reaches = InWindow(board, vr, vc);
        }
        if (reaches && !VaseHasNoIce(board, vase)) vases = false;
      }
    }
  }

  // While jewels are in the target state the result is false, whatever the board looks like.
  const bool jewels = ElementInTargetState(static_cast<int>(ElementType::Jewel));
  return grass && butterflies && vases && !jewels;
}

// Counts the pieces standing on the cells now; null cells and cells without a piece add nothing.
int ProcessTool::GetAllCoin(const std::vector<Cell*>& cells) {
  int sum = 0;
  for (const Cell* cell : cells) {
    if (cell == nullptr) continue;
    if (const Element* piece = cell->element()) sum += GetCoinNumByBombType(piece->type());
  }
  return sum;
}

// Counts kinds that need not be on the board yet, such as the bonus bombs drawn in Statements.
int ProcessTool::GetAllCoin(const std::vector<int>& kinds) {
  int sum = 0;
  for (int kind : kinds) sum += GetCoinNumByBombType(kind);
  return sum;
}

std::vector<ActiveSkill> ProcessTool::GetSkillInfo() {
  std::vector<ActiveSkill> entries;
  const RunningLevel* logic = RunningLevel::Instance();
  if (logic == nullptr) return entries;
  const std::vector<int>& list = logic->levelData.skillProbabilityList;
  // Only the first positive entry matters, and its index, not its value, picks the skill. For 0,
  // 0, 5, 3 the index is 2, which gives one AreaBomb; the 3 is ignored. With no positive entry the
  // result is empty.
  const auto first = std::find_if(list.begin(), list.end(), [](int n) { return n > 0; });
  if (first == list.end()) return entries;
  const auto kind = [](ElementType t) { return static_cast<int>(t); };
  switch (first - list.begin()) {
    case 0:
    case 6: entries.emplace_back(1, kind(ElementType::DoubleFlyBomb)); break;
    case 1:
      entries.emplace_back(1, kind(ElementType::VerticalBomb));
      entries.emplace_back(1, kind(ElementType::HorizontalBomb));
      break;
    case 2: entries.emplace_back(1, kind(ElementType::AreaBomb)); break;
    case 3: entries.emplace_back(1, kind(ElementType::ColorBomb)); break;
    case 4:
      // Two separate draws, so both entries may be the same bomb. The upper bound is one higher
      // than the one Statements passes.
      for (int i = 0; i < 2; ++i) {
        entries.emplace_back(1, engine::Random::Range(kind(ElementType::FlyBomb),
                                                      kind(ElementType::ColorBomb) + 1));
      }
      break;
    case 5: entries.emplace_back(1, kind(ElementType::VH3Bomb)); break;
    default: break;
  }
  return entries;
}

void ProcessTool::UpdateSkillPower(Board& board, int type, Cell& cell) {
  const Element* piece = cell.element();
  const RunningLevel* logic = RunningLevel::Instance();
  if (piece == nullptr || !Element::IsStandard(piece->type()) || logic == nullptr) return;
  const std::vector<int>& list = logic->levelData.skillProbabilityList;
  // A list shorter than the colours leaves the missing colours out of the gauge.
  if (list.empty() || type < 1 || static_cast<std::size_t>(type) > list.size()) return;
  // Colour types count from 1 and the list from 0, so type 1 reads entry 0.
  const int n = list[static_cast<std::size_t>(type - 1)];
  const LevelDisplay* ui = LevelDisplay::Instance();
  const engine::Vector3 start = cell.transform().position();
  const engine::Vector3 end = ui != nullptr ? ui->GetSkillCollectEndPos() : engine::Vector3{};
  const float time = engine::Vector3::Distance(start, end) / kSkillFlySpeed;
  // Zero or less means this colour does not charge the skill. Leaving here keeps movingCount
  // untouched and rules out a division by zero below.
  if (n <= 0) return;

  // The flight counts as a moving piece, which holds back every AfterStill wait until it lands.
  // Each raise needs the matching decrease in the delayed callback, or those waits would never
  // end.
  board.SetmovingCount(board.movingCount() + 1);
  engine::Handle<engine::Transform> parent;
  if (engine::GameObject* container = board.container.get()) parent = &container->transform();
  BoardMessages::Render(RenderMessageType::CollectSkillPower,
                        std::make_shared<CollectSkillPower>(start, end, time, kSkillFlySpeed, type, parent));
  BoardStep::After(time, [b = engine::Handle<Board>(&board), n] {
    if (Board* charged = b.get()) charged->SetmovingCount(charged->movingCount() - 1);
    // Each piece adds one part in n: with n = 20 it sends 0.05, so 20 pieces add up to 1. The
    // message goes out even if the board is gone by then.
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::AddSkillPower,
                                              1.0f / static_cast<float>(n));
  });
}

}  // namespace game
