// Test board for pieces and board queries.
#include "support/PieceBoard.h"

#include <string>
#include <utility>

#include "core/config/PlayGameData.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "rules/ProcessTool.h"

namespace testing_support {

// Builds a small playable board: frame loop, render manager, level controller and factory first,
// then a grid of cells under one container. Level data is filled before SetLevelInfo runs, and the
// board's size and offsets are set before the cells are positioned from it. Afterwards Place seats
// pieces on the layer their code belongs to, and the Take methods drain the render messages that
// gather in the manager's list.
PieceBoard::PieceBoard(int rows, int cols) {
  engine::GameObject& boot = engine::GameObject::Create("InitGame");
  loop = &boot.AddComponent<game::UpdateManager>();
  loop->isCanRenderUpdateInGameScene = false;  // keep render messages for the test to read
  render = &engine::GameObject::Create("RenderManager").AddComponent<game::RenderManager>();
  logic = &engine::GameObject::Create("GameLogic").AddComponent<game::GameLogic>();
  logic->levelData.move = 20;
  // Both lists get their full slot count of zeros, so the level starts with no targets until
  // SetTargets.
  logic->levelData.targetList.assign(game::LevelData::kTargetSlotCount, 0);
  logic->levelData.targetListByCollect.assign(game::LevelData::kTargetSlotCount, 0);
  logic->SetLevelInfo();
  logic->probabilityList.assign(game::LevelData::kColourCount, 1);
  logic->WeightDic = game::PlayGameData::Instance().WeightDic;
  factory = &engine::GameObject::Create("ElementGenerator").AddComponent<game::ElementGenerator>();

  engine::GameObject& boardObject = engine::GameObject::Create("Board");
  board = &boardObject.AddComponent<game::Board>();
  engine::GameObject& container = engine::GameObject::Create("container", &boardObject.transform());
  board->container = &container;
  board->MaxRow = rows;
  board->MaxCol = cols;
  // One column gives an offset of 0; nine give 0.39 - 3.51 = -3.12. Rows work the same way.
  board->offsetx = 0.39f - 0.39f * static_cast<float>(cols);
  board->offsety = 0.39f - 0.39f * static_cast<float>(rows);
  SetWindow(0, rows - 1, 0, cols - 1);
  board->cells.assign(static_cast<std::size_t>(rows), {});
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      engine::GameObject& cellObject = engine::GameObject::Create(
          "bg_" + std::to_string(r) + "_" + std::to_string(c), &container.transform());
      cellObject.transform().SetLocalPosition(game::ProcessTool::GetPosition(*board, r, c));
      game::Cell& cell = cellObject.AddComponent<game::Cell>();
      cell.row = r;
      cell.col = c;
      cell.board = board;
      cell.SetpathDirection(static_cast<int>(game::Direction::Down));
      // Cells are appended in column order, so the index within a row equals the cell's col.
      board->cells[static_cast<std::size_t>(r)].emplace_back(&cell);
    }
  }
}

game::Element* PieceBoard::Place(int code, int row, int col, bool isAnim) {
  engine::GameObject* object = factory->Create(*board, code, row, col, isAnim, true);
  if (object == nullptr) return nullptr;
  auto* piece = object->GetComponent<game::Element>();
  game::Cell& target = cell(row, col);
  if (code >= 100 && code <= 600) return piece;  // the bottom layer seats itself
  object->transform().SetLocalPosition(target.transform().localPosition());
  // The code picks the layer: 10000 to 24000 and negatives go on top, 1000000 and up at the bottom
  // of the stack as lastElement, and the rest, such as 3 or 30000, in the middle.
  if ((code >= 10000 && code <= 24000) || code < 0) {
    target.topElement = piece;
  } else if (code >= 1000000) {
    target.lastElement = piece;
  } else {
    target.Setelement(piece);
  }
  return piece;
}

game::Element* PieceBoard::PlaceRaw(int type, int color, int row, int col) {
  // `type` serves as the factory code, so it also decides the layer. The colour is overwritten
  // afterwards, and a null from the factory is passed on.
  game::Element* piece = Place(type, row, col);
  if (piece != nullptr) piece->color = color;
  return piece;
}

void PieceBoard::SetTargets(const std::vector<int>& targetList) {
  logic->levelData.targetList = targetList;
  // Short lists are padded with zeros and long ones cut to the slot count, so {5, 3} becomes 5, 3,
  // 0 and so on. The collect list then gets the same counts.
  logic->levelData.targetList.resize(game::LevelData::kTargetSlotCount, 0);
  logic->levelData.targetListByCollect = logic->levelData.targetList;
  logic->SetLevelInfo();
}

void PieceBoard::SetWindow(int rowStart, int rowEnd, int colStart, int colEnd) {
  board->levelRowStart = rowStart;
  board->levelRowEnd = rowEnd;
  board->levelColStart = colStart;
  board->levelColEnd = colEnd;
}

std::vector<game::RenderMessageEvent> PieceBoard::TakeRender() {
  std::vector<game::RenderMessageEvent> taken = std::move(render->renderMessageList);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly.
  render->renderMessageList.clear();
  return taken;
}

std::vector<game::RenderMessageType> PieceBoard::TakeRenderKinds() {
  std::vector<game::RenderMessageType> kinds;
  // This drains the list as TakeRender does, so call one or the other for the same messages.
  for (const game::RenderMessageEvent& m : TakeRender()) kinds.push_back(m.type);
  return kinds;
}

}  // namespace testing_support
