// Test board for pieces and board queries, with the loop, render side, controller and factory.
#pragma once

#include <any>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementGenerator.h"
#include "board/messages/RenderMessageType.h"
#include "core/app/UpdateManager.h"
#include "level/GameLogic/GameLogic.h"
#include "level/RenderManager.h"

namespace testing_support {

class PieceBoard {
 public:
  // Every cell flows Down and the window is the whole grid. Needs a fresh engine.
  PieceBoard(int rows, int cols);

  game::Cell& cell(int row, int col) const { return *board->CellAt(row, col); }
  // A piece made by the factory for the code, seated on its cell's layer; null when the
  // factory makes none.
  game::Element* Place(int code, int row, int col, bool isAnim = false);
  // A plain piece with the given kind and code on the middle layer, not through the factory.
  game::Element* PlaceRaw(int type, int color, int row, int col);

  // The level's target counts, with tarIDArray rebuilt from them.
  void SetTargets(const std::vector<int>& targetList);
  // The window, inclusive.
  void SetWindow(int rowStart, int rowEnd, int colStart, int colEnd);

  // Render messages posted since the last call, with their kinds.
  std::vector<game::RenderMessageEvent> TakeRender();
  std::vector<game::RenderMessageType> TakeRenderKinds();
  // Logic messages posted and not yet handled.
  std::vector<game::LogicMessageEvent>& Logic() const { return loop->logicMessageList; }

  game::UpdateManager* loop = nullptr;
  game::RenderManager* render = nullptr;
  game::GameLogic* logic = nullptr;
  game::ElementGenerator* factory = nullptr;
  game::Board* board = nullptr;
};

}  // namespace testing_support
