// The press arrow of the table-driven items.
#include "castle/items/SelectItemImage.h"

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

// Hides the arrow's segments at first, then lights them from the first one on as the press goes
// on.
void SelectItemImage::Awake() {
  for (const auto& segment : showImageArray) {
    if (engine::Image* image = segment.get()) image->gameObject().SetActive(false);
  }
}

void SelectItemImage::Enter(float percent) {
  gameObject().SetActive(true);
  // At 0 the first segment is already lit; 0.5 gives 4, so segments 0 to 4 show.
  const int lit = static_cast<int>(std::trunc(percent * 8));
  for (std::size_t i = 0; i < showImageArray.size(); ++i) {
    if (engine::Image* image = showImageArray[i].get()) image->gameObject().SetActive(static_cast<int>(i) <= lit);
  }
}

}  // namespace game
