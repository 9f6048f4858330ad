// Screen points onto rectangle planes.
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(
    const RectTransform& rect, Vector2 screenPoint) {
  // The pixel's line runs along z; meet it with the plane through the rectangle.
  const Vector3 origin = rect.position();
  const Vector3 normal = rect.rotation() * Vector3::forward();
  if (std::fabs(normal.z) < 1e-6f) return std::nullopt;
  // A rectangle scaled to nothing covers no pixel.
  const Vector3 scale = rect.lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return std::nullopt;
  const float z =
      origin.z -
      (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
  const Vector3 local = rect.InverseTransformPoint({screenPoint.x, screenPoint.y, z});
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return std::nullopt;
  return Vector2{local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint) {
  const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
  return local.has_value() && rect.rect().Contains(*local);
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform& rect) {
  return WorldToScreenPoint(rect.TransformPoint(rect.rect().center()));
}

}  // namespace engine
