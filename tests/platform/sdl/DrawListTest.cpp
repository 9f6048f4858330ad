// Kept drawing calls: played they draw what the SDL calls draw, and a frame with the same calls
// (and no new texture) counts as unchanged.
#include "sdl/DrawList.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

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
  // The clip covers columns 40 to 59 and the quad below runs from 30 to 70, so green may appear at
  // x = 50 but not at x = 35.
  const SDL_Rect clip{40, 0, 20, 60};
  list.SetClipRect(&clip);
  const SDL_Color green{0, 255, 0, 255};
  const std::array<SDL_Vertex, 4> quad{{{{30, 30}, green, {0, 0}}, {{30, 50}, green, {0, 0}},
                                        {{70, 50}, green, {0, 0}}, {{70, 30}, green, {0, 0}}}};
  // Two triangles sharing the diagonal from corner 0 to corner 2 make up the quad.
  const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
  list.Geometry(nullptr, quad, indices);
  // Lifts the clip before the line is drawn; left in place it would cut the line to columns 40 to
  // 59, and the pixel read at x = 10 would stay dark.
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
  // Zero, and not the backdrop's 10, shows that even the Clear has only been recorded.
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
  // Play has made the first recording the one to compare with, so these calls form a new frame and
  // don't add to the old one.
  RecordScene(list, 200);
  EXPECT_TRUE(list.SameAsPlayed());
  // Drop discards the recorded frame without drawing it. Otherwise the next scene would be
  // appended, and the frames would differ by their length and not by the one changed colour.
  list.Drop();
  RecordScene(list, 201);
  EXPECT_FALSE(list.SameAsPlayed());
  list.Play();
  RecordScene(list, 201);
  // The calls are equal here, so only this note can make the answer false. A call names its
  // texture but can't tell that the pixels in it were replaced.
  list.NoteTextureChange();
  EXPECT_FALSE(list.SameAsPlayed());
  list.Play();
  RecordScene(list, 201);
  EXPECT_TRUE(list.SameAsPlayed()) << "a texture change counts for one frame";
  list.Drop();
  EXPECT_FALSE(list.SameAsPlayed()) << "an empty frame differs from a drawn one";
}

// A frame of a backdrop, a clipped row of quads, a masked layer composited back and a line;
// `change` moves or recolours one part, or adds one.
enum class Change { None, MoveQuad, RecolourRect, AddQuad, LayerQuad, Backdrop };

// The layer must belong to the list's renderer and be as large as the screen, because one
// rectangle serves as both source and destination of the copy. Each Change value other than None
// alters one place, and Backdrop alters the clear colour, which reaches the whole screen.
void RecordFrame(DrawList& list, SDL_Texture* layer, Change change) {
  list.SetDrawBlendMode(SDL_BLENDMODE_BLEND);
  list.SetDrawColor(change == Change::Backdrop ? SDL_Color{30, 10, 10, 255} : SDL_Color{10, 10, 10, 255});
  list.Clear();
  list.SetDrawColor(change == Change::RecolourRect ? SDL_Color{0, 90, 200, 255} : SDL_Color{200, 90, 0, 255});
  list.FillRect({4, 4, 30, 20});
  const SDL_Rect clip{0, 30, 120, 40};
  list.SetClipRect(&clip);
  // The sixth quad starts at 6 + 22 * 5 = 116 and is 17 wide, so it runs past the right edge of
  // the 120-pixel screen and its changed area has to be cut there.
  const int quads = change == Change::AddQuad ? 6 : 5;
  for (int i = 0; i < quads; ++i) {
    // The third quad moves from x = 50 to 53.5, which lands between pixels. Its right edge becomes
    // 70.5, still clear of the next quad at 72.
    const float x = 6.0f + 22.0f * static_cast<float>(i) + (change == Change::MoveQuad && i == 2 ? 3.5f : 0.0f);
    // With alpha 200 the quads let the picture below show through. Drawing one again over its old
    // pixels would give another colour, so a changed area has to be rebuilt from the backdrop up.
    const SDL_Color c{static_cast<Uint8>(40 * i), 200, 120, 200};
    const std::array<SDL_Vertex, 4> quad{{{{x, 34}, c, {0, 0}}, {{x, 60}, c, {0, 0}},
                                          {{x + 17, 60}, c, {0, 0}}, {{x + 17, 34}, c, {0, 0}}}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    list.Geometry(nullptr, quad, indices);
  }
  list.SetClipRect(nullptr);
  list.SetTarget(layer);
  const SDL_Rect cut{70, 0, 50, 30};
  list.SetClipRect(&cut);
  // Blending is off so that the transparent fill really writes zeros. With blending on, a fill of
  // alpha 0 changes nothing, and the last frame's triangle would stay in the layer.
  list.SetDrawBlendMode(SDL_BLENDMODE_NONE);
  list.SetDrawColor({0, 0, 0, 0});
  list.FillRect(cut);
  list.SetDrawBlendMode(SDL_BLENDMODE_BLEND);
  // Moves the triangle down by 5, so its tip goes from 22 to 27, still inside the 30 rows of the
  // cut. The Copy call stays the same, so the change on screen has to be found through what was
  // drawn into the layer.
  const float y = change == Change::LayerQuad ? 9.0f : 4.0f;
  const SDL_Color gold{230, 200, 40, 255};
  const std::array<SDL_Vertex, 3> tri{{{{75, y}, gold, {0, 0}}, {{95, y + 18}, gold, {0, 0}}, {{112, y}, gold, {0, 0}}}};
  const std::array<int, 3> triIndices{0, 1, 2};
  list.Geometry(nullptr, tri, triIndices);
  list.SetTarget(nullptr);
  // Blending lets the layer's empty pixels leave the screen as it is; copied without it, the whole
  // cut would be overwritten.
  list.SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
  list.Copy(layer, cut, cut);
  list.SetDrawColor({0, 0, 255, 255});
  const std::array<SDL_FPoint, 2> line{{{0, 75}, {119, 75}}};
  list.DrawLinesF(line);
}

std::vector<Uint32> Pixels(const sdl::RenderTarget& target) {
  const sdl::SurfacePtr s = target.ReadPixels();
  std::vector<Uint32> out(static_cast<std::size_t>(s->w * s->h));
  // Rows are copied one at a time because a surface's pitch may be larger than its width times 4.
  // The result has no gaps, so two pictures can be compared as plain vectors.
  for (int y = 0; y < s->h; ++y) std::memcpy(&out[static_cast<std::size_t>(y * s->w)], static_cast<const Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
  return out;
}

struct PartCase {
  Change change;
  bool drawnInParts;  // false: the whole screen must be drawn
};

class DrawListParts : public ::testing::TestWithParam<PartCase> {};

// Drawing only where the calls changed leaves the very pixels a whole new frame draws.
TEST_P(DrawListParts, DrawingTheChangedAreasGivesTheWholeFramesPixels) {
  constexpr int kWidth = 120;
  constexpr int kHeight = 80;
  const auto parts = sdl::RenderTarget::OpenOffscreen(kWidth, kHeight);
  const auto whole = sdl::RenderTarget::OpenOffscreen(kWidth, kHeight);
  ASSERT_TRUE(parts && whole);
  // Drawing in parts builds on the pixels left by the earlier frame, so the target has to keep
  // them.
  ASSERT_TRUE(parts->keepsPicture());
  auto layerFor = [](const sdl::RenderTarget& t) {
    return SDL_CreateTexture(t.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  };
  // An SDL texture belongs to the renderer that made it, so each target needs a layer of its own.
  SDL_Texture* partsLayer = layerFor(*parts);
  SDL_Texture* wholeLayer = layerFor(*whole);
  DrawList partsList(parts->renderer());
  DrawList wholeList(whole->renderer());
  RecordFrame(partsList, partsLayer, Change::None);
  partsList.Play();
  RecordFrame(partsList, partsLayer, GetParam().change);
  // An optional without a value asks for the whole screen, while one holding an empty list says
  // that nothing changed. That is why None expects a value with no rectangles in it.
  const std::optional<std::vector<SDL_Rect>> areas = partsList.ChangedAreas(kWidth, kHeight, 2);
  ASSERT_EQ(areas.has_value(), GetParam().drawnInParts);
  if (areas) {
    if (GetParam().change == Change::None) EXPECT_TRUE(areas->empty());
    // Overlapping areas are counted twice, so the sum is never less than what is really covered.
    // The limit is 120 * 80 / 2 = 4800 pixels.
    int covered = 0;
    for (const SDL_Rect& a : *areas) covered += a.w * a.h;
    EXPECT_LT(covered, kWidth * kHeight / 2) << "only a part is drawn again";
    partsList.PlayWithin(*areas);
  } else {
    partsList.Play();
  }
  // The second target sees just the changed frame, drawn once from nothing, so no leftovers from
  // an earlier picture can hide in the expected pixels.
  RecordFrame(wholeList, wholeLayer, GetParam().change);
  wholeList.Play();
  EXPECT_EQ(Pixels(*parts), Pixels(*whole));
  // Destroyed while both targets are alive, because SDL frees a renderer's textures along with the
  // renderer.
  SDL_DestroyTexture(partsLayer);
  SDL_DestroyTexture(wholeLayer);
}

INSTANTIATE_TEST_SUITE_P(Changes, DrawListParts,
                         ::testing::Values(PartCase{Change::None, true}, PartCase{Change::MoveQuad, true},
                                           PartCase{Change::RecolourRect, true}, PartCase{Change::AddQuad, true},
                                           PartCase{Change::LayerQuad, true}, PartCase{Change::Backdrop, false}));

TEST(DrawList, ANewTextureOrNothingPlayedMeansTheWholeScreen) {
  const auto target = sdl::RenderTarget::OpenOffscreen(80, 60);
  ASSERT_TRUE(target);
  DrawList list(target->renderer());
  RecordScene(list, 200);
  EXPECT_FALSE(list.ChangedAreas(80, 60, 2)) << "nothing was played yet";
  list.Play();
  RecordScene(list, 200);
  // The calls match the played frame, so comparing them alone would report an empty list of areas;
  // the note has to override that.
  list.NoteTextureChange();
  EXPECT_FALSE(list.ChangedAreas(80, 60, 2));
}

}  // namespace
