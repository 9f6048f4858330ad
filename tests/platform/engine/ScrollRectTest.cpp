// Scroll views: normalised positions, gliding on real time, springing back and clamping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/Time.h"
#include "engine/ui/ScrollRect.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::ScrollRect;
using engine::Vector2;

// Drives a vertical-only scroll view whose 900-tall content hangs from the top of a 300-tall view.
// The fixture builds its objects in member order, because the content needs the view and the view
// needs the canvas. Tests set a position or a velocity, call Step to run frames, and read back the
// content's place. Anchored y grows as the normalised position falls.
class ScrollRectTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& view = MakeImage("Scroll View", canvas.transform(), {0, 0}, {300, 300});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  engine::RectTransform& content = MakeRect("Content", view.transform(), {0, 0}, {0, 900});
  std::vector<Vector2> heard;

  ScrollRectTest() {
    // Stretched across the top of the view, as a list's content is.
    content.SetAnchors({0, 1}, {1, 1});
    // With pivot and anchors both on the top edge, anchored y is the distance scrolled: 0 shows
    // the start and 900 - 300 = 600 shows the end.
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    scroll.onValueChanged.AddListener([this](Vector2 p) { heard.push_back(p); });
  }
};

TEST_F(ScrollRectTest, NormalisedPositionRunsFromTheBottomToTheTop) {
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 600.0f);
  scroll.SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 300.0f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewSitsByItsPivot) {
  content.SetSizeDelta({0, 100});
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
  scroll.SetMovementType(ScrollRect::MovementType::Clamped);
  content.SetAnchoredPosition({0, -50});
  Step();
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f) << "a pivot at the top keeps it at the top";
}

TEST_F(ScrollRectTest, VelocityGlidesAndDecaysOnRealTime) {
  scroll.SetMovementType(ScrollRect::MovementType::Unrestricted);
  scroll.SetVelocity({0, 1000});
  // Stopping scaled time shows that the glide runs on real time. It is restored before the checks,
  // as the scale is shared.
  engine::Time::SetTimeScale(0.0f);
  Step(60);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(scroll.velocity().y, 135.0f, 1.0f);
  // The integral of 1000 x 0.135^t over one second is about 432.
  EXPECT_NEAR(content.anchoredPosition().y, 432.0f, 10.0f);
  // Calling back() on an empty vector is undefined, so the test must end here if nothing was
  // reported.
  ASSERT_FALSE(heard.empty());
  EXPECT_LT(heard.back().y, 1.0f);
  scroll.StopMovement();
  const float stopped = content.anchoredPosition().y;
  Step(5);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, stopped);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnd) {
  scroll.SetMovementType(ScrollRect::MovementType::Clamped);
  scroll.SetVelocity({0, 5000});
  // By the figures of the glide test, 5000 would carry free content about 2160 in the first
  // second, far past 600.
  Step(120);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 600.0f);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackFromBeyondItsEnd) {
  // No movement type is set, so this relies on elastic being the default.
  content.SetAnchoredPosition({0, -100});
  Step(3);
  EXPECT_LT(content.anchoredPosition().y, -10.0f) << "springing takes time";
  Step(60);
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f);
  EXPECT_EQ(scroll.velocity(), Vector2::zero());
}

TEST_F(ScrollRectTest, DisabledAxisDoesNotMove) {
  // Unrestricted movement rules out clamping as the reason x stays at 0; only the disabled axis
  // can hold it.
  scroll.SetMovementType(ScrollRect::MovementType::Unrestricted);
  scroll.SetVelocity({500, 0});
  Step(10);
  EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0.0f);
}

}  // namespace
}  // namespace engine_test
