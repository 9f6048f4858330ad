// Textured quads through the software renderer: a large picture over a whole phone screen is
// drawn (in pieces the renderer can take), corner to corner.
#include "sdl/QuadPainter.h"

#include <gtest/gtest.h>

#include "platform/sdl/PixelAt.h"
#include "sdl/DrawList.h"
#include "sdl/RenderTarget.h"
#include "sdl/SdlHandles.h"

namespace {

using sdl_test::PixelAt;

// A square picture, red on its left half and blue on its right.
sdl::TexturePtr HalfAndHalf(SDL_Renderer* renderer, int side) {
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
  const SDL_Rect left{0, 0, side / 2, side};
  const SDL_Rect right{side / 2, 0, side - side / 2, side};
  SDL_FillRect(surface.get(), &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  SDL_FillRect(surface.get(), &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
  return sdl::TexturePtr(SDL_CreateTextureFromSurface(renderer, surface.get()));
}

TEST(QuadPainter, ALargePictureOverAWholePhoneScreenIsDrawnEdgeToEdge) {
  const auto target = sdl::RenderTarget::OpenOffscreen(1080, 1920);
  ASSERT_TRUE(target);
  sdl::DrawList list(target->renderer());
  const sdl::TexturePtr texture = HalfAndHalf(target->renderer(), 900);
  ASSERT_TRUE(texture);
  // Lower-left, upper-left, upper-right, lower-right.
  const sdl::Corners screen{{{0, 1920}, {0, 0}, {1080, 0}, {1080, 1920}}};
  sdl::QuadPainter::Draw(list, texture.get(), screen, {255, 255, 255, 255});
  list.Play();
  const sdl::SurfacePtr pixels = target->ReadPixels();
  ASSERT_TRUE(pixels);
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{2, 1917}, std::pair{500, 960}}) {
    EXPECT_EQ(PixelAt(pixels.get(), x, y).r, 255) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{1077, 2}, std::pair{1077, 1917}, std::pair{580, 960}}) {
    EXPECT_EQ(PixelAt(pixels.get(), x, y).b, 255) << x << "," << y;
  }
}

}  // namespace
