// Sliders: clamped and whole values, the fill and handle anchors, values from the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::Slider;

// Sets one slider from code and from the pointer, and follows the change into its value, its fill
// rectangle and its listener. The fixture nests the fill in an area as wide as the slider, and the
// slider moves the fill's anchors within that area. Values heard by the listener are collected in
// order, so a test can also tell when nothing was announced.
class SliderTest : public UiTest {
 protected:
  engine::EventSystem& events = MakeEventSystem();
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& background = MakeImage("Slider", canvas.transform(), {0, 0}, {200, 20});
  Slider& slider = background.gameObject().AddComponent<Slider>();
  engine::RectTransform& area = MakeRect("Fill Area", background.transform(), {0, 0}, {200, 20});
  engine::RectTransform& fill = MakeRect("Fill", area, {0, 0}, {0, 0});
  std::vector<float> heard;

  SliderTest() {
    // With no size of its own, the fill is as wide as the span between its anchors, which the
    // slider controls.
    fill.SetSizeDelta({0, 0});
    slider.SetFillRect(&fill);
    slider.onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
};

TEST_F(SliderTest, ValueIsClampedToItsRange) {
  slider.SetValue(1.3f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  slider.SetValue(-2.0f);
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.0f}));
  // A loading bar gaining 1/36 a step from 0.1 is full after 33 steps.
  slider.SetValue(0.1f);
  // 32 steps reach only about 0.989; the 33rd would pass 1 and is clamped.
  for (int step = 0; step < 33; ++step) slider.SetValue(slider.value() + 1.0f / 36.0f);
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(SliderTest, WholeNumbersRound) {
  // The maximum goes up first, as 3.6 would otherwise be clamped to 1. It then rounds to 4, and 4
  // / 10 is 0.4.
  slider.SetMaxValue(10.0f);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider.value(), 4.0f);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.4f);
}

TEST_F(SliderTest, FillCoversTheValuesShareOfTheArea) {
  slider.SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill.rect().width, 50.0f);
  // The fill now grows from the right edge, so a quarter runs from 1 - 0.25 = 0.75 to 1.
  slider.SetDirection(Slider::Direction::RightToLeft);
  EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);
}

TEST_F(SliderTest, PressingAlongTheAreaSetsTheValue) {
  // The slider spans x from 400 to 600, so pressing at 550 gives 150 / 200 = 0.75.
  events.ProcessPointer({500 + 50, 400}, engine::PointerPhase::Down);
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  events.ProcessPointer({500 - 100, 400}, engine::PointerPhase::Move);
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  // The press that gave 0.75 before must now leave the value at 0.
  slider.SetInteractable(false);
  events.ProcessPointer({500 + 50, 400}, engine::PointerPhase::Down);
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
}

TEST_F(SliderTest, SetWithoutNotifyIsSilent) {
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace engine_test
