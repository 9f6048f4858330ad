// The front end drawing a small scene offscreen: a sprite, a masked sprite, a Persian label
// and a button, checked by their pixels; the screenshot file; no display means headless.
#include "sdl/FrontEnd.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/SpriteMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextMeasurer.h"
#include "support/ScopedTempDir.h"
#include "platform/sdl/OffscreenScene.h"
#include "text/ArabicShaper.h"

namespace {

using sdl_test::Near;
using sdl_test::Show;

class FrontEndTest : public sdl_test::OffscreenScene {};

TEST_F(FrontEndTest, SmallSceneShowsSpriteMaskLabelAndButton) {
  ASSERT_EQ(frontEnd->presentation(), sdl::Presentation::Offscreen);
  ASSERT_TRUE(frontEnd->hasFonts());
  // A sprite without an image file: its placeholder at its place.
  MakeSprite("red", {-1.5f, 3.0f, 0});
  // A sprite shown only inside a mask that covers its right half.
  auto& masked = MakeSprite("blue", {1.5f, 3.0f, 0});
  masked.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  auto& maskObject = engine::GameObject::Create("Window");
  maskObject.transform().SetPosition({1.5f + 0.38f, 3.0f, 0});
  maskObject.AddComponent<engine::SpriteMask>().SetSprite(engine::SpriteRef{"red", std::nullopt});

  // A Persian label and a button on an overlay canvas.
  auto& canvas = MakeCanvas();
  auto& labelRect = MakeRect("Label", canvas.transform(), {0, -100}, {300, 80});
  auto& label = labelRect.gameObject().AddComponent<engine::Text>();
  label.SetText(text::ArabicShaper::Shape("سلام دنیا"));
  label.SetFontSize(36);
  label.SetColor(engine::Color::white());
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  auto& buttonRect = MakeRect("Play", canvas.transform(), {0, -230}, {200, 60});
  auto& buttonImage = buttonRect.gameObject().AddComponent<engine::Image>();
  buttonImage.SetColor({0.1f, 0.7f, 0.2f, 1.0f});
  buttonRect.gameObject().AddComponent<engine::Button>();

  ASSERT_NE(Render(), nullptr);

  // The sprite: its placeholder colour away from its initials; nothing beside it.
  const SDL_Color sprite = AtWorld({-1.5f + 0.27f, 3.0f + 0.27f, 0});
  EXPECT_TRUE(Near(sprite, Fill("red"))) << Show(sprite);
  EXPECT_TRUE(Near(AtWorld({-1.5f + 0.6f, 3.0f, 0}), sdl_test::kBackground));

  // The masked sprite: seen where the mask is, hidden where it is not.
  const SDL_Color inside = AtWorld({1.5f + 0.2f, 3.0f, 0});
  const SDL_Color outside = AtWorld({1.5f - 0.2f, 3.0f, 0});
  EXPECT_TRUE(Near(inside, Fill("blue"))) << Show(inside);
  EXPECT_TRUE(Near(outside, sdl_test::kBackground)) << Show(outside);

  // The label: white text pixels inside its rectangle, none just outside it. The canvas
  // centre is the screen centre.
  const float cx = sdl_test::kWidth / 2.0f;
  const float cy = sdl_test::kHeight / 2.0f;
  EXPECT_GT(BrightIn(cx - 150, cy - 140, cx + 150, cy - 60), 100);
  EXPECT_EQ(BrightIn(cx - 150, cy - 60, cx + 150, cy - 20), 0);
  EXPECT_EQ(BrightIn(cx - 180, cy - 180, cx + 180, cy - 140), 0);

  // The button: its colour over its rectangle.
  const SDL_Color button = AtScreen(cx - 80, cy - 230);
  EXPECT_TRUE(Near(button, {26, 178, 51, 255})) << Show(button);
  EXPECT_TRUE(Near(AtScreen(cx - 110, cy - 230), sdl_test::kBackground));
}

TEST_F(FrontEndTest, ScreenshotIsWrittenAtFinish) {
  testing_support::ScopedTempDir dir;
  const auto file = dir.path() / "shot.png";
  frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Offscreen, "test", file});
  MakeSprite("green", {0, 0, 0});
  Step();
  ASSERT_TRUE(frontEnd->Finish());
  const sdl::SurfacePtr png(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, sdl_test::kWidth);
  EXPECT_EQ(png->h, sdl_test::kHeight);
}

TEST_F(FrontEndTest, UnwritableScreenshotIsAFailure) {
  frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Offscreen, "test", "/nonexistent/dir/shot.png"});
  EXPECT_FALSE(frontEnd->Finish());
  EXPECT_TRUE(log.Contains("could not be written"));
}

TEST_F(FrontEndTest, NoDisplayMeansHeadlessWithANotice) {
  frontEnd.reset();
  // ctest sets SDL_VIDEODRIVER=dummy: SDL starts, but there is nothing to see.
  const auto headless = sdl::FrontEnd::Start({sdl::Presentation::Window, "test", std::nullopt});
  EXPECT_EQ(headless->presentation(), sdl::Presentation::Headless);
  EXPECT_NE(headless->notice().find("no display"), std::string::npos) << headless->notice();
  EXPECT_NE(headless->notice().find("running headless"), std::string::npos);
  EXPECT_EQ(headless->notice().find('\n'), std::string::npos);
  EXPECT_EQ(headless->ReadPixels(), nullptr);
  // Frames still run, with nothing drawn.
  Step(3);
  EXPECT_TRUE(headless->Finish());
}

TEST_F(FrontEndTest, FontMeasurerIsInstalledWhileItLives) {
  // Persian letters in the real font are not all one width, unlike the built-in measurer.
  const engine::FontFace face{"", 20, engine::FontStyle::Normal};
  const float alef = engine::TextMeasurer::Get().Advance(U"\uFE8D", face);
  const float seen = engine::TextMeasurer::Get().Advance(U"\uFEB3", face);
  EXPECT_NE(alef, seen);
  frontEnd.reset();
  EXPECT_EQ(engine::TextMeasurer::Get().Advance(U"\uFE8D", face), engine::TextMeasurer::Get().Advance(U"\uFEB3", face));
}

}  // namespace
