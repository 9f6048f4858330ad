// The item's extra touch area.
#include "castle/items/ItemChange.h"

#include "castle/items/ItemAnim.h"

namespace game {

void ItemChange::OnMouseDown() {
  if (ItemAnim* item = parentItem.get()) item->MouseDownEvent();
}

void ItemChange::OnMouseUp() {
  if (ItemAnim* item = parentItem.get()) item->MouseUp();
}

}  // namespace game
