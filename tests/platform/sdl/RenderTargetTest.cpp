// The offscreen target: drawn pixels read back and written as PNG; no window without a display.
#include "sdl/RenderTarget.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "platform/sdl/PixelAt.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

using sdl::RenderTarget;

using sdl_test::PixelAt;

TEST(RenderTarget, OffscreenFrameReadsBackAndSavesAsPng) {
  const auto target = RenderTarget::OpenOffscreen(90, 160);
  ASSERT_TRUE(target);
  EXPECT_FALSE(target->hasWindow());
  SDL_Renderer* r = target->renderer();
  SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, 200, 100, 50, 255);
  // Covers columns 10 to 39 and rows 20 to 59, counted from the top left. The pixel at 15,25 is
  // therefore in the box and the one at 5,5 still has the clear colour.
  const SDL_Rect box{10, 20, 30, 40};
  SDL_RenderFillRect(r, &box);
  target->Present();

  // Read after Present, so the offscreen frame has to stay readable once it has been shown.
  const sdl::SurfacePtr pixels = target->ReadPixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->w, 90);
  EXPECT_EQ(pixels->h, 160);
  EXPECT_EQ(PixelAt(pixels.get(), 15, 25).r, 200);
  EXPECT_EQ(PixelAt(pixels.get(), 5, 5).r, 10);

  testing_support::ScopedTempDir dir;
  const auto file = dir.path() / "frame.png";
  ASSERT_TRUE(target->SavePng(file));
  const sdl::SurfacePtr loaded(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(loaded);
  // PixelAt reads four bytes a pixel, while a loaded PNG may have another layout, such as three
  // bytes, so it is converted first.
  const sdl::SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  EXPECT_EQ(argb->w, 90);
  EXPECT_EQ(PixelAt(argb.get(), 15, 25).g, 100);
  // The last column and row, where the clear colour's blue of 30 shows that the picture was saved
  // to its far corner.
  EXPECT_EQ(PixelAt(argb.get(), 89, 159).b, 30);
}

TEST(RenderTarget, UnwritableFileIsLoggedAndFalse) {
  testing_support::LogCapture log;
  const auto target = RenderTarget::OpenOffscreen(8, 8);
  ASSERT_TRUE(target);
  // The parent folder does not exist, so the file cannot be created. The caller gets false and the
  // reason goes to the log.
  EXPECT_FALSE(target->SavePng("/nonexistent-folder/x/frame.png"));
  EXPECT_TRUE(log.Contains("could not be written"));
}

TEST(RenderTarget, NoWindowOnAVirtualDisplay) {
  // ctest runs with SDL_VIDEODRIVER=dummy: SDL starts, but nobody could see a window.
  std::string whyNot;
  // A refusal is a null target with the reason put in the last argument, not an exception.
  const auto window = RenderTarget::OpenWindow("test", 90, 160, whyNot);
  EXPECT_FALSE(window);
  EXPECT_NE(whyNot.find("no display"), std::string::npos) << whyNot;
}

}  // namespace
