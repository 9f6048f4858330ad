// Buttons and their colour tint: pressed, highlighted, disabled, faded on real time.
#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/engine/UiTestScene.h"
#include "support/UiClicks.h"

namespace engine_test {
namespace {

using engine::Button;
using engine::Color;
using engine::PointerPhase;

// Puts one button on a canvas, sends it pointer events or changes its state, and compares the
// image's tint and the click count. Input goes through the event system to the button, whose
// onClick raises the count, so only clicks that got through are seen. Tint changes need frames to
// run their fade, which is why most tests step before they look at the colour.
class ButtonTest : public UiTest {
 protected:
  // Members are initialised in the order they are declared: the image needs the canvas, and the
  // button needs the image's object, so they can't be reordered.
  engine::EventSystem& events = MakeEventSystem();
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& image = MakeImage("Button", canvas.transform(), {0, 0}, {100, 50});
  Button& button = image.gameObject().AddComponent<Button>();
  int clicks = 0;

  ButtonTest() {
    button.onClick.AddListener([this] { ++clicks; });
  }
};

TEST_F(ButtonTest, TintFollowsThePointerOverTheFadeDuration) {
  const engine::ColorBlock colors = button.colors();
  // Nobody set the target; the button took the image on its own object.
  EXPECT_EQ(button.targetGraphic(), &image);
  events.ProcessPointer(Center(image), PointerPhase::Move);
  EXPECT_EQ(button.currentSelectionState(), engine::Selectable::SelectionState::Highlighted);
  events.ProcessPointer(Center(image), PointerPhase::Down);
  EXPECT_EQ(image.tint(), colors.normalColor) << "the fade has not run yet";
  engine::Time::SetTimeScale(0.0f);  // tints fade on real time
  // Three frames of 0.05 s give 0.15 s of real time, which must be enough for the whole default
  // fade. With the time scale at 0, a fade on scaled time would never move.
  Step(3, 0.05f);
  EXPECT_EQ(image.tint(), colors.pressedColor);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ButtonTest, DisabledButtonShowsTheDisabledTintAndIgnoresClicks) {
  button.SetInteractable(false);
  // Lets the fade to the disabled tint run out before the colour is compared.
  Step(10);
  EXPECT_EQ(image.tint(), button.colors().disabledColor);
  Click(events, Center(image));
  EXPECT_EQ(clicks, 0);
  button.SetInteractable(true);
  // Clicks are accepted as soon as the flag is back, without waiting for a frame.
  Click(events, Center(image));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, GroupThatStopsInteractionDisablesTheLookOnTheNextFrame) {
  auto& group = image.gameObject().AddComponent<engine::CanvasGroup>();
  group.SetInteractable(false);
  Step(10);
  EXPECT_EQ(button.currentSelectionState(), engine::Selectable::SelectionState::Disabled);
  EXPECT_EQ(image.tint(), button.colors().disabledColor);
  // Ignoring parents cuts off the groups above this one, not its own flag, so the button stays
  // disabled.
  group.SetIgnoreParentGroups(true);
  EXPECT_FALSE(button.IsInteractable()) << "its own group still counts";
}

TEST_F(ButtonTest, WithoutColourTintTheGraphicKeepsItsColour) {
  // With no transition, the disabled state still applies but leaves the tint white.
  button.SetTransition(engine::Selectable::Transition::None);
  button.SetInteractable(false);
  Step(10);
  EXPECT_EQ(image.tint(), Color::white());
}

TEST_F(ButtonTest, ColourMultiplierScalesTheTint) {
  engine::ColorBlock colors = button.colors();
  colors.normalColor = {0.5f, 0.5f, 0.5f, 1.0f};
  colors.colorMultiplier = 2.0f;
  button.SetColors(colors);
  // Each colour channel gives 0.5 x 2 = 1, while alpha gives 1 x 2 = 2 and isn't clamped.
  // SetColors shows at once, with no frame in between.
  EXPECT_EQ(image.tint(), Color(1, 1, 1, 2));
  EXPECT_EQ(image.visibleColor(), Color(1, 1, 1, 2));
}

TEST_F(ButtonTest, DisabledComponentDoesNotClick) {
  button.SetEnabled(false);
  // True says that the click was sent, not that the button acted on it; the count stays at 0.
  EXPECT_TRUE(testing_support::Click(button));
  EXPECT_EQ(clicks, 0);
  button.SetEnabled(true);
  testing_support::Click(button);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickingWithoutAnEventSystemReportsIt) {
  // After this the events member refers to a destroyed object and must not be used again in the
  // test.
  engine::Object::DestroyImmediate(&events.gameObject());
  EXPECT_FALSE(testing_support::Click(button));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine_test
