// The variant choice of a castle item: three icons, the tapped one previewed on the item
// itself; confirm applies it (and records a restyle of a built item), cancel puts the
// recorded look back.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ItemAnim;

class SelectItemUIManager : public engine::Component {
 public:
  engine::Handle<ItemAnim> selectItem;
  std::vector<engine::Handle<engine::Image>> imageArray;
  std::vector<engine::Handle<engine::Image>> bgImageArray;
  std::vector<engine::Handle<engine::Text>> textArray;
  int selectedSprite = 0;
  int selectedIndex = 0;

  void Show(ItemAnim& item);
  void ImageClick(int index);
  void SelectFirstImage() { ImageClick(0); }
  void SelectSecondImage() { ImageClick(1); }
  void SelectThirdImage() { ImageClick(2); }
  void ConfirmBtnClick();
  void CancelBtnClick();
  // The three labels from the story's item table, in the player's language.
  void ShowAllText();

  // The panel along the bottom of the castle display, hidden until an item asks for it.
  static SelectItemUIManager& Build(engine::Transform& displayRoot);

 private:
  void HideLabels();
  void Highlight(int index);
};

}  // namespace game
