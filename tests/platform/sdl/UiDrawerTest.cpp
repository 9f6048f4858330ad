// The interface pass: canvas order, canvas-group alpha, fill amounts, placeholder panels,
// rich-text colours and the label's line layout.
#include "sdl/UiDrawer.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include "engine/ui/CanvasGroup.h"
#include "platform/sdl/OffscreenScene.h"
#include "sdl/SdlHandles.h"
#include "support/ScopedTempDir.h"

namespace {

using engine::Image;
using sdl_test::kBackground;
using sdl_test::Near;
using sdl_test::Show;

class UiDrawerTest : public sdl_test::OffscreenScene {
 protected:
  // The middle of the screen. Images are placed by their offset from it, one unit to a pixel with
  // y upwards, so an image at {0, 100} is centred on (kCx, kCy + 100).
  static constexpr float kCx = sdl_test::kWidth / 2.0f;
  static constexpr float kCy = sdl_test::kHeight / 2.0f;

  Image& MakeImage(engine::Canvas& canvas, engine::Vector2 at, engine::Vector2 size, engine::Color colour) {
    auto& image = MakeRect("Image", canvas.transform(), at, size).gameObject().AddComponent<Image>();
    image.SetColor(colour);
    return image;
  }
  engine::Text& MakeLabel(engine::Canvas& canvas, const std::string& text, engine::Vector2 size) {
    auto& label = MakeRect("Label", canvas.transform(), {0, 0}, size).gameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(30);
    label.SetColor(engine::Color::white());
    return label;
  }
};

// The shoelace sum over the outline, closed by wrapping the last point to the first. The unit
// square gives cross terms 0, 1, 1, 0, so 2 / 2 = 1. The absolute value makes the turning
// direction irrelevant, and an empty outline gives 0.
double Area(const std::vector<SDL_FPoint>& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const SDL_FPoint& a = p[i];
    const SDL_FPoint& b = p[(i + 1) % p.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(twice) / 2;
}

TEST_F(UiDrawerTest, LaterOrderedCanvasDrawsOnTop) {
  auto& top = MakeCanvas();
  // The canvas made first gets the higher order, so drawing in order of creation would leave blue
  // on top and fail.
  top.SetSortingOrder(2);
  MakeImage(top, {0, 0}, {100, 100}, engine::Color::red());
  auto& below = MakeCanvas();
  below.SetSortingOrder(1);
  MakeImage(below, {0, 0}, {100, 100}, engine::Color::blue());
  Render();
  EXPECT_TRUE(Near(AtScreen(kCx, kCy), {255, 0, 0, 255})) << Show(AtScreen(kCx, kCy));
}

TEST_F(UiDrawerTest, CanvasGroupAlphaFadesItsBranch) {
  auto& canvas = MakeCanvas();
  auto& image = MakeImage(canvas, {0, 0}, {100, 100}, engine::Color::white());
  auto& group = image.gameObject().AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0.0f);
  Render();
  EXPECT_TRUE(Near(AtScreen(kCx, kCy), kBackground));
  group.SetAlpha(0.5f);
  Render();
  const SDL_Color half = AtScreen(kCx, kCy);
  // White at half strength over the background is the mean of the two; 4 levels are allowed for
  // rounding.
  EXPECT_NEAR(half.r, (255 + kBackground.r) / 2, 4) << Show(half);
}

TEST_F(UiDrawerTest, HorizontalFillShowsItsShareFromTheOrigin) {
  auto& canvas = MakeCanvas();
  auto& image = MakeImage(canvas, {0, 0}, {200, 40}, engine::Color::green());
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillAmount(0.5f);
  Render();
  // The image reaches 100 to each side of the centre, so a half fill ends at kCx and the two
  // probes sit in the middle of each half. Origin 1 fills from the right, which swaps the results.
  EXPECT_TRUE(Near(AtScreen(kCx - 50, kCy), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(AtScreen(kCx + 50, kCy), kBackground));
  image.SetFillOrigin(1);
  Render();
  EXPECT_TRUE(Near(AtScreen(kCx - 50, kCy), kBackground));
  EXPECT_TRUE(Near(AtScreen(kCx + 50, kCy), {0, 255, 0, 255}));
}

TEST_F(UiDrawerTest, FillOutlinesCoverTheirAmount) {
  auto& canvas = MakeCanvas();
  auto& image = MakeImage(canvas, {0, 0}, {10, 10}, engine::Color::white());
  image.SetType(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
  };
  // The radial amounts are chosen with care. Radial90 at 0.5 turns 45 degrees, along the diagonal,
  // and covers exactly half the square. At 0.3 it would turn 27 degrees and cover a triangle of
  // tan(27) / 2, about 0.25, so new cases need amounts where angle and area agree.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, true, 0.3f}, {Image::FillMethod::Vertical, 1, true, 0.7f},
      {Image::FillMethod::Radial360, 0, true, 0.25f}, {Image::FillMethod::Radial360, 2, false, 0.5f},
      {Image::FillMethod::Radial360, 3, true, 0.75f}, {Image::FillMethod::Radial180, 0, true, 0.5f},
      {Image::FillMethod::Radial180, 1, false, 0.5f}, {Image::FillMethod::Radial90, 0, true, 0.5f},
      {Image::FillMethod::Radial90, 2, false, 0.5f},
  };
  for (const Case& c : cases) {
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    // The outline is in fractions of the rectangle, not pixels, so its area can be compared with
    // the amount directly although the image is 10 x 10.
    const auto outline = sdl::UiDrawer::FillOutline(image);
    // Fills turn by angle; at these amounts the square's symmetry makes area and amount equal.
    EXPECT_NEAR(Area(outline), c.amount, 0.01) << static_cast<int>(c.method) << " " << c.origin;
  }
  image.SetFillAmount(0.0f);
  // Nothing filled means no points at all, not an outline of zero area.
  EXPECT_TRUE(sdl::UiDrawer::FillOutline(image).empty());
  // Radial360 from the bottom, clockwise: the first quarter is the lower-left one.
  image.SetFillMethod(Image::FillMethod::Radial360);
  image.SetFillOrigin(0);
  image.SetFillClockwise(true);
  image.SetFillAmount(0.25f);
  for (const SDL_FPoint p : sdl::UiDrawer::FillOutline(image)) {
    // In these fractions y grows upwards, so the lower-left quarter has both coordinates up to
    // 0.5; the small margin takes up floating-point error.
    EXPECT_LE(p.x, 0.5f + 1e-4f);
    EXPECT_LE(p.y, 0.5f + 1e-4f);
  }
}

TEST_F(UiDrawerTest, PlaceholderPanelsAndBoardPictures) {
  auto& canvas = MakeCanvas();
  auto& panel = MakeImage(canvas, {-80, 0}, {120, 60}, engine::Color::white());
  // Sprites with a name and no picture file are drawn as placeholders, and the name decides the
  // colour and the shape.
  panel.SetSprite(engine::SpriteRef{"tongyongmianban", std::nullopt});
  auto& piece = MakeImage(canvas, {80, 0}, {120, 60}, engine::Color::white());
  piece.SetSprite(engine::SpriteRef{"red", std::nullopt});
  Render();
  // A panel fills its whole rectangle; a board picture keeps its square in the middle.
  EXPECT_TRUE(Near(AtScreen(kCx - 80 - 50, kCy + 20), Fill("tongyongmianban")));
  // In a 120 x 60 rectangle the centred square is 60 wide and reaches 30 to each side. The probe
  // 20 from the middle hits it; the one at 50 is still inside the rectangle but must show the
  // background.
  EXPECT_TRUE(Near(AtScreen(kCx + 80 + 20, kCy + 20), Fill("red")));
  EXPECT_TRUE(Near(AtScreen(kCx + 80 + 50, kCy), kBackground));
}

// A 40 x 40 picture: a red ring 10 pixels wide (its outer quarter) round a blue middle.
std::filesystem::path RingPicture(const std::filesystem::path& folder) {
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  // Starting at 10 with a size of 20 leaves 10 pixels of red on every side of the 40.
  const SDL_Rect middle{10, 10, 20, 20};
  SDL_FillRect(surface.get(), &middle, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
  const std::filesystem::path file = folder / "ring.png";
  // An ASSERT cannot be used in a function that returns a value, so a failed save is reported here
  // and the caller carries on.
  EXPECT_EQ(IMG_SavePNG(surface.get(), file.string().c_str()), 0);
  return file;
}

TEST_F(UiDrawerTest, ASlicedPictureKeepsItsCornersAndStretchesItsMiddle) {
  // The sprites name the picture by its path, so the folder is kept until the test ends.
  testing_support::ScopedTempDir dir;
  const engine::SpriteRef ring{"ring", RingPicture(dir.path())};
  auto& canvas = MakeCanvas();
  auto& sliced = MakeImage(canvas, {0, 100}, {200, 80}, engine::Color::white());
  sliced.SetSprite(ring);
  sliced.SetType(Image::Type::Sliced);
  auto& stretched = MakeImage(canvas, {0, -100}, {200, 80}, engine::Color::white());
  stretched.SetSprite(ring);
  Render();
  const float left = kCx - 100;
  // The ring stays 10 units wide on the sliced picture, a quarter of the width on the other.
  EXPECT_TRUE(Near(AtScreen(left + 4, kCy + 100), {255, 0, 0, 255})) << Show(AtScreen(left + 4, kCy + 100));
  // 30 units in from the left, the sliced picture is past its 10-unit border and shows blue. The
  // stretched one is drawn 200 / 40 = 5 times as wide, so its border takes 50 units and the same
  // distance still shows red.
  EXPECT_TRUE(Near(AtScreen(left + 30, kCy + 100), {0, 0, 255, 255})) << Show(AtScreen(left + 30, kCy + 100));
  // The picture is 80 high and reaches 40 above its centre. The probe at 36 is 4 below the top
  // edge, in the border; the one at 24 is 16 below it, in the middle.
  EXPECT_TRUE(Near(AtScreen(kCx, kCy + 100 + 36), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(AtScreen(kCx, kCy + 100 + 24), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(AtScreen(left + 30, kCy - 100), {255, 0, 0, 255})) << Show(AtScreen(left + 30, kCy - 100));
  // Sliced pictures ask a layout for no size of their own; the others for their picture's.
  EXPECT_EQ(sliced.preferredWidth(), 0.0f);
  EXPECT_EQ(stretched.preferredWidth(), 40.0f);
}

TEST_F(UiDrawerTest, RichTextColourAndAlignment) {
  auto& canvas = MakeCanvas();
  auto& label = MakeLabel(canvas, "<color=#ff0000>AAAA</color>BBBB", {300, 60});
  label.SetAlignment(engine::TextAnchor::MiddleLeft);
  Render();
  int red = 0;
  int white = 0;
  float rightmostRed = 0;
  // Starts beyond any column so the first white pixel replaces it. The counts are checked as well,
  // since these starting values would satisfy the comparisons with no text drawn.
  float leftmostWhite = 1e9f;
  for (int y = static_cast<int>(kCy) - 30; y < static_cast<int>(kCy) + 30; ++y) {
    for (int x = static_cast<int>(kCx) - 150; x < static_cast<int>(kCx) + 150; ++x) {
      const SDL_Color c = AtScreen(static_cast<float>(x), static_cast<float>(y));
      // Blended glyph edges can fall in neither group, so the limits count only clearly red or
      // clearly white pixels.
      if (c.r > 200 && c.g < 60) {
        ++red;
        rightmostRed = std::max(rightmostRed, static_cast<float>(x));
      } else if (c.r > 200 && c.g > 200 && c.b > 200) {
        ++white;
        leftmostWhite = std::min(leftmostWhite, static_cast<float>(x));
      }
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);
  EXPECT_LT(rightmostRed, leftmostWhite);  // the coloured span comes first
  EXPECT_LT(rightmostRed, kCx);            // aligned left

  label.SetAlignment(engine::TextAnchor::MiddleRight);
  Render();
  // After the switch no bright pixel may be left in the left 130 columns, while the right 130 must
  // hold more than 20. The 40 columns round the centre are not checked.
  EXPECT_EQ(BrightIn(kCx - 150, kCy - 30, kCx - 20, kCy + 30, 200), 0);
  EXPECT_GT(BrightIn(kCx + 20, kCy - 30, kCx + 150, kCy + 30, 200), 20);
}

TEST_F(UiDrawerTest, LinesDropMarkupAndBreaksAndKeepStyles) {
  auto& canvas = MakeCanvas();
  auto& label = MakeLabel(canvas, "a<b>b</b>\n<size=50>c</size>", {300, 200});
  // Gives the label a frame before its cached generator is read; Lines takes the line breaks from
  // there.
  Step();
  const std::u32string text = U"a<b>b</b>\n<size=50>c</size>";
  const sdl::TextStyle base{{255, 255, 255, 255}, 30.0f, sdl::FontWeight::Regular};
  const auto lines = sdl::UiDrawer::Lines(label, text, label.cachedTextGenerator(), base);
  ASSERT_EQ(lines.size(), 2u);
  // The bold tag splits the first line into two spans, one for each style. The tags and the line
  // break itself appear in no span.
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[0][0].text, U"a");
  EXPECT_EQ(lines[0][1].text, U"b");
  EXPECT_EQ(lines[0][1].style.weight, sdl::FontWeight::Bold);
  ASSERT_EQ(lines[1].size(), 1u);
  EXPECT_EQ(lines[1][0].text, U"c");
  // The size tag replaces the base size of 30 for its own span.
  EXPECT_EQ(lines[1][0].style.size, 50.0f);

  // Without rich text the tags are characters like any other.
  label.SetSupportRichText(false);
  const auto plain = sdl::UiDrawer::Lines(label, text, label.cachedTextGenerator(), base);
  ASSERT_FALSE(plain.empty());
  // With the tags kept there is no change of style, so the first line is a single span, still
  // ending at the line break.
  EXPECT_EQ(plain[0][0].text, U"a<b>b</b>");
}

TEST_F(UiDrawerTest, WrappedLinesLoseTheirTrailingSpaces) {
  auto& canvas = MakeCanvas();
  auto& label = MakeLabel(canvas, "word word word word word word", {120, 400});
  Step();
  const auto& layout = label.cachedTextGenerator();
  // The text has to wrap for the test to mean anything: a single line would have no space at a
  // break to lose.
  ASSERT_GT(layout.lineCount(), 1);
  const sdl::TextStyle base{{255, 255, 255, 255}, 30.0f, sdl::FontWeight::Regular};
  const auto lines = sdl::UiDrawer::Lines(label, U"word word word word word word", layout, base);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(layout.lineCount()));
  for (const auto& line : lines) {
    // Calling back() on an empty line would be undefined, so this stops the test first.
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.back().text.back(), U' ');
  }
}

}  // namespace
