// The root of drawn interface: how it is drawn (over the screen, through a camera, in the
// world), its sorting layer and order, and the per-frame layout pass of everything under it.
// A root canvas drawn in screen space covers the screen: its rectangle is the screen size
// divided by the scale factor, centred on the screen, so interface world units are pixels.
// A canvas below another one draws as part of it unless it overrides the sorting.
#pragma once

#include <string>
#include <utility>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {

class Camera;
class GameObject;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // For a canvas below another: draw with its own layer and order.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  // The camera a ScreenSpaceCamera canvas draws through (recorded for the renderer).
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* camera);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }
  // Canvas units per screen pixel is 1 / scale factor; values that are not positive are
  // refused (logged).
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);

  RectTransform* rectTransform() const;
  // No enabled canvas above it.
  bool isRootCanvas() const;
  const Canvas& rootCanvas() const;
  // The canvas whose layer and order this one draws with.
  const Canvas& sortingCanvas() const;
  int sortingLayerValue() const;

  // The nearest enabled canvas at or above an object; null when there is none.
  static Canvas* Of(const GameObject& go);
  // Fits every root canvas to the screen and lays out everything below them now.
  static void ForceUpdateCanvases();

 protected:
  void OnEnable() override;
  // Root canvases refit and run the layout pass once a frame, after the frame's updates.
  void LateUpdate() override;

 private:
  void FitToScreen();
  void UpdateLayout();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Handle<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
