// The pointer on the board: a swipe over the real pointer, and the rules of a pointer leaving a
// dragged piece.
#include "level/BoardInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/SwitchMessage.h"
#include "core/events/MessageDispatcher.h"
#include "core/events/MessageHandler.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "level/GameLogic/GameLogic.h"
#include "support/BoardFixture.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"

namespace game {
namespace {

using testing_support::BusRecorder;
using testing_support::PieceBoard;
using testing_support::TestBoard;
using testing_support::TestLevel;
using Msg = MessageDispatcherType;

// A power of two, so the frame times add up without rounding.
constexpr float kDt = 1.0f / 64.0f;

// A level in play under a camera, with input on.
class BoardInputPlay : public testing_support::BoardFixture {
 protected:
  // The resolution that Open sets is shared, so it must not reach the next test.
  ~BoardInputPlay() override { engine::Screen::Reset(); }

  void Open() {
    TestBoard b;
    for (int r = 0; r < 5; ++r) {
      std::vector<int> row;
      // Neighbours in a row differ by 2 and neighbours in a column by 1, counted round 5, so no
      // two equal pieces touch. The bottom or top row reads 1, 3, 5, 2, 4. The board therefore
      // starts without a match that would move pieces before the swipe.
      for (int c = 0; c < 5; ++c) row.push_back(1 + (r + 2 * c) % 5);
      b.rowsTopFirst.push_back(row);
    }
    Build(TestLevel({b}), 3);
    logic().levelData.move = 20;
    logic().stepsMoves = true;
    // Registered before the frames run, so that the message that allows play reaches the logic.
    // The check at the end of Open depends on it.
    MessageDispatcher::Instance().RegisterMessageHandler(
        Msg::PlayerCanPlay, MessageHandler(&logic(), &GameLogic::EnableOrDeEnablePlayerControll));
    engine::Screen::SetResolution(1000, 1000);
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    // Halfway between two opposite corner cells, which puts the board in the middle of the view
    // whatever its position in the world.
    const engine::Vector3 middle = (CellAt(0, 0).transform().position() + CellAt(4, 4).transform().position()) * 0.5f;
    cam.transform().SetPosition({middle.x, middle.y, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    Step(30, kDt);
    ASSERT_TRUE(logic().isUserCanPlay);
  }
  GameLogic& logic() { return *sim.logic(); }
  engine::Vector2 ScreenOf(int row, int col) const {
    // Needs the main camera, so Open must have run before.
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(CellAt(row, col).transform().position());
    return {p.x, p.y};
  }
};

TEST_F(BoardInputPlay, DraggingAPieceOntoItsNeighbourSwapsThem) {
  Open();
  BusRecorder& swaps = BusRecorder::Create({Msg::SwitchElement});
  // Taken before the swipe, because after a swap the cell may hold another piece.
  Element* dragged = CellAt(2, 2).element();
  engine::Input::InjectPointer(ScreenOf(2, 2), engine::PointerState::Down);
  Step(1, kDt);
  EXPECT_TRUE(dragged->dragged);
  // The button stays down while the pointer moves to the neighbour. Leaving the piece is what
  // starts the swap, not the release.
  engine::Input::InjectPointer(ScreenOf(2, 3), engine::PointerState::Held);
  Step(1, kDt);
  EXPECT_FALSE(dragged->dragged) << "the pointer left the piece";
  EXPECT_EQ(board->currentTouchElem.get(), nullptr);
  // Releasing over the neighbour must not add a second swap.
  engine::Input::InjectPointer(ScreenOf(2, 3), engine::PointerState::Up);
  Step(2, kDt);
  EXPECT_EQ(swaps.Count(Msg::SwitchElement), 1) << "one swap, from the swipe alone";
}

TEST_F(BoardInputPlay, APressThatStaysOnThePieceSwipesNothing) {
  Open();
  BusRecorder& swaps = BusRecorder::Create({Msg::SwitchElement});
  engine::Input::InjectPointer(ScreenOf(2, 2), engine::PointerState::Down);
  Step(1, kDt);
  engine::Input::InjectPointer(ScreenOf(2, 2), engine::PointerState::Held);
  Step(3, kDt);
  engine::Input::InjectPointer(ScreenOf(2, 2), engine::PointerState::Up);
  Step(2, kDt);
  EXPECT_EQ(swaps.Count(Msg::SwitchElement), 0);
  EXPECT_FALSE(CellAt(2, 2).element()->dragged) << "the release ends the drag";
}

// The leaving itself, on a piece among plain neighbours.
class PointerLeft : public testing_support::EngineFixture {
 protected:
  // A piece in the middle of a 9 by 9 board with four different neighbours, so a swipe in any of
  // the four directions has a piece to swap with.
  PointerLeft() {
    b.logic->isUserCanPlay = true;
    piece = b.Place(1, 4, 4);
    b.Place(2, 4, 3);
    b.Place(3, 4, 5);
    b.Place(4, 5, 4);
    b.Place(5, 3, 4);
  }
  std::vector<Direction> PostedSwaps() const {
    std::vector<Direction> dirs;
    for (const LogicMessageEvent& m : b.Logic()) {
      if (m.type == LogicMessageType::SwitchElement) {
        // The message type decides what the variant holds. If a swap message carried another kind
        // of content, this would throw and fail the test.
        dirs.push_back(std::get<std::shared_ptr<SwitchMessage>>(m.message)->dir);
      }
    }
    return dirs;
  }

  PieceBoard b{9, 9};
  Element* piece = nullptr;
};

TEST_F(PointerLeft, LeavingADraggedPieceEndsTheDrag) {
  piece->dragged = true;
  b.board->currentTouchElem = piece;
  // From x 0.5 to the pointer at 0 the move is -0.5 across and 0 up or down, so it counts as a
  // swipe to the left.
  piece->dragStartPos = engine::Vector3{0.5f, 0, 0};  // no camera: the pointer is read as (0, 0)
  BoardInput::PointerLeft(*piece);
  EXPECT_FALSE(piece->dragged);
  EXPECT_FALSE(b.board->currentTouchElem);
  EXPECT_EQ(PostedSwaps(), std::vector<Direction>{Direction::Left});
}

TEST_F(PointerLeft, LeavingIsIgnoredWhilePlayIsOff) {
  b.logic->isUserCanPlay = false;
  piece->dragged = true;
  piece->dragStartPos = engine::Vector3{0.5f, 0, 0};
  BoardInput::PointerLeft(*piece);
  // With play off the call returns without touching the piece, so the drag is still marked and has
  // to be ended elsewhere.
  EXPECT_TRUE(piece->dragged);
  EXPECT_TRUE(PostedSwaps().empty());
}

}  // namespace
}  // namespace game
