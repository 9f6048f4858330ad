// One piece or marker of an editor cell: an object whose picture child shows a cell code's
// picture from the element picture table, or a marker's own picture.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteRef.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class EditorElement : public engine::Component {
 public:
  // Size of a piece's picture in the piece's own units; a cell is 128 / 150 of them across.
  static constexpr float kPictureSize = 0.8f;
  // Vase pictures are drawn for the largest block (3 x 6 cells) and scaled down for the others.
  static constexpr float kCellInPieceUnits = 128.0f / 150.0f;

  engine::Handle<engine::GameObject> img;
  int32_t row = 0;
  int32_t col = 0;
  int32_t color = -1;
  bool dragged = false;
  int32_t dragDirection = 0;
  engine::Vector3 dragStartPos;
  bool moving = false;
  int32_t type = 0;

  // Shows the code's picture (when the table has one) and takes the code as colour and type.
  void CreateStandard(int32_t code);
  // The picture of a bomb kind; colour unset.
  void CreateBomb(int32_t bombType);
  bool IsBomb() const;

  // Shows a picture (none hides it) at the piece's picture size times scale.
  void ShowPicture(const std::optional<engine::SpriteRef>& sprite, float scale = 1.0f);
  // Draws the picture above or below the other cells' pictures, as sprites sort.
  void SetSortingOrder(int order);
  engine::Image* picture() const;

 private:
  void ResetPicturePlacement();
};

}  // namespace game
