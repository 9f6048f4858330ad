// The button companion: repeated taps blocked for a while, custom buttons left alone, the
// disabled look, the material kept off until an effect shows, and the pointer flag.
#include "core/ui/ButtonUtilities.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/render/Material.h"
#include "engine/objects/Object.h"
#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "support/EngineFixture.h"

namespace {

using game::ButtonUtilities;

// Each test taps or wakes a button that carries the companion component and checks what the
// companion did to the button, its colours or its image's material. A tap goes straight to the
// button, whose listener counts the clicks that get through. The companion then makes the button
// non-interactable and restores it after a delay in game time, so tests step frames to let the
// delay pass. The material tests build their objects inactive, because the companion reads its
// settings when it wakes.
class ButtonUtilitiesTest : public testing_support::EngineFixture {
 protected:
  ButtonUtilitiesTest() {
    object = &engine::GameObject::Create("PlayButton");
    object->AddComponent<engine::Image>();
    button = &object->AddComponent<engine::Button>();
    // Added after the image and the button, so both are there when the companion looks for them.
    utilities = &object->AddComponent<ButtonUtilities>();
    button->onClick.AddListener([this] { ++clicks; });
    // Runs the companion's first frame, so every test starts with a button that is set up.
    Step();
  }

  void Tap() {
    engine::PointerEventData data;
    button->OnPointerClick(data);
  }

  // Plain pointers, since the engine owns the object and its components.
  engine::GameObject* object = nullptr;
  engine::Button* button = nullptr;
  ButtonUtilities* utilities = nullptr;
  int clicks = 0;
};

TEST_F(ButtonUtilitiesTest, FindsTheButtonAndImageOfItsObject) {
  EXPECT_EQ(utilities->btn.get(), button);
  EXPECT_EQ(utilities->btnImage.get(), object->GetComponent<engine::Image>());
}

TEST_F(ButtonUtilitiesTest, ASecondTapWithinTheDurationDoesNothing) {
  Tap();
  // The first tap gets through and then blocks the button, so the click count stays at 1 for the
  // tap at 1.9 seconds.
  EXPECT_FALSE(button->interactable());
  StepUntil([] { return engine::Time::time() >= 1.9f; });
  Tap();
  EXPECT_EQ(clicks, 1);
  // No duration is set here, so this relies on the default one ending between 1.9 and 2.2 seconds
  // of game time.
  StepUntil([] { return engine::Time::time() >= 2.2f; });
  EXPECT_TRUE(button->interactable());
  Tap();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonUtilitiesTest, ACustomButtonAcceptsEveryTap) {
  // For a button that handles its own taps the companion does not block it, so three taps without
  // a frame between them all count.
  utilities->hasCustomCallback = true;
  Tap();
  Tap();
  Tap();
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(button->interactable());
}

TEST_F(ButtonUtilitiesTest, TheButtonComesBackEvenWhenItsObjectWasDeactivated) {
  utilities->disableDuration = 0.5f;
  Tap();
  object->SetActive(false);
  // Sixty frames are a second, twice the duration. The delay therefore has to run out while the
  // object is inactive.
  Step(60);
  object->SetActive(true);
  EXPECT_TRUE(button->interactable());
}

TEST_F(ButtonUtilitiesTest, ADestroyedCompanionIsNotCalledBack) {
  Tap();
  engine::Object::DestroyImmediate(utilities);
  Step(180);
  // The companion was the one to restore the button, so with it gone the button stays blocked even
  // after 180 frames. The pending call must be dropped rather than run on a destroyed component.
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

TEST_F(ButtonUtilitiesTest, ADisabledTintedButtonLooksEnabled) {
  // White leaves the image's own colours as they are. The checks below show that the rest of the
  // colour block is not replaced along with it.
  EXPECT_EQ(button->colors().disabledColor, engine::Color(1, 1, 1, 1));
  const engine::ColorBlock defaults;
  EXPECT_EQ(button->colors().normalColor, defaults.normalColor);
  EXPECT_EQ(button->colors().pressedColor, defaults.pressedColor);
  EXPECT_FLOAT_EQ(button->colors().fadeDuration, defaults.fadeDuration);
}

TEST_F(ButtonUtilitiesTest, AButtonWithoutTintKeepsItsColours) {
  engine::GameObject& other = engine::GameObject::Create("Plain");
  auto& plain = other.AddComponent<engine::Button>();
  // Set before the companion is added, so that it finds a button without tint.
  plain.SetTransition(engine::Selectable::Transition::None);
  other.AddComponent<ButtonUtilities>();
  Step();
  EXPECT_EQ(plain.colors(), engine::ColorBlock());
}

engine::GameObject& MakeInactive(const std::string& name) {
  engine::GameObject& go = engine::GameObject::Create(name);
  // An inactive object does not wake its components, which leaves time to set their fields.
  go.SetActive(false);
  return go;
}

// A button object with an image wearing a material, made inactive and woken once hidingMat
// is set, as a loaded template is.
struct MaterialButton {
  explicit MaterialButton(bool hiding) {
    image.SetMaterial(material);
    utilities.hidingMat = hiding;
    // Has to come last, because waking is when hidingMat is read and the image's material is
    // taken.
    object.SetActive(true);
  }
  // Members are initialised in this order, so the object must precede the components added to it.
  // The material is also ready before the constructor's body uses it.
  engine::GameObject& object = MakeInactive("ShineButton");
  engine::Image& image = object.AddComponent<engine::Image>();
  engine::Button& button = object.AddComponent<engine::Button>();
  ButtonUtilities& utilities = object.AddComponent<ButtonUtilities>();
  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("UIShine");
};

TEST_F(ButtonUtilitiesTest, HidingTakesTheImagesMaterialOffWhenItWakesAndShowingPutsItBack) {
  MaterialButton shine(true);
  EXPECT_EQ(shine.image.material(), nullptr);
  EXPECT_EQ(shine.utilities.mat, shine.material);
  shine.utilities.ShowEffect(true);
  EXPECT_EQ(shine.image.material(), shine.material.get());
  shine.utilities.ShowEffect(false);
  EXPECT_EQ(shine.image.material(), nullptr);
  // Hiding again keeps the stored material, so the effect can be shown any number of times.
  EXPECT_EQ(shine.utilities.mat, shine.material);
}

TEST_F(ButtonUtilitiesTest, WithoutHidingTheMaterialStaysAndNothingIsKept) {
  MaterialButton plain(false);
  EXPECT_EQ(plain.image.material(), plain.material.get());
  EXPECT_EQ(plain.utilities.mat, nullptr);
  // Nothing kept: showing changes nothing; hiding takes the material off.
  plain.utilities.ShowEffect(true);
  EXPECT_EQ(plain.image.material(), plain.material.get());
  plain.utilities.ShowEffect(false);
  EXPECT_EQ(plain.image.material(), nullptr);
  plain.utilities.ShowEffect(true);
  // The material was not kept when it was taken off, so there is nothing to put back.
  EXPECT_EQ(plain.image.material(), nullptr);
}

TEST_F(ButtonUtilitiesTest, HidingAnImageWithoutAMaterialKeepsNothing) {
  engine::GameObject& other = MakeInactive("Bare");
  auto& image = other.AddComponent<engine::Image>();
  auto& bare = other.AddComponent<ButtonUtilities>();
  bare.hidingMat = true;
  other.SetActive(true);
  // With no material to take, hiding on waking stores null, and showing the effect leaves the
  // image as it was.
  EXPECT_EQ(bare.mat, nullptr);
  bare.ShowEffect(true);
  EXPECT_EQ(image.material(), nullptr);
}

TEST_F(ButtonUtilitiesTest, PointerDownAndUpMarkTheClick) {
  engine::PointerEventData data;
  utilities->OnPointerDown(data);
  EXPECT_TRUE(utilities->clicking);
  utilities->OnPointerUp(data);
  EXPECT_FALSE(utilities->clicking);
}

}  // namespace
