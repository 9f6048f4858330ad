// The press ring and its template.
#include "castle/items/SelectItemLoading.h"

#include "castle/items/ItemAnim.h"
#include "core/ui/UiShapes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Builds the press ring in code and drives its fill. RegisterPrefab stores a factory that lays a
// radially filled image over a dark back and hands that image to the component. Enter then shows
// the ring and passes the press progress on as the fill amount.
constexpr engine::Color kRingBack{0.0f, 0.0f, 0.0f, 0.45f};
constexpr engine::Color kRingFill{1.0f, 0.85f, 0.3f, 1.0f};
constexpr float kRingSize = 120.0f;

}  // namespace

void SelectItemLoading::Awake() {
  if (engine::Image* image = progressImage.get()) image->SetFillAmount(0);
}

void SelectItemLoading::Enter(float percent) {
  gameObject().SetActive(true);
  if (engine::Image* image = progressImage.get()) image->SetFillAmount(percent);
}

void SelectItemLoading::RegisterPrefab() {
  engine::Prefabs::Register(std::string(ItemAnim::kLoadingPrefabPath), [](engine::Transform& parent) -> engine::GameObject& {
    auto& root = engine::GameObject::Create<engine::RectTransform>("SelectItemLoading", &parent);
    auto& rect = static_cast<engine::RectTransform&>(root.transform());
    rect.SetSizeDelta({kRingSize, kRingSize});
    UiShapes::Fill(rect, kRingBack);
    engine::RectTransform& fill = UiShapes::Rect("Progress", rect);
    UiShapes::Stretch(fill);
    engine::Image& image = UiShapes::Fill(fill, kRingFill);
    // The fill amount acts only on a Filled image; with Radial360 a percent of 0.25 draws a
    // quarter of the circle.
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Radial360);
    // Awake and Enter reach the ring only through this handle; without it they would skip the
    // fill.
    root.AddComponent<SelectItemLoading>().progressImage = &image;
    return root;
  });
}

}  // namespace game
