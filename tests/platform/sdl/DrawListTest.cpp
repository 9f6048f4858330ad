// Kept drawing calls: played they draw what the SDL calls draw, and a frame with the same calls
// (and no new texture) counts as unchanged.
#include "sdl/DrawList.h"

#include <array>

#include <gtest/gtest.h>

#include "platform/sdl/PixelAt.h"
#include "sdl/RenderTarget.h"
#include "sdl/SdlHandles.h"

namespace {

using sdl::DrawList;

using sdl_test::PixelAt;

// A dark screen, a red box, a clipped green triangle pair and a blue line.
void RecordScene(DrawList& list, Uint8 red) {
  list.SetDrawBlendMode(SDL_BLENDMODE_BLEND);
  list.SetDrawColor({10, 10, 10, 255});
  list.Clear();
  list.SetDrawColor({red, 0, 0, 255});
  list.FillRect({0, 0, 20, 20});
  const SDL_Rect clip{40, 0, 20, 60};
  list.SetClipRect(&clip);
  const SDL_Color green{0, 255, 0, 255};
  const std::array<SDL_Vertex, 4> quad{{{{30, 30}, green, {0, 0}}, {{30, 50}, green, {0, 0}},
                                        {{70, 50}, green, {0, 0}}, {{70, 30}, green, {0, 0}}}};
  const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
  list.Geometry(nullptr, quad, indices);
  list.SetClipRect(nullptr);
  list.SetDrawColor({0, 0, 255, 255});
  const std::array<SDL_FPoint, 2> line{{{0, 55}, {79, 55}}};
  list.DrawLinesF(line);
}

TEST(DrawList, PlayedCallsDrawWhatTheSdlCallsDraw) {
  const auto target = sdl::RenderTarget::OpenOffscreen(80, 60);
  ASSERT_TRUE(target);
  DrawList list(target->renderer());
  RecordScene(list, 200);
  const sdl::SurfacePtr before = target->ReadPixels();
  EXPECT_EQ(PixelAt(before.get(), 5, 5).r, 0) << "nothing is drawn before Play";
  list.Play();
  const sdl::SurfacePtr pixels = target->ReadPixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(PixelAt(pixels.get(), 5, 5).r, 200);
  EXPECT_EQ(PixelAt(pixels.get(), 50, 40).g, 255) << "inside the clip";
  EXPECT_EQ(PixelAt(pixels.get(), 35, 40).g, 10) << "outside the clip";
  EXPECT_EQ(PixelAt(pixels.get(), 10, 55).b, 255);
  EXPECT_EQ(PixelAt(pixels.get(), 70, 5).r, 10);
}

TEST(DrawList, SameCallsAreUnchangedAndAnyDifferenceOrNewTextureIsNot) {
  const auto target = sdl::RenderTarget::OpenOffscreen(80, 60);
  ASSERT_TRUE(target);
  DrawList list(target->renderer());
  RecordScene(list, 200);
  EXPECT_FALSE(list.SameAsPlayed()) << "nothing was played yet";
  list.Play();
  RecordScene(list, 200);
  EXPECT_TRUE(list.SameAsPlayed());
  list.Drop();
  RecordScene(list, 201);
  EXPECT_FALSE(list.SameAsPlayed());
  list.Play();
  RecordScene(list, 201);
  list.NoteTextureChange();
  EXPECT_FALSE(list.SameAsPlayed());
  list.Play();
  RecordScene(list, 201);
  EXPECT_TRUE(list.SameAsPlayed()) << "a texture change counts for one frame";
  list.Drop();
  EXPECT_FALSE(list.SameAsPlayed()) << "an empty frame differs from a drawn one";
}

}  // namespace
