// The level-end bonus, coin flight and butterfly flight of the board's logic messages.
#include "level/BonusRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/ButterFlyToTargetMessage.h"
#include "board/messages/CreateBombWhenFinish.h"
#include "board/messages/GoldFlyToTargetMessage.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/StepToBomb.h"
#include "core/app/ActionUpdate.h"
#include "core/types/ElementType.h"
#include "core/app/GlobalVariables.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/objects/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/DealElementTool.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/LevelDisplay.h"
#include "rules/ProcessTool.h"

namespace game {

namespace {

// Plays the level-end bonus, the coin flights and the butterfly flight, moving things with
// per-frame updates added to the loop. The bonus launches one flight per target cell, waits until
// all have landed, then posts a removal list of the board's bomb cells. The action of that list
// watches the board and ends the level once it rests. Coins in the air are counted in
// GlobalVariables::FlyingGoldCoinCount, which the watch also reads, so it holds off while coins
// fly. The updates keep handles, because a board, cell or effect can be destroyed in mid-flight.
constexpr float kLaunchGap = 0.3f;
constexpr float kBonusGap = 0.07f;
// Used twice: as the time the board must stay still, and as the delay passed on to the end-of-game
// step.
constexpr float kRestWait = 0.5f;
constexpr float kCoinGap = 0.1f;
// A distance, not a time: a coin this close to its goal counts as landed.
constexpr float kCoinArrival = 0.2f;
constexpr int kCoinEffect = 50000009;
constexpr int kButterflyEffect = 23;
constexpr float kButterflySpeed = 8.0f;
constexpr float kButterflyTurn = 340.0f;  // degrees per second
constexpr float kButterflyAim = 8.0f;     // degrees off that still count as on course
constexpr float kButterflyArrival = 0.2f;

// A pooled effect when its pool exists; otherwise a plain stand-in that is destroyed on return.
engine::GameObject& EffectOrStandIn(int id, engine::Transform* parent, const char* name) {
  if (BoardEffects::HasPool(id)) return BoardEffects::Take(id, parent, true);
  return engine::GameObject::Create(name, parent);
}

void Release(engine::GameObject& effect) {
  // Hidden before it is handed back, so it leaves the screen at once.
  effect.SetActive(false);
  BoardEffects::HandBack(effect, 0.0f);
}

// Angle and length interpolated, both taken from the world origin.
engine::Vector3 Slerp(engine::Vector3 from, engine::Vector3 to, float t) {
  // A progress beyond 1 gives the end point instead of a point past it.
  t = engine::Mathf::Clamp01(t);
  const float a = from.magnitude();
  const float b = to.magnitude();
  // A vector of almost no length has no direction to divide out, so the points are joined by a
  // straight line.
  if (a < 1e-6f || b < 1e-6f) return engine::Vector3::Lerp(from, to, t);
  const engine::Vector3 u = from * (1.0f / a);
  const engine::Vector3 v = to * (1.0f / b);
  // Rounding can push the product just past 1, where acos gives NaN.
  const float cosine = std::clamp(engine::Vector3::Dot(u, v), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  engine::Vector3 dir;
  // For almost equal directions the sine below is close to 0 and would spoil the division.
  if (angle < 1e-5f) {
    dir = engine::Vector3::Lerp(u, v, t).normalized();
  } else {
    const float s = std::sin(angle);
    dir = u * (std::sin((1.0f - t) * angle) / s) + v * (std::sin(t * angle) / s);
  }
  // The length is blended separately from the direction. From (2, 0, 0) to (0, 4, 0) at t = 0.5
  // the direction is (0.71, 0.71, 0) and the length 3, which gives about (2.12, 2.12, 0).
  return dir * (a + (b - a) * t);
}

// After the bonus bombs: once the board has been still, with no coin in the air, for the rest
// wait, the level ends.
void EndOnceAtRest(const engine::Handle<Board>& board) {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float clock = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>([clock, board](float deltaTime) mutable {
    Board* still = board.get();
    if (still == nullptr) return true;
    // Any movement or flying coin starts the wait again, so the rest must be unbroken: 0.4 s of
    // stillness followed by one moving piece counts for nothing.
    if (still->movingCount() != 0 || GlobalVariables::FlyingGoldCoinCount != 0) {
      clock = 0.0f;
      return false;
    }
    clock += deltaTime;
    if (clock < kRestWait) return false;
    ProcessTool::GameEndUIDeal(*still, &ProcessTool::GameEndAction, kRestWait);
    return true;
  }));
}

}  // namespace

engine::Routine BonusRoutines::CreateBombWhenFinish(UpdateManager& loop,
                                                    std::shared_ptr<game::CreateBombWhenFinish> message) {
  GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr || message == nullptr) co_return;
  const engine::Handle<Board> board = logic->currentBoard;
  if (!board) co_return;
  // With no bombs to make there is nothing to settle, so the end step is called at once with no
  // delay.
  if (message->bombList.empty()) {
    ProcessTool::GameEndUIDeal(*board.get(), &ProcessTool::GameEndAction, 0.0f);
    co_return;
  }

  struct Flights {
    int arrivelNum = 0;
    int index_ = -1;
  };
  // Shared between this routine and the landing updates. The index starts at -1 because it is
  // raised before each launch, which gives the first target index 0.
  auto flights = std::make_shared<Flights>();
  const float dropDelay = PlayGameData::Instance().gameConfig.DropdelayTime;
  const float speed = PlayGameData::Instance().gameConfig.StepToBoomSpeed;
  for (const engine::Handle<Cell>& target : message->bombList) {
    ++flights->index_;
    // The gap comes before each launch, the first included. The level and board are looked up
    // again after it, since either can go away during the wait.
    co_await loop.WaitGameTime(kLaunchGap);
    GameLogic* level = GameLogic::Instance();
    Board* b = board.get();
    if (level == nullptr || b == nullptr) co_return;
    level->SetTotleMoveCount(level->TotleMoveCount() + 1);

    const LevelDisplay* ui = LevelDisplay::Instance();
    engine::Vector3 from;
    if (ui != nullptr) {
      const engine::Text* moves = ui->moveText.get();
      // Flights start at the move counter's text, or at the display itself when that text is
      // missing.
      from = ui->WorldPositionOf(moves != nullptr ? moves->transform() : ui->DisplayTransform());
    }
    const Cell* cell = target.get();
    // A target cell that is gone gives a flight of no length, which still has to land and be
    // counted.
    const engine::Vector3 to = cell != nullptr ? cell->transform().position() : from;
    const float distance = engine::Vector3::Distance({from.x, from.y, 0.0f}, {to.x, to.y, 0.0f});
    // A distance of 6 at speed 12 takes 0.5 s. A speed of 0 gives a flight time of 0 instead of a
    // division by zero.
    const float flight = speed > 0.0f ? distance / speed : 0.0f;
    BoardMessages::Render(RenderMessageType::StepToBomb,
                          std::make_shared<StepToBomb>(engine::Vector3{from.x, from.y, 0.0f},
                                                       engine::Vector3{to.x, to.y, 0.0f}, flight,
                                                       ContainerOf(*b)));

    // The kind is read when the flight lands, so a flight that lands after the next launch
    // takes that cell's kind.
    float clock = 0.0f;
    loop.AddUpdateToManager(std::make_shared<ActionUpdate>(
        [clock, flight, flights, board, target, message, dropDelay](float deltaTime) mutable {
          // The test includes equality, so even a flight of 0 s lands on the second call, not on
          // the first.
          if (clock <= flight) {
            clock += deltaTime;
            return false;
          }
          // Counted before the board and cell are checked. The routine waits for as many landings
          // as there are targets, and a lost cell would otherwise keep it waiting forever.
          ++flights->arrivelNum;
          Board* landedOn = board.get();
          Cell* landed = target.get();
          const auto index = static_cast<std::size_t>(flights->index_);
          // The list of kinds may be shorter than the list of cells. A landing without a kind
          // changes nothing.
          if (landedOn != nullptr && landed != nullptr && index < message->bombType.size()) {
            DealElementTool::RemoveElement(*landedOn, *landed, false, true, false, std::nullopt,
                                           message->bombType[index], -1, dropDelay, false);
          }
          return true;
        }));
  }
  while (flights->arrivelNum < static_cast<int>(message->bombList.size())) co_await engine::NextFrame{};

  // Looked up again after the wait for landings, because the level or the board may have gone in
  // the meantime.
  GameLogic* level = GameLogic::Instance();
  Board* b = board.get();
  if (level == nullptr || b == nullptr) co_return;
  level->SetBombAutoBomb(true);
  std::vector<ElementRemoveInfo> list;
  for (Cell* cell : GetHaveElementAndCellTool::GetBombCellList(*b)) {
    // An emptied cell has no piece to remove, so it stays out of the list.
    if (cell->element() == nullptr) continue;
    list.emplace_back(cell, false, true, false, dropDelay, std::nullopt, -1,
                      static_cast<int>(ElementType::ColorBomb), true);
  }
  // Posted through the queue, so the removals run in BoardRoutines::DealElment. That routine calls
  // the action after its last cell, and the watch for rest therefore starts only when the bonus
  // removals are through.
  BoardMessages::Logic(LogicMessageType::RemoveElementList,
                       RemoveElementListMessage(std::move(list), kBonusGap, board, 0.0f,
                                                [board] { EndOnceAtRest(board); }, -1));
}

engine::Routine BonusRoutines::CreateGold(UpdateManager& loop, GoldFlyToTargetMessage message) {
  struct Purse {
    int goldNum = 0;
  };
  // The coins land at different times, and each takes its share from this one remaining amount.
  auto purse = std::make_shared<Purse>();
  purse->goldNum = message.goldNum;
  const int stepNum = PlayGameData::Instance().gameConfig.OneCoinNum;
  // Rounded up so that a remainder gets its own coin: 25 gold at 10 per coin makes 3 coins. A step
  // of 0 makes none and avoids the division.
  const int coins =
      stepNum == 0 ? 0 : static_cast<int>(std::ceil(static_cast<float>(message.goldNum) / static_cast<float>(stepNum)));
  const engine::Vector3 start = message.startPos;
  const engine::Vector3 end = message.endPos;
  const float time = message.time;
  for (int i = 0; i < coins; ++i) {
    // Raised at launch and lowered at landing. The two must balance, or the wait for rest after
    // the bonus would never finish.
    ++GlobalVariables::FlyingGoldCoinCount;
    engine::GameObject& coin = EffectOrStandIn(kCoinEffect, message.parent.get(), "Coin");
    coin.transform().SetPosition(start);
    BoardEffects::Sound("booster_to_coins");
    BoardEffects::Sound("coin_fly");
    float progress = 0.0f;
    loop.AddUpdateToManager(std::make_shared<ActionUpdate>(
        [progress, start, end, time, stepNum, purse,
         flying = engine::Handle<engine::GameObject>(&coin)](float deltaTime) mutable {
          const engine::Vector3 at = Slerp(start, end, progress);
          engine::GameObject* shown = flying.get();
          if (shown != nullptr) shown->transform().SetPosition(at);
          if (engine::Vector3::Distance(at, {end.x, end.y, 0.0f}) >= kCoinArrival) {
            // The fraction of the flight covered by this frame: 0.02 s of a 0.5 s flight adds
            // 0.04. A flight time of 0 jumps to the end on the next call.
            progress = time > 0.0f ? progress + deltaTime / time : 1.0f;
            return false;
          }
          BoardEffects::Sound("coin_collect");
          if (shown != nullptr) Release(*shown);
          if (LevelDisplay* ui = LevelDisplay::Instance()) {
            // The last coin pays only what is left. With 25 gold and a step of 10 the coins add
            // 10, 10 and 5, because 5 - 10 is below 0.
            ui->UpdateCoinNumInGameScene(purse->goldNum - stepNum < 0 ? purse->goldNum : stepNum);
          }
          purse->goldNum -= stepNum;
          --GlobalVariables::FlyingGoldCoinCount;
          return true;
        }));
    // The wait does not depend on a landing, so several coins can be in the air together.
    co_await loop.WaitGameTime(kCoinGap);
  }
}

void BonusRoutines::ButterFlyToTarget(UpdateManager& loop, const ButterFlyToTargetMessage& message) {
  Board* board = message.board.get();
  engine::Transform* butterfly = message.element.get();
  if (board == nullptr) return;
  BoardMessages::Render(RenderMessageType::ButterFly, std::any{});
  engine::GameObject& effect = EffectOrStandIn(kButterflyEffect, ContainerOf(*board), "ButterFly");
  effect.SetActive(true);
  effect.transform().SetRotation(engine::Quaternion::identity());
  if (butterfly != nullptr) {
    // The position is taken before the piece is destroyed, so the effect starts exactly where the
    // piece was.
    effect.transform().SetPosition(butterfly->position());
    engine::Object::Destroy(&butterfly->gameObject());
  }
  BoardEffects::Sound("collect_butterfly");
  if (GameLogic* logic = GameLogic::Instance()) {
    // The finish check is made at take-off, while ProcessTool::Statements waits for the landing.
    logic->isFinish = ProcessTool::isFinishCheck(*board, message.flag);
  }

  const engine::Vector3 end{message.endPos.x, message.endPos.y, 0.0f};
  loop.AddUpdateToManager(std::make_shared<ActionUpdate>(
      [end, board = message.board, flag = message.flag,
       flying = engine::Handle<engine::GameObject>(&effect)](float deltaTime) {
        engine::GameObject* shown = flying.get();
        Board* target = board.get();
        // If the effect or the board is gone the flight just ends, and the landing step is not
        // run.
        if (shown == nullptr || target == nullptr) return true;
        engine::Transform& t = shown->transform();
        const engine::Vector3 at = t.position();
        engine::Vector3 d{end.x - at.x, end.y - at.y, 0.0f};
        d = d.normalized();
        const engine::Vector3 up =
            (t.rotation() * engine::Vector3{0.0f, 1.0f, 0.0f}).normalized();
        const float cosine = std::clamp(engine::Vector3::Dot(up, d), -1.0f, 1.0f);
        const float degrees = std::acos(cosine) * 180.0f / 3.14159265f;
        // It only ever turns clockwise: a counter inside that turning circle could never come
        // into its aim, and the butterfly would circle for good, so it heads straight for it.
        const float radius = kButterflySpeed / (kButterflyTurn * 3.14159265f / 180.0f);
        // The centre lies to the right of the heading, as the turn is clockwise. 340 degrees are
        // about 5.93 radians, so at speed 8 the circle has a radius of about 1.35.
        const engine::Vector3 centre{at.x + up.y * radius, at.y - up.x * radius, 0.0f};
        const bool outOfReach = engine::Vector3::Distance(centre, end) < radius;
        if (degrees > kButterflyAim && !outOfReach) {
          // A frame of 0.02 s turns it by 6.8 degrees.
          t.SetRotation(t.rotation() * engine::Quaternion::Euler(0.0f, 0.0f, -kButterflyTurn * deltaTime));
        } else {
          // The angle is measured from the up axis and grows counterclockwise, hence the minus: a
          // goal straight to the right, d = (1, 0), gives -90 degrees.
          t.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, std::atan2(-d.x, d.y) * 180.0f / 3.14159265f));
        }
        const engine::Vector3 heading = t.rotation() * engine::Vector3{0.0f, 1.0f, 0.0f};
        // Uses the heading after this frame's turn. At 0.02 s the step is 0.16 units.
        t.SetPosition(t.position() + heading * (kButterflySpeed * deltaTime));
        const engine::Vector3 now = t.position();
        // On the plane: the counter's depth is 0 whatever the board's is.
        if (engine::Vector3::Distance({now.x, now.y, 0.0f}, end) >= kButterflyArrival) return false;
        Release(*shown);
        // Runs once, since returning true ends the update.
        ProcessTool::Statements(*target, flag);
        return true;
      }));
}

}  // namespace game
