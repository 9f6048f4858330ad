// Toggles and toggle groups: clicks, silent changes, one on at a time, the last one staying on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::Toggle;
using engine::ToggleGroup;

// Builds a canvas with a 600 x 200 panel and drives the toggles on it both by pointer clicks and
// by direct calls. Toggles from MakeToggle write their changes to one shared list, so a test can
// check the order of events as well as the final state. Tests that first need a starting state
// clear that list before the step they measure. Group tests put the ToggleGroup on the panel and
// let toggles join through SetGroup, so switching the panel off also makes the group inactive.
class ToggleTest : public UiTest {
 protected:
  engine::EventSystem& events = MakeEventSystem();
  engine::Canvas& canvas = MakeCanvas("Canvas");
  // Needs canvas, so it must stay declared after it: members are initialised in the order of
  // declaration.
  engine::RectTransform& panel = MakeRect("Panel", canvas.transform(), {0, 0}, {600, 200});
  std::vector<std::string> heard;

  Toggle& MakeToggle(const std::string& name, float x) {
    engine::Image& image = MakeImage(name, panel, {x, 0}, {100, 50});
    auto& toggle = image.gameObject().AddComponent<Toggle>();
    // The name is captured by value because the listener outlives this call and the argument may
    // be a temporary.
    toggle.onValueChanged.AddListener(
        [this, name](bool on) { heard.push_back(name + (on ? ":on" : ":off")); });
    return toggle;
  }
};

TEST_F(ToggleTest, ClickFlipsAndTellsTheListeners) {
  Toggle& toggle = MakeToggle("A", 0);
  Click(events, Center(toggle));
  EXPECT_TRUE(toggle.isOn());
  Click(events, Center(toggle));
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(heard, (std::vector<std::string>{"A:on", "A:off"}));
}

TEST_F(ToggleTest, SetWithoutNotifyChangesTheValueSilently) {
  Toggle& toggle = MakeToggle("A", 0);
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle.isOn());
  // The silent call has already turned it on, so this sets the same value and raises no event.
  toggle.SetIsOn(true);
  EXPECT_TRUE(heard.empty()) << "no change, no event";
  toggle.SetIsOn(false);
  EXPECT_EQ(heard, std::vector<std::string>{"A:off"});
}

TEST_F(ToggleTest, CheckMarkShowsOnlyWhileOn) {
  Toggle& toggle = MakeToggle("A", 0);
  engine::Image& check = MakeImage("Check", toggle.transform(), {0, 0}, {20, 20});
  toggle.SetGraphic(&check);
  // The mark takes the toggle's off state as soon as it is attached, without waiting for a change.
  EXPECT_FLOAT_EQ(check.visibleColor().a, 0.0f);
  toggle.SetIsOn(true);
  EXPECT_FLOAT_EQ(check.visibleColor().a, 1.0f);
}

TEST_F(ToggleTest, TurningOneOnTurnsTheOthersOff) {
  auto& group = panel.gameObject().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", -200);
  Toggle& b = MakeToggle("B", 0);
  Toggle& c = MakeToggle("C", 200);
  for (Toggle* t : {&a, &b, &c}) t->SetGroup(&group);
  a.SetIsOn(true);
  // Drops the "A:on" from the setup, leaving only what the click causes.
  heard.clear();
  Click(events, Center(c));
  EXPECT_FALSE(a.isOn());
  EXPECT_FALSE(b.isOn());
  EXPECT_TRUE(c.isOn());
  // The toggle that loses its place reports first, then the one that was clicked. B was already
  // off and says nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"A:off", "C:on"}));
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&c});
}

TEST_F(ToggleTest, SilentChangeInAGroupTurnsTheOthersOffSilently) {
  auto& group = panel.gameObject().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", -200);
  Toggle& b = MakeToggle("B", 0);
  a.SetGroup(&group);
  b.SetGroup(&group);
  a.SetIsOnWithoutNotify(true);
  b.SetIsOnWithoutNotify(true);
  EXPECT_FALSE(a.isOn());
  EXPECT_TRUE(heard.empty());
}

TEST_F(ToggleTest, LastToggleOnStaysOnUnlessSwitchingOffIsAllowed) {
  auto& group = panel.gameObject().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", 0);
  a.SetGroup(&group);
  a.SetIsOn(true);
  heard.clear();
  // The click asks A to turn off, but the group refuses because no other toggle is on.
  Click(events, Center(a));
  EXPECT_TRUE(a.isOn());
  EXPECT_TRUE(heard.empty()) << "nothing changed";
  group.SetAllowSwitchOff(true);
  Click(events, Center(a));
  EXPECT_FALSE(a.isOn());
}

TEST_F(ToggleTest, GroupActivatedWithNoneOnTurnsTheFirstOn) {
  // Switched off before the group is added, so the group's rule of keeping one on does not apply
  // until the panel is shown.
  panel.gameObject().SetActive(false);
  auto& group = panel.gameObject().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", -200);
  Toggle& b = MakeToggle("B", 0);
  a.SetGroup(&group);
  b.SetGroup(&group);
  a.SetIsOn(false);
  b.SetIsOn(true);
  b.SetIsOn(false);  // an inactive group does not hold the last one on
  EXPECT_FALSE(b.isOn());
  heard.clear();
  panel.gameObject().SetActive(true);
  EXPECT_TRUE(a.isOn());
  // Showing the panel makes the group turn on its first toggle, and this change is announced like
  // any other.
  EXPECT_EQ(heard, std::vector<std::string>{"A:on"});
}

TEST_F(ToggleTest, BuiltWhileHiddenWithTheCurrentOneOnOpensWithNoChange) {
  panel.gameObject().SetActive(false);
  auto& group = panel.gameObject().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", -200);
  Toggle& b = MakeToggle("B", 0);
  for (Toggle* t : {&a, &b}) {
    t->SetGroup(&group);
    t->SetIsOnWithoutNotify(false);
  }
  // With B on before the panel opens, the group finds its rule already met and leaves A alone.
  b.SetIsOnWithoutNotify(true);
  panel.gameObject().SetActive(true);
  EXPECT_FALSE(a.isOn());
  EXPECT_TRUE(b.isOn());
  EXPECT_TRUE(heard.empty());
}

TEST_F(ToggleTest, DestroyedToggleLeavesItsGroup) {
  auto& group = panel.gameObject().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", -200);
  Toggle& b = MakeToggle("B", 0);
  a.SetGroup(&group);
  b.SetGroup(&group);
  a.SetIsOn(true);
  // The group must drop its pointer to A at once, or the next question about active toggles would
  // read a destroyed object.
  engine::Object::DestroyImmediate(&a.gameObject());
  EXPECT_FALSE(group.AnyTogglesOn());
  b.SetIsOn(true);
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&b});
}

TEST_F(ToggleTest, ListenerThatDestroysTheNewToggleIsSafe) {
  auto& group = panel.gameObject().AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", -200);
  Toggle& b = MakeToggle("B", 0);
  a.SetGroup(&group);
  b.SetGroup(&group);
  a.SetIsOn(true);
  // A's off event fires while B is still being turned on, so B is destroyed in the middle of its
  // own SetIsOn. After that the reference b is dead, and the checks ask only A and the group.
  a.onValueChanged.AddListener([&b](bool) { engine::Object::DestroyImmediate(&b.gameObject()); });
  b.SetIsOn(true);
  EXPECT_FALSE(a.isOn());
  EXPECT_EQ(group.ActiveToggles().size(), 0u);
}

}  // namespace
}  // namespace engine_test
