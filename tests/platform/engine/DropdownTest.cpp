// Drop-downs: options, the chosen value and its caption, opening and choosing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::Dropdown;

// Shows how a drop-down, its caption and its change event stay in step. The fixture wires a
// drop-down onto a clickable box, points it at a caption text and collects each reported value in
// heard. The tests then set values directly or open the list with a simulated click and choose a
// row, comparing value, caption and heard.
class DropdownTest : public UiTest {
 protected:
  engine::EventSystem& events = MakeEventSystem();
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& box = MakeImage("Dropdown", canvas.transform(), {0, 0}, {200, 40});
  Dropdown& dropdown = box.gameObject().AddComponent<Dropdown>();
  engine::Text& caption = MakeRect("Label", box.transform(), {0, 0}, {200, 40})
                              .gameObject()
                              .AddComponent<engine::Text>();
  std::vector<int> heard;

  DropdownTest() {
    // The label covers the whole box, so it must let hits through for clicks to land on the box
    // itself.
    caption.SetRaycastTarget(false);
    dropdown.SetCaptionText(&caption);
    dropdown.onValueChanged.AddListener([this](int v) { heard.push_back(v); });
  }
};

TEST_F(DropdownTest, CaptionShowsTheChosenOption) {
  dropdown.AddOptions({"Walk", "Run", "Flash"});
  EXPECT_EQ(caption.text(), "Walk");
  dropdown.SetValue(2);
  EXPECT_EQ(caption.text(), "Flash");
  // Index 7 clamps to 2, which is already chosen, so heard keeps its single entry.
  dropdown.SetValue(7);
  EXPECT_EQ(dropdown.value(), 2) << "clamped to the last option";
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(DropdownTest, ClearingTheOptionsGoesBackToTheFirstSilently) {
  dropdown.AddOptions({"a", "b"});
  dropdown.SetValue(1);
  dropdown.ClearOptions();
  EXPECT_EQ(dropdown.value(), 0);
  EXPECT_EQ(caption.text(), "");
  dropdown.SetValue(1);
  EXPECT_EQ(dropdown.value(), 0) << "no options, nothing to choose";
  EXPECT_EQ(heard, std::vector<int>{1});
}

TEST_F(DropdownTest, ClickOpensTheListAndChoosingARowClosesIt) {
  dropdown.AddOptions({"a", "b", "c"});
  // Choosing needs an open list: this call changes nothing, while the same call after the click is
  // accepted.
  dropdown.ChooseOption(1);
  EXPECT_EQ(dropdown.value(), 0) << "the list is not open";
  Click(events, Center(box));
  EXPECT_TRUE(dropdown.isExpanded());
  dropdown.ChooseOption(9);
  EXPECT_TRUE(log.Contains("not in the list"));
  dropdown.ChooseOption(1);
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(heard, std::vector<int>{1});
  dropdown.SetValueWithoutNotify(2);
  EXPECT_EQ(caption.text(), "c");
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace engine_test
