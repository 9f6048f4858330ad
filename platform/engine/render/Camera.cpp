// Camera projection and the registry behind Camera::main.
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/objects/EngineHooks.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LiveSet.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Registers cameras on construction and converts points between world, viewport and screen pixels.
// The viewport is the middle step: world to screen and screen to world each chain two conversions
// through it, and the screen ray goes through the viewport ray. HalfHeightAt is where the two
// projections differ, so both directions share it and stay inverse to each other. Pixel sizes are
// read from Screen on each call, so a resize needs no update here.
LiveSet<Camera>& Cameras() {
  static LiveSet<Camera> cameras;
  return cameras;
}

void ClearCameras() { Cameras().Clear(); }

// Keeps a perspective division finite for points on the camera's plane.
float NonZero(float v) {
  constexpr float kTiny = 1e-6f;
  if (std::fabs(v) >= kTiny) return v;
  return v < 0.0f ? -kTiny : kTiny;
}

}  // namespace

Camera::Camera() {
  // The static makes the reset hook register once, with the first camera, rather than once per
  // camera.
  static const bool hooked = [] {
    EngineHooks::AddReset(&ClearCameras);
    return true;
  }();
  (void)hooked;
  Cameras().Add(*this);
}

Camera::~Camera() = default;

Camera* Camera::main() {
  for (Camera* c : Cameras().Items()) {
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Cameras().Items()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(rect_.width * Screen::width()); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(rect_.height * Screen::height()); }

float Camera::aspect() const {
  const int w = pixelWidth();
  const int h = pixelHeight();
  // An empty pixel rectangle yields 1, which avoids dividing by zero here and in the half-width
  // divisions.
  return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

float Camera::HalfHeightAt(float distance) const {
  if (orthographic_) return orthographicSize_;
  // At 60 degrees and distance 10 this is tan(30°) * 10, about 5.77. The sign of the distance is
  // kept, so a point behind the camera gets a negative half height and lands mirrored in the
  // viewport.
  return std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * NonZero(distance);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  // Subtracting the position before undoing the rotation expresses the point in the camera's own
  // axes, with z as the distance ahead.
  const Vector3 view = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  const float halfH = HalfHeightAt(view.z);
  const float halfW = halfH * aspect();
  // Maps -half..half to 0..1: with orthographic size 5, a view y of 2.5 gives 0.75.
  return {view.x / halfW * 0.5f + 0.5f, view.y / halfH * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float halfH = HalfHeightAt(viewport.z);
  const float halfW = halfH * aspect();
  // Undoes that mapping: 0.75 becomes 0.5 of the half height, or 2.5 at size 5.
  const Vector3 view{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH,
                     viewport.z};
  return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const float w = static_cast<float>(pixelWidth());
  const float h = static_cast<float>(pixelHeight());
  const float x0 = rect_.x * Screen::width();
  const float y0 = rect_.y * Screen::height();
  // With rect x and width both 0.5 on an 800-pixel screen, x0 and w are 400, so pixel 600 gives
  // 0.5. An empty rect gives 0 instead of dividing by zero.
  return {w > 0.0f ? (screen.x - x0) / w : 0.0f, h > 0.0f ? (screen.y - y0) / h : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return {rect_.x * Screen::width() + viewport.x * pixelWidth(),
          rect_.y * Screen::height() + viewport.y * pixelHeight(), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane_});
  // Orthographic rays are parallel, so they all take the camera's forward; perspective rays fan
  // out from the camera's position.
  if (orthographic_) return Ray(onNear, transform().rotation() * Vector3::forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
