// Lays a part of the interface out in the reading order of the current language. The layouts
// are drawn for Persian, right to left; in a left-to-right language this component mirrors the
// part it sits on, and does so again (or undoes it) whenever the language changes.
//
// A Row is a horizontal layout group whose children stand in reading order (the first to be read
// first): right to left it lays them out from the right. A Mirror is a set of placed children:
// left to right their places, anchors and pivots are mirrored across the parent's middle, and
// labels set to one side take the other.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace game {

class ReadingOrder : public engine::Component {
 public:
  enum class Kind { Row, Mirror };

  // Whether the current language reads right to left (Persian).
  static bool RightToLeft();
  // Adds the component to a finished part of the interface and applies the current language.
  static ReadingOrder& On(engine::GameObject& part, Kind kind);

  Kind kind = Kind::Row;
  // Applies the current language's order (taken from the part as it was drawn, so applying
  // twice changes nothing).
  void Apply();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Placed {
    engine::Handle<engine::RectTransform> rect;
    float x = 0.0f;
    engine::Vector2 anchorMin;
    engine::Vector2 anchorMax;
    float pivot = 0.5f;
  };
  struct Aligned {
    engine::Handle<engine::Text> text;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  };
  void Record();
  void Restore();

  bool recorded_ = false;
  std::vector<Placed> placed_;
  std::vector<Aligned> aligned_;
  int subscription_ = 0;
};

}  // namespace game
