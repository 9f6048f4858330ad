// The skill book of the game scene.
#include "rules/SkillManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/messages/CollectSkillPower.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/types/ElementType.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "rules/BoardStep.h"
#include "rules/DealElementTool.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/LevelDisplay.h"
#include "rules/ProcessTool.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// Passed to RemoveElement as the source kind of each landing bomb, whatever the bomb's own kind
// is.
constexpr int kSkillSourceKind = static_cast<int>(ElementType::ColorBomb);
constexpr float kSkillBombDelay = 0.2f;

// Where the skill's bomb of that kind starts its flight on the display.
engine::Vector3 FlyStart(int kind) {
  const LevelDisplay* ui = LevelDisplay::Instance();
  if (ui == nullptr) return {};
  const engine::Transform* from = nullptr;
  switch (static_cast<ElementType>(kind)) {
    case ElementType::FlyBomb: from = ui->flyBombStartFlyPos.get(); break;
    case ElementType::HorizontalBomb:
    case ElementType::VerticalBomb: from = ui->VHBombStartFlyPos.get(); break;
    case ElementType::AreaBomb: from = ui->AreaBombStartFlyPos.get(); break;
    case ElementType::ColorBomb: from = ui->ColorBombStartFlyPos.get(); break;
    default: break;
  }
  // A kind with no launch point of its own, or whose launch point is not set, starts from the
  // display's own transform. Horizontal and vertical bombs share one point.
  return ui->WorldPositionOf(from != nullptr ? *from : ui->DisplayTransform());
}

// The cell is erased before it is inserted, so moving it does not list it twice. A cell that was
// not in the list is added, which makes the list one longer.
void MoveToFront(std::vector<Cell*>& cells, Cell* cell) {
  auto it = std::find(cells.begin(), cells.end(), cell);
  if (it != cells.end()) cells.erase(it);
  cells.insert(cells.begin(), cell);
}

}  // namespace

void SkillManager::Awake() { ClaimInstance(); }

void SkillManager::Start() {
  MessageDispatcher::Instance().RegisterMessageHandler(
      MessageDispatcherType::ActiveSkill, MessageHandler(this, &SkillManager::ActiveSkill));
}

void SkillManager::OnDestroy() {
  MessageDispatcher::Instance().UnRegisterMessageHandler(
      MessageDispatcherType::ActiveSkill, MessageHandler(this, &SkillManager::ActiveSkill));
}

// Only counts the request; Update or an already running drop loop spends it later.
void SkillManager::ActiveSkill(MessageDispatcherType, const BusMessage&) { ++requestNum; }

// isSkilling stays true from OpenBook until the closing wait ends, so one run is active at a time.
// A request that arrives meanwhile is spent by the running loop or, once the book is closing, by
// the next opening.
void SkillManager::Update() {
  const UpdateManager* loop = UpdateManager::Instance();
  if (loop != nullptr && !loop->isPause && !isSkilling && requestNum > 0) OpenBook();
}

void SkillManager::OpenBook() {
  BoardEffects::Sound("book_open");
  BoardMessages::Render(RenderMessageType::ControllBook, true);
  isOpeningBook = true;
  isSkilling = true;
  // The wait holds a handle rather than a raw pointer, because the component may be destroyed
  // before the time is up.
  BoardStep::After(kBookTime, [self = engine::Handle<SkillManager>(this)] {
    if (SkillManager* manager = self.get()) {
      manager->isOpeningBook = false;
      manager->StartDropLoop();
    }
  });
}

void SkillManager::StartDropLoop() {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float clock = 0.0f;
  // The clock lives in the mutable lambda, so each run starts from zero. It is tested before
  // deltaTime is added: with frames of 0.06 s it reads 0.24 on the fifth call, which makes the
  // first drop, and later drops follow every fourth call.
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [clock, self = engine::Handle<SkillManager>(this)](float deltaTime) mutable {
        SkillManager* manager = self.get();
        if (manager == nullptr) return true;
        // Tested ahead of the clock, so the book starts closing on the call after the last drop,
        // without waiting for another gap or for bombs still in flight.
        if (manager->requestNum <= 0) {
          manager->CloseBook();
          return true;
        }
        if (clock > kDropGap) {
          clock = 0.0f;
          // Spent before the attack, so a request is used up even when Attack finds no board or no
          // free cell, and the loop can still reach zero.
          --manager->requestNum;
          manager->Attack();
        }
        clock += deltaTime;
        return false;
      }));
}

void SkillManager::CloseBook() {
  BoardEffects::Sound("book_close");
  BoardMessages::Render(RenderMessageType::ControllBook, false);
  isClosingBook = true;
  BoardStep::After(kBookTime, [self = engine::Handle<SkillManager>(this)] {
    if (SkillManager* manager = self.get()) {
      manager->isClosingBook = false;
      // Cleared only after the closing wait, which keeps Update from reopening a book that is
      // still closing.
      manager->isSkilling = false;
    }
  });
}

void SkillManager::Attack() {
  RunningLevel* logic = RunningLevel::Instance();
  Board* board = logic != nullptr ? logic->currentBoard.get() : nullptr;
  if (board == nullptr) return;
  std::vector<Cell*> cells;
  // Fills cells as well as returning the touching pairs; both lists are shuffled below, so targets
  // differ from drop to drop.
  std::vector<TwoCellNear> pairs = GetHaveElementAndCellTool::GetTwoNormalCellNear(*board, cells);
  if (cells.empty()) {
    DebugUtils::LogError(DebugType::Other, "场景中没有可以放置炸弹的位置");
    return;
  }
  ProcessTool::ListRandom(cells);
  ProcessTool::ListRandom(pairs);

  std::vector<int> kinds;
  // The struct needs its namespace here because the method ActiveSkill hides the name inside the
  // class. Combined kinds are split into two single bombs: a VH3Bomb entry with num 2 adds area,
  // vertical, area, vertical.
  for (const game::ActiveSkill& entry : ProcessTool::GetSkillInfo()) {
    const auto kind = static_cast<ElementType>(entry.boomType);
    if (kind == ElementType::VH3Bomb || kind == ElementType::DoubleFlyBomb) {
      for (int i = 0; i < entry.num; ++i) {
        if (kind == ElementType::VH3Bomb) {
          kinds.push_back(static_cast<int>(ElementType::AreaBomb));
          kinds.push_back(static_cast<int>(ElementType::VerticalBomb));
        } else {
          kinds.push_back(static_cast<int>(ElementType::FlyBomb));
          kinds.push_back(static_cast<int>(ElementType::FlyBomb));
        }
      }
      // These two land on touching pieces when there are any.
      if (!pairs.empty()) {
        Cell* first = pairs.front().cell1.get();
        Cell* second = pairs.front().cell2.get();
        if (first != nullptr && second != nullptr) {
          MoveToFront(cells, first);
          MoveToFront(cells, second);
        }
      }
    } else {
      for (int i = 0; i < entry.num; ++i) kinds.push_back(entry.boomType);
    }
  }

  // Kinds and cells are paired by index, so the shorter list sets the number of bombs: five kinds
  // with three free cells drop three.
  const std::size_t count = std::min(kinds.size(), cells.size());
  for (std::size_t i = 0; i < count; ++i) {
    Cell* cell = cells[i];
    const int kind = kinds[i];
    BoardEffects::Sound("moves_to_booster_fly");
    const engine::Vector3 start = FlyStart(kind);
    const engine::Vector3 at = cell->transform().position();
    const engine::Vector3 end{at.x, at.y, 0.0f};
    // Seconds in the air, from distance over speed: 7 units at 14 per second take 0.5 s. The
    // display message and the landing wait share this value, so they must stay in step.
    const float flight = engine::Vector3::Distance(start, end) / kBombFlySpeed;
    BoardMessages::Render(RenderMessageType::ActiveSkill, std::make_shared<CollectSkillPower>(start, end, flight));
    // Raised once for each bomb in flight and lowered by its landing step; the two must stay
    // paired.
    board->SetmovingCount(board->movingCount() + 1);
    BoardStep::After(flight, [b = engine::Handle<Board>(board), c = engine::Handle<Cell>(cell), kind] {
      Board* target = b.get();
      if (target == nullptr) return;
      // Lowered before the cell is looked up, so a cell that vanished during the flight still
      // gives its count back.
      target->SetmovingCount(target->movingCount() - 1);
      if (Cell* landed = c.get()) {
        DealElementTool::RemoveElement(*target, *landed, false, true, false, std::nullopt, kind,
                                       kSkillSourceKind, kSkillBombDelay, true);
      }
    });
  }
}

}  // namespace game
