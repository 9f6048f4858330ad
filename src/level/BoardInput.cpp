// The pointer on the board: taps, swipes and the end of a drag.
#include "level/BoardInput.h"

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/types/DropType.h"
#include "engine/input/Input.h"
#include "engine/input/MouseEvents.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// The pieces a player can touch: the colours, the bombs, shells, jewels and chests.
bool IsTouchable(int type) {
  // Both ranges include their ends: 7 and 10 pass, while 8 and 9 between them do not.
  return (type >= 1 && type <= 7) || (type >= 10 && type <= 14) || type == 21 || type == 22 ||
         type == 51 || type == 52 || type == 61 || type == 62;
}

// Where the pointer is on the board's plane.
engine::Vector3 PointerInWorld() {
  engine::Vector3 pointer = engine::Input::mousePosition();
  // Without a main camera the screen position is returned unconverted.
  if (const engine::Camera* camera = engine::Camera::main()) pointer = camera->ScreenToWorldPoint(pointer);
  return pointer;
}

}  // namespace

void BoardInput::Step(GameLogic& logic, float deltaTime) {
  // The pointer's leaving comes first, as the engine's pointer events come before the frame.
  engine::Collider2D* now = engine::MouseEvents::Over();
  // The stored handle is updated before the leave is handled, so one crossing is reported once. A
  // collider destroyed since the last step reads as null and reports no leave.
  if (over_.get() != now) {
    engine::Collider2D* left = over_.get();
    over_ = now;
    Element* piece = left != nullptr ? left->GetComponent<Element>() : nullptr;
    if (piece != nullptr && piece->isActiveAndEnabled()) PointerLeft(*piece);
  }

  logic.currentClickCD += deltaTime;
  Board* current = logic.currentBoard.get();
  const bool pressed = engine::Input::GetMouseButtonDown(0);
  // A press counts only after more than pressClickCD seconds and while no piece of the board is
  // moving. Otherwise the frame goes on to the release check.
  if (pressed && logic.currentClickCD > logic.pressClickCD && current != nullptr && current->movingCount() == 0) {
    Press(logic);
    return;
  }
  if (current != nullptr && engine::Input::GetMouseButtonUp(0)) {
    if (Element* dragging = current->currentDragElem.get()) {
      dragging->dragged = false;
      current->currentDragElem = nullptr;
    }
  }
}

void BoardInput::Press(GameLogic& logic) {
  // The cooldown restarts here, before the hit test, so a press on empty space also delays the
  // next one.
  logic.currentClickCD = 0.0f;
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Vector3 screen = engine::Input::mousePosition();
  // The depth is the camera's distance to the z = 0 plane: a camera at z = -10 gives 10.
  engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
  world.z = 0.0f;
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  Element* piece = hit != nullptr ? hit->GetComponent<Element>() : nullptr;
  if (piece == nullptr || !logic.isUserCanPlay) return;
  Board* board = piece->board.get();
  if (board == nullptr || !GetHaveElementAndCellTool::CheckCellInCrrentArea(*board, *piece)) return;
  Cell* cell = board->CellAt(piece->row(), piece->col());
  if (cell == nullptr) return;
  // A booster hit can destroy the piece. The handle then reads null, and the raw pointer must not
  // be used again.
  const engine::Handle<Element> tapped(piece);
  if (logic.dropType() == DropType::Spoon || logic.dropType() == DropType::Hammer) logic.BoosterHit(*board, *cell);
  if (tapped.get() == nullptr) return;
  if (cell->Blocked() || !IsTouchable(piece->type()) || piece->moving()) return;
  logic.SelectionStep(*board, *cell, *piece, world);
}

void BoardInput::PointerLeft(Element& piece) {
  const RunningLevel* logic = RunningLevel::Instance();
  if (logic == nullptr || !logic->isUserCanPlay) return;
  if (!IsTouchable(piece.type()) || !piece.dragged || piece.moving()) return;
  if (Board* owner = piece.board.get()) {
    if (engine::GameObject* tap = owner->TapEffect.get()) tap->SetActive(false);
    owner->currentTouchElem = nullptr;
  }
  // Cleared before the swipe, so leaving the piece again in the same drag cannot swipe twice.
  piece.dragged = false;
  // The vector is start minus current, so it points against the pointer's travel: a drag from x =
  // 1 to x = 3 passes x = -2.
  piece.ProcessDrag(piece.dragStartPos - PointerInWorld());
}

}  // namespace game
