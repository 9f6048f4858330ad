// A camera: where it stands (its transform's position and rotation), its projection, and the
// conversions between world, viewport (0..1 over its rect) and screen pixels (origin
// bottom-left, from Screen). A camera looks along its forward (+z) axis; the z of a viewport
// or screen point is the distance in front of the camera.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were made.
  static std::vector<Camera*> allCameras();

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the view's height in world units (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Vertical field of view in degrees (perspective).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float d) { nearClipPlane_ = d; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float d) { farClipPlane_ = d; }
  // Drawing order among cameras (lower first).
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // The part of the screen drawn into, as fractions of the screen.
  Rect rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }

  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the pixel rectangle (1 for an empty one).
  float aspect() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point, away from the camera.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

 private:
  // Half the view's width and height at a distance in front of the camera.
  float HalfHeightAt(float distance) const;

  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  float depth_ = 0.0f;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
