// Text drawn with the Persian and Latin fonts: each character from a face that has it, pixels
// where the measured line says.
#include "sdl/TextPainter.h"

#include <gtest/gtest.h>

#include "engine/system/Settings.h"
#include "sdl/RenderTarget.h"
#include "sdl/TtfTextMeasurer.h"
#include "support/LogCapture.h"

namespace {

using sdl::FontFace;
using sdl::FontSet;
using sdl::TextPainter;
using sdl::TextSpan;
using sdl::TextStyle;

// White, because InkOf finds text by its red channel on a black ground.
const TextStyle kWhite{{255, 255, 255, 255}, 32.0f, sdl::FontWeight::Regular};

class TextPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto files = FontSet::FindFiles();
    // Missing fonts fail these tests; they do not skip them.
    ASSERT_TRUE(files) << "fonts-noto-core and fonts-dejavu-core are needed";
    fonts = FontSet::Open(*files);
    ASSERT_TRUE(fonts);
    painter = std::make_unique<TextPainter>(*fonts);
  }

  std::shared_ptr<FontSet> fonts;
  std::unique_ptr<TextPainter> painter;
};

// Columns [x0, x1) and rows holding bright pixels.
struct Ink {
  // The starting values let the first bright pixel set all four bounds. Both ends are inclusive,
  // and with no ink each minimum stays above its maximum.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  int count = 0;
};

Ink InkOf(SDL_Surface* s) {
  Ink ink;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may be more than the width times 4, so the row is found on a byte
    // pointer before the cast. Reading Uint32 needs a surface with 32-bit pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      // Red alone is enough for white on black, and the limit leaves out faint glyph edges.
      if (r > 128) {
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
        ++ink.count;
      }
    }
  }
  return ink;
}

TEST_F(TextPainterTest, PersianLettersAndLatinGoToTheirFaces) {
  // "سلام" in presentation forms, display order, then a Latin word.
  const std::vector<TextSpan> line{{U"\uFEE1\uFE8E\uFEE0\uFEB3 Level 5", kWhite}};
  const auto runs = fonts->Runs(line);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].face, FontFace::Arabic);
  // The single span is split by face, not by style. The space stays with the Arabic run before it,
  // and the Latin run starts at L, which the Arabic face lacks.
  EXPECT_EQ(runs[0].text, U"\uFEE1\uFE8E\uFEE0\uFEB3 ");
  EXPECT_EQ(runs[1].face, FontFace::Latin);
  EXPECT_EQ(runs[1].text, U"Level 5");
  EXPECT_TRUE(fonts->Provides(FontFace::Arabic, U'\uFEB3'));
  EXPECT_FALSE(fonts->Provides(FontFace::Arabic, U'L'));
}

TEST_F(TextPainterTest, TheArabicFaceHasThePersianLetters) {
  // Peh, tcheh, jeh, gaf, keheh and Farsi yeh, in their contextual forms and as letters.
  for (const char32_t c : {U'\uFB56', U'\uFB7A', U'\uFB8A', U'\uFB92', U'\uFB8E', U'\uFBFC', U'\u067E', U'\u06AF', U'\u06CC'}) {
    EXPECT_TRUE(fonts->Provides(FontFace::Arabic, c)) << static_cast<int>(c);
    // Even with the Latin face as the second argument, these letters must come out in the Arabic
    // one.
    EXPECT_EQ(fonts->FaceFor(c, FontFace::Latin), FontFace::Arabic);
  }
}

TEST_F(TextPainterTest, DrawnInkLiesWithinTheMeasuredLine) {
  const auto target = sdl::RenderTarget::OpenOffscreen(400, 100);
  ASSERT_TRUE(target);
  SDL_SetRenderDrawColor(target->renderer(), 0, 0, 0, 255);
  SDL_RenderClear(target->renderer());
  const std::vector<TextSpan> line{{U"\uFEE1\uFE8E\uFEE0\uFEB3", kWhite}};
  const sdl::LineMetrics m = painter->Measure(line, 1.0f, kWhite);
  EXPECT_GT(m.width, 20.0f);
  EXPECT_GT(m.ascent, 10.0f);
  sdl::DrawList list(target->renderer());
  // The line starts at x = 50 with its baseline at y = 70, so ink may reach up by the ascent and
  // down by the descent. The checks allow one more pixel for rounding.
  painter->Draw(list, line, 50.0f, 70.0f, 1.0f, 1.0f);
  // The drawing goes through the list, so it has to be played before the pixels are read back.
  list.Play();
  const auto pixels = target->ReadPixels();
  const Ink ink = InkOf(pixels.get());
  // This has to stop the test: with no ink the bounds keep their starting values, and all four
  // checks below would pass on an empty picture.
  ASSERT_GT(ink.count, 50);
  EXPECT_GE(ink.minX, 50);
  EXPECT_LE(ink.maxX, 50 + static_cast<int>(m.width) + 1);
  EXPECT_GE(ink.minY, 70 - static_cast<int>(m.ascent) - 1);
  EXPECT_LE(ink.maxY, 70 + static_cast<int>(m.descent) + 1);
}

TEST_F(TextPainterTest, ScaleAndSizeGrowTheLine) {
  const std::vector<TextSpan> line{{U"abc", kWhite}};
  const float one = painter->Measure(line, 1.0f, kWhite).width;
  const float two = painter->Measure(line, 2.0f, kWhite).width;
  // Advances need not grow exactly with the size, so a fifth of the single width is allowed: if
  // one is 50, two may be 90 to 110.
  EXPECT_NEAR(two, 2.0f * one, one * 0.2f);
  TextStyle big = kWhite;
  big.size = 64.0f;
  // Size 64 at scale 1 should come out about as wide as size 32 at scale 2.
  EXPECT_NEAR(painter->Measure({{U"abc", big}}, 1.0f, kWhite).width, two, one * 0.2f);
}

TEST_F(TextPainterTest, ZeroAlphaDrawsNothingAndEmptyLinesHaveHeight) {
  const auto target = sdl::RenderTarget::OpenOffscreen(200, 60);
  SDL_SetRenderDrawColor(target->renderer(), 0, 0, 0, 255);
  SDL_RenderClear(target->renderer());
  sdl::DrawList list(target->renderer());
  // The last argument is the opacity; the style's own colour stays fully opaque, so only that
  // argument can hide the text.
  painter->Draw(list, {{U"abc", kWhite}}, 10.0f, 40.0f, 1.0f, 0.0f);
  list.Play();
  EXPECT_EQ(InkOf(target->ReadPixels().get()).count, 0);
  // With no spans to take a size from, the height comes from the style passed last.
  const sdl::LineMetrics empty = painter->Measure({}, 1.0f, kWhite);
  EXPECT_EQ(empty.width, 0.0f);
  EXPECT_GT(empty.lineSkip, 20.0f);
}

TEST_F(TextPainterTest, MeasurerAddsUpCharactersAndLinesFitTheFont) {
  const sdl::TtfTextMeasurer measurer(fonts);
  const engine::FontFace regular{"Font/any", 24, engine::FontStyle::Normal};
  const engine::FontFace bold{"Font/any", 24, engine::FontStyle::Bold};
  const float a = measurer.Advance(U"a", regular);
  const float seen = measurer.Advance(U"\uFEB3", regular);
  EXPECT_GT(a, 0.0f);
  // The width is a plain sum even when the characters come from different faces, with no kerning
  // between them.
  EXPECT_FLOAT_EQ(measurer.Advance(U"a\uFEB3", regular), a + seen);
  EXPECT_GE(measurer.Advance(U"abc", bold), measurer.Advance(U"abc", regular));
  EXPECT_GT(measurer.LineHeight(regular), 24.0f);
  EXPECT_GT(measurer.LineHeight({"", 48, engine::FontStyle::Normal}), measurer.LineHeight(regular));
}

TEST(FontSet, MissingSettingFileFallsBackToTheSystemFont) {
  testing_support::LogCapture log;
  engine::Settings::SetFlag("ui_font", "/nonexistent/font.ttf");
  const auto files = FontSet::FindFiles();
  // Reset before the first assertion that can leave the test, so a failure does not pass the bad
  // path on to later tests.
  engine::Settings::Reset();
  ASSERT_TRUE(files);
  EXPECT_NE(files->arabic.string().find("Arabic"), std::string::npos);
  EXPECT_TRUE(log.Contains("does not exist"));
}

TEST(FontSet, AFileThatIsNotAFontIsRefused) {
  testing_support::LogCapture log;
  // The first path is a file that is not a font; that one entry is enough for the whole set to be
  // refused.
  sdl::FontFiles files{GM_SOURCE_DIR "/tests/fixtures/sdl/broken.ogg", std::nullopt,
                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::nullopt};
  EXPECT_FALSE(FontSet::Open(files));
  EXPECT_TRUE(log.Contains("does not open as a font"));
}

}  // namespace
