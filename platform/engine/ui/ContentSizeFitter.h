// Sizes its own rectangle to the minimum or preferred size its object's layout elements
// (a layout group, a text, an image) give, per axis.
#pragma once

#include "engine/objects/Component.h"
#include "engine/ui/Axis.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode mode) { horizontalFit_ = mode; }
  FitMode verticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode mode) { verticalFit_ = mode; }

  void SetLayoutHorizontal() override { Fit(Axis::Horizontal); }
  void SetLayoutVertical() override { Fit(Axis::Vertical); }
  bool controlsOwnSize() const override { return true; }

 private:
  void Fit(Axis axis);

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
