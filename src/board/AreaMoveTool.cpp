// Board areas: anchors, the window, area moves and the slide between boards.
#include "board/AreaMoveTool.h"

#include <string>
#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/app/ExtendMethod.h"
#include "core/events/MessageDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "rules/RemoveMatchTool.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// The pointer leads into the board's own areaList, which Board::Create assigns afresh, so don't
// keep it. An index such as 3 with three areas is logged and gives null, and the callers then
// leave the board untouched.
const Area* AreaOf(const Board& board, int areaIndex) {
  if (areaIndex < 0 || areaIndex >= static_cast<int>(board.data.areaList.size())) {
    DebugUtils::LogError(DebugType::Other, "no area " + std::to_string(areaIndex) + " on this board");
    return nullptr;
  }
  return &board.data.areaList[static_cast<std::size_t>(areaIndex)];
}

constexpr const char* kMoveSound = "board_moving";

void PlayMoveSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(kMoveSound, false, 1.0f);
}

// An index missing from AreaPosDic gives the zero anchor without a log entry, so the dictionary
// has to be filled from InitAreaPos before a move.
engine::Vector2 AnchorOf(const Board& board, int areaIndex) {
  const auto it = board.AreaPosDic.find(areaIndex);
  return it != board.AreaPosDic.end() ? it->second : engine::Vector2::zero();
}

// Matches what already stands in the new window, then hands control back.
void FinishAreaMove(Board& board) {
  RunningLevel* logic = RunningLevel::Instance();
  // Both bounds belong to the window. Each match attempt overwrites removeTrue, so after the loop
  // it holds the outcome for the last free piece.
  for (int row = board.levelRowStart; row <= board.levelRowEnd; ++row) {
    for (int col = board.levelColStart; col <= board.levelColEnd; ++col) {
      Cell* cell = board.CellAt(row, col);
      if (cell == nullptr || cell->empty || cell->Blocked() || cell->element() == nullptr) continue;
      const int outcome = RemoveMatchTool::RemoveMatch(board, cell->element(), false);
      if (logic != nullptr) logic->removeTrue = outcome;
    }
  }
  board.canCheckAreaChange = false;
  if (logic != nullptr) logic->isAreaMoving = false;
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
}

}  // namespace

std::map<int, engine::Vector2> AreaMoveTool::InitAreaPos(const Board& board) {
  std::map<int, engine::Vector2> anchors;
  const double w = board.data.width;
  const double h = board.data.height;
  for (std::size_t i = 0; i < board.data.areaList.size(); ++i) {
    const Area& area = board.data.areaList[i];
    // A cell's centre lies half a cell past its index, hence the final 0.5. On a board 18 wide,
    // columns 0 to 8 give 9 - 4 - 0.5 = 4.5 cells to the right. Dividing by 2.0 keeps the half
    // when an area spans an even number of columns.
    const double x = Board::CellSize * (w / 2.0 - (area.start.x + area.end.x) / 2.0 - 0.5);
    const double y = Board::CellSize * (h / 2.0 - (area.start.y + area.end.y) / 2.0 - 0.5);
    anchors[static_cast<int>(i)] = {static_cast<float>(x), static_cast<float>(y)};
  }
  return anchors;
}

void AreaMoveTool::SetWindow(Board& board, int areaIndex) {
  const Area* area = AreaOf(board, areaIndex);
  if (area == nullptr) return;
  board.levelColStart = area->start.x;
  board.levelColEnd = area->end.x;
  board.levelRowStart = area->end.y;
  board.levelRowEnd = area->start.y;
}

// Unlike SetAnchorPoint, this neither raises isAreaMoving nor sweeps for matches. The window
// changes at once, even if the container moves later or doesn't exist.
void AreaMoveTool::SetAnchorPointByInit(Board& board, int areaIndex, bool isAnim) {
  if (AreaOf(board, areaIndex) == nullptr) return;
  SetWindow(board, areaIndex);
  engine::GameObject* container = board.container.get();
  if (container == nullptr) return;
  const engine::Vector2 anchor = AnchorOf(board, areaIndex);
  if (isAnim) {
    ExtendMethod::DOGameTweenLocalMove(container->transform(), anchor.x, anchor.y, 0.0f, kMoveTime)
        ->SetDelay(kMoveDelay);
  } else {
    container->transform().SetLocalPosition({anchor.x, anchor.y, 0.0f});
  }
}

void AreaMoveTool::SetAnchorPoint(Board& board, int areaIndex, bool isAnim) {
  if (AreaOf(board, areaIndex) == nullptr) return;
  SetWindow(board, areaIndex);
  const engine::Vector2 anchor = AnchorOf(board, areaIndex);
  // FinishAreaMove lowers this flag again: at once without a container or animation, otherwise
  // when the tween completes.
  if (RunningLevel* logic = RunningLevel::Instance()) logic->isAreaMoving = true;
  engine::GameObject* container = board.container.get();
  if (container == nullptr) {
    FinishAreaMove(board);
    return;
  }
  if (!isAnim) {
    container->transform().SetLocalPosition({anchor.x, anchor.y, 0.0f});
    FinishAreaMove(board);
    return;
  }
  PlayMoveSound();
  // The callback runs about two seconds later, one of delay and one of travel. The board may be
  // gone by then, and the handle lets the callback find that out where a plain reference would
  // dangle.
  const engine::Handle<Board> target(board);
  ExtendMethod::DOGameTweenLocalMove(container->transform(), anchor.x, anchor.y, 0.0f, kMoveTime)
      ->SetDelay(kMoveDelay)
      .OnComplete([target] {
        if (Board* b = target.get()) FinishAreaMove(*b);
      });
}

void AreaMoveTool::DoMapChange(engine::Transform& mapGrid, engine::Vector3 targetPos, float time,
                               std::function<void()> action) {
  PlayMoveSound();
  ExtendMethod::DOGameTweenLocalMove(mapGrid, targetPos.x, targetPos.y, targetPos.z, time)
      ->OnComplete([action = std::move(action)] {
        // Calling an empty std::function throws, and the header's default argument is an empty
        // one.
        if (action) action();
      });
}

}  // namespace game
