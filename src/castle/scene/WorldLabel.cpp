// Labels in the castle's world.
#include "castle/scene/WorldLabel.h"

#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The label is laid out in these canvas units and scaled down to its width.
constexpr float kCanvasWidth = 400.0f;
constexpr float kCanvasHeight = 90.0f;
constexpr int kFontSize = 56;
constexpr engine::Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kPlate{0.12f, 0.08f, 0.05f, 0.55f};

}  // namespace

engine::GameObject& WorldLabel::Create(const std::string& text, engine::Transform& parent, engine::Vector3 at,
                                       float width) {
  auto& go = engine::GameObject::Create<engine::RectTransform>("NameLabel", &parent);
  auto& rect = static_cast<engine::RectTransform&>(go.transform());
  // In the world before anything places it: a new canvas first fits itself to the screen.
  auto& canvas = go.AddComponent<engine::Canvas>();
  canvas.SetRenderMode(engine::RenderMode::WorldSpace);
  rect.SetSizeDelta({kCanvasWidth, kCanvasHeight});
  rect.SetLocalPosition(at);
  const float scale = width / kCanvasWidth;
  rect.SetLocalScale({scale, scale, 1.0f});
  rect.SetLocalRotation(engine::Quaternion::identity());
  engine::RectTransform& plate = UiShapes::Rect("Plate", rect);
  UiShapes::Stretch(plate);
  UiShapes::Fill(plate, kPlate);
  engine::RectTransform& line = UiShapes::Rect("Text", plate);
  UiShapes::Stretch(line);
  UiShapes::Label(line, kFontSize, kInk).SetText(text);
  return go;
}

bool WorldLabel::IsPlaceholder(const std::optional<engine::SpriteRef>& picture) {
  return !picture || !picture->file;
}

}  // namespace game
