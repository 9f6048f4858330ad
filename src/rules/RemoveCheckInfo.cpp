// The dry run's verdict on one piece.
#include "rules/RemoveCheckInfo.h"

#include <utility>

#include "board/Board.h"
#include "board/Element.h"
#include "rules/ProcessTool.h"

namespace game {

RemoveCheckInfo::RemoveCheckInfo(int32_t type, std::optional<ElementList> list, Board* board,
                                 Element* owner)
    : type(type), board(board), owner(owner) {
  if (!list) return;
  ProcessTool::DelReapet(*list);
  for (const engine::Handle<Element>& piece : *list) {
    if (const Element* e = piece.get()) totalWeight += e->getWeight();
  }
  this->list = std::move(list);
}

}  // namespace game
