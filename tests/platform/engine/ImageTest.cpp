// Images: fill amount, and the native size read from the sprite's picture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/ui/Image.h"
#include "platform/engine/UiTestScene.h"
#include "support/ScopedTempDir.h"

namespace engine_test {
namespace {

using engine::Image;
using engine::Vector2;

// The signature and header chunk of a PNG of the given size (enough for its size).
void WritePngHeader(const std::filesystem::path& file, unsigned width, unsigned height) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // The explicit length is needed because the literal begins with zero bytes; without it the
  // string would come out empty.
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (unsigned v : {width, height}) {
    // PNG stores its numbers with the high byte first, so 64 is written as 00 00 00 40.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  }
  // These five bytes and the two four-byte sizes make up the 13 bytes announced as the length of
  // the header chunk.
  bytes += std::string("\x08\x06\0\0\0", 5);
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // test reads it. Binary mode keeps the line-end bytes of the signature unchanged on every
  // platform.
  std::ofstream(file, std::ios::binary) << bytes;
}

class ImageTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  // Starts at 10 by 10, unlike the 64 by 32 picture, so a size that was set can be told from one
  // that was left alone.
  Image& image = MakeImage("Image", canvas.transform(), {0, 0}, {10, 10});
  testing_support::ScopedTempDir dir;
};

TEST_F(ImageTest, FillAmountIsClamped) {
  image.SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  image.SetFillAmount(-0.2f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(ImageTest, NativeSizeComesFromThePicture) {
  const auto file = dir.path() / "star.png";
  WritePngHeader(file, 64, 32);
  image.SetSprite(engine::SpriteRef{"star", file});
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform()->rect().size(), Vector2(64, 32));
  EXPECT_FLOAT_EQ(image.preferredWidth(), 64.0f);
}

TEST_F(ImageTest, WithoutAPictureTheSizeStays) {
  image.SetSprite(engine::SpriteRef{"generated", std::nullopt});
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform()->rect().size(), Vector2(10, 10));
  const auto bad = dir.path() / "bad.png";
  std::ofstream(bad) << "not a picture";
  image.SetSprite(engine::SpriteRef{"bad", bad});
  // The file exists but cannot be read as a picture, which gives no size at all rather than a size
  // of zero.
  EXPECT_FALSE(image.nativeSize().has_value());
  image.SetSprite(std::nullopt);
  EXPECT_FLOAT_EQ(image.preferredHeight(), 0.0f);
}

}  // namespace
}  // namespace engine_test
