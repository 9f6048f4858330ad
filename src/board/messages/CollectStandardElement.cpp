// Render payload of a collected colour piece.
#include "board/messages/CollectStandardElement.h"

#include "board/Element.h"
#include "engine/objects/Transform.h"

namespace game {

// Records the piece's position once, at construction, so later movement of the piece does not
// change InitPos.
CollectStandardElement::CollectStandardElement(engine::Handle<Board> board,
                                               engine::Handle<Element> element, std::int32_t type,
                                               engine::Vector3 EndPos, float delay,
                                               std::int32_t layer)
    : type(type),
      EndPos(EndPos),
      delay(delay),
      board(std::move(board)),
      element(std::move(element)),
      layer(layer) {
  // The parameter `element` hides the member and has already been moved from, so the handle must
  // be read through `this->element`.
  if (const Element* piece = this->element.get()) InitPos = piece->transform().position();
}

}  // namespace game
