// One piece or marker of an editor cell.
#include "tools/editor/EditorElement.h"

#include "core/types/ElementType.h"
#include "core/config/GeneralConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Shows one picture for a piece or marker of an editor cell. CreateStandard and CreateBomb look
// the code up in the picture table and pass the result to ShowPicture, which resets the placement
// before applying its own scale. Vase codes then get a size, scale and turn of their own, so that
// step has to follow ShowPicture. Every step does without a missing image object.
std::optional<engine::SpriteRef> TablePicture(int32_t code) {
  const auto it = GeneralConfig::ElementPictures.find(code);
  if (it == GeneralConfig::ElementPictures.end()) return std::nullopt;
  return it->second;
}

// Vase pictures show the 3 x 6 block; the smaller blocks are the same picture scaled down, the
// lying ones turned a quarter.
struct VaseLook {
  float scale = 1.0f;
  bool lying = false;
};

// Scales are fractions of the 3 x 6 block: 0.667 gives about 2 x 4 cells and 0.33 about 1 x 2.
// Nothing is returned for codes that are not vases.
std::optional<VaseLook> VaseLookOf(int32_t code) {
  switch (static_cast<ElementType>(code)) {
    case ElementType::Collect_1_2: return VaseLook{0.33f, false};
    case ElementType::Collect_2_1: return VaseLook{0.33f, true};
    case ElementType::Collect_2_4: return VaseLook{0.667f, false};
    case ElementType::Collect_4_2: return VaseLook{0.667f, true};
    case ElementType::Collect_3_6: return VaseLook{1.0f, false};
    case ElementType::Collect_6_3: return VaseLook{1.0f, true};
    default: return std::nullopt;
  }
}

}  // namespace

engine::Image* EditorElement::picture() const {
  return img ? img->GetComponent<engine::Image>() : nullptr;
}

// Undoes the size, turn and scale of an earlier vase, so an element can be given a new picture.
void EditorElement::ResetPicturePlacement() {
  if (!img) return;
  engine::Transform& t = img->transform();
  t.SetLocalPosition(engine::Vector3::zero());
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetLocalScale(engine::Vector3::one());
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&t))
    rect->SetSizeDelta({kPictureSize, kPictureSize});
}

void EditorElement::ShowPicture(const std::optional<engine::SpriteRef>& sprite, float scale) {
  ResetPicturePlacement();
  engine::Image* image = picture();
  if (image == nullptr) return;
  image->SetSprite(sprite);
  // An image without a sprite would draw a plain rectangle; a missing picture shows nothing.
  image->SetEnabled(sprite.has_value());
  img->transform().SetLocalScale({scale, scale, scale});
}

void EditorElement::CreateStandard(int32_t code) {
  ShowPicture(TablePicture(code));
  if (const auto vase = VaseLookOf(code); vase && img) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&img->transform()))
      rect->SetSizeDelta({3 * kCellInPieceUnits, 6 * kCellInPieceUnits});
    img->transform().SetLocalScale({vase->scale, vase->scale, vase->scale});
    if (vase->lying) img->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  }
  // Both fields take the code, whereas CreateBomb sets color to -1.
  color = code;
  type = code;
}

void EditorElement::CreateBomb(int32_t bombType) {
  ShowPicture(TablePicture(bombType));
  type = bombType;
  color = -1;
}

// Tests type alone, both ends included, and so relies on the bomb values lying together in
// ElementType.
bool EditorElement::IsBomb() const {
  return type >= static_cast<int32_t>(ElementType::FlyBomb) &&
         type <= static_cast<int32_t>(ElementType::ColorBomb);
}

// Without an image object or a canvas on it, the order is left unchanged.
void EditorElement::SetSortingOrder(int order) {
  if (!img) return;
  auto* canvas = img->GetComponent<engine::Canvas>();
  if (canvas == nullptr) return;
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(order);
  canvas->SetEnabled(true);
}

}  // namespace game
