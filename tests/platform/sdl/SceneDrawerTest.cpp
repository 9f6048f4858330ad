// The scene pass: drawing order by sorting group, layer and order, masks both ways and by
// range, tile maps, particle sparks, cameras' rectangles.
#include "sdl/SceneDrawer.h"

#include <limits>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/Grid.h"
#include "engine/render/ParticleSystem.h"
#include "engine/objects/SortingGroup.h"
#include "engine/objects/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Tilemap.h"
#include "platform/sdl/OffscreenScene.h"
#include "support/ScopedTempDir.h"

namespace {

using sdl_test::kBackground;
using sdl_test::Near;
using sdl_test::Show;

class SceneDrawerTest : public sdl_test::OffscreenScene {
 protected:
  // Sorting layers are shared by the whole process, so they are reset here, or the names set by
  // one test would still order the sprites of the next.
  ~SceneDrawerTest() override { engine::SortingLayer::Reset(); }

  // A point inside the square, circle and diamond placeholders, beside their initials.
  static engine::Vector3 Body(engine::Vector3 centre) { return centre + engine::Vector3(0.25f, 0, 0); }

  // The mask takes the shape of the "red" placeholder, a square. Tests that put it at x 0.38 over
  // a sprite at 0 have it cover the sprite's right side, at 0.2, and leave the left side, at -0.2,
  // free.
  engine::SpriteMask& MakeMask(engine::Vector3 at) {
    auto& go = engine::GameObject::Create("Mask");
    go.transform().SetPosition(at);
    auto& mask = go.AddComponent<engine::SpriteMask>();
    mask.SetSprite(engine::SpriteRef{"red", std::nullopt});
    return mask;
  }
};

TEST_F(SceneDrawerTest, HigherLayerThenHigherOrderDrawsOnTop) {
  // Listed from back to front. The later name draws on top whatever the orders are.
  engine::SortingLayer::SetLayers({"Back", "Default", "Front"});
  struct Case {
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool aOnTop;
  };
  // The first two cases share a layer, so the order decides. In the last two the layer wins
  // against a much larger order: Front 0 is over Default 50, and Back 50 is under Default 0.
  const Case cases[] = {
      {"Default", 5, "Default", 1, true},
      {"Default", 1, "Default", 5, false},
      {"Front", 0, "Default", 50, true},
      {"Back", 50, "Default", 0, false},
  };
  for (const Case& c : cases) {
    auto& a = MakeSprite("red", {0, 0, 0});
    a.SetSortingLayerName(c.layerA);
    a.SetSortingOrder(c.orderA);
    auto& b = MakeSprite("green", {0, 0, 0});
    b.SetSortingLayerName(c.layerB);
    b.SetSortingOrder(c.orderB);
    Render();
    const SDL_Color seen = AtWorld(Body({0, 0, 0}));
    EXPECT_TRUE(Near(seen, Fill(c.aOnTop ? "red" : "green"))) << c.layerA << c.orderA << " " << Show(seen);
    // Both sprites go before the next case, whose frame must hold only its own pair at the same
    // place.
    engine::Object::DestroyImmediate(&a.gameObject());
    engine::Object::DestroyImmediate(&b.gameObject());
  }
}

TEST_F(SceneDrawerTest, SameOrderNearerTheCameraDrawsOnTop) {
  // The camera stands at z -10, so this sprite is 11 units away and the green one 9. With equal
  // layer and order, the nearer one is drawn last.
  MakeSprite("red", {0, 0, 1.0f});
  MakeSprite("green", {0, 0, -1.0f});
  Render();
  EXPECT_TRUE(Near(AtWorld(Body({0, 0, 0})), Fill("green")));
}

TEST_F(SceneDrawerTest, SortingGroupDrawsItsRenderersAsOneUnit) {
  // Inside the group "red" has a high order, but the group as a whole sorts below "green".
  auto& group = engine::GameObject::Create("Group");
  group.AddComponent<engine::SortingGroup>().SetSortingOrder(1);
  // The 100 counts only among the members of the group. Against the green sprite's 2 it is the
  // group's own order that is compared, first 1 and then 3, so raising the group alone brings red
  // to the top.
  auto& inGroup = MakeSprite("red", {0, 0, 0}, 100);
  inGroup.transform().SetParent(&group.transform());
  MakeSprite("green", {0, 0, 0}, 2);
  Render();
  EXPECT_TRUE(Near(AtWorld(Body({0, 0, 0})), Fill("green")));
  group.GetComponent<engine::SortingGroup>()->SetSortingOrder(3);
  Render();
  EXPECT_TRUE(Near(AtWorld(Body({0, 0, 0})), Fill("red")));
}

TEST_F(SceneDrawerTest, OutsideMaskShowsWhatTheMaskDoesNotCover) {
  auto& sprite = MakeSprite("blue", {0, 0, 0});
  // The reverse of the inside mode: the right side, under the mask, is cut away and the left side
  // stays.
  sprite.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
  MakeMask({0.38f, 0, 0});
  Render();
  EXPECT_TRUE(Near(AtWorld({-0.2f, 0, 0}), Fill("blue"))) << Show(AtWorld({-0.2f, 0, 0}));
  EXPECT_TRUE(Near(AtWorld({0.2f, 0, 0}), kBackground));
}

TEST_F(SceneDrawerTest, MaskedSpriteOverAnotherKeepsWhatIsBehindOutsideTheMask) {
  MakeSprite("yellow", {0, 0, 0}, 0);
  auto& masked = MakeSprite("blue", {0, 0, 0}, 1);
  masked.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  MakeMask({0.38f, 0, 0});
  Render();
  EXPECT_TRUE(Near(AtWorld({0.2f, 0.0f, 0}), Fill("blue")));
  // The blue sprite is cut away here, so the yellow one drawn before it must show. Background
  // colour at this point would mean that masking had wiped what was already on the screen.
  const SDL_Color behind = AtWorld({-0.2f, -0.1f, 0});
  EXPECT_TRUE(Near(behind, Fill("yellow"))) << Show(behind);
}

TEST_F(SceneDrawerTest, MasksWithARangeCutOnlyRenderersInIt) {
  // Order 1 lies in the range of the masks and order 10 lies above it, so the same mask shape
  // reveals this sprite and does nothing for the other.
  auto& low = MakeSprite("blue", {-1, 0, 0}, 1);
  low.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  auto& high = MakeSprite("blue", {1, 0, 0}, 10);
  high.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  // Two masks over both sprites' centres; they act on orders (0, 5] only.
  for (const float x : {-1.0f, 1.0f}) {
    auto& mask = MakeMask({x, 0, 0});
    mask.SetIsCustomRangeActive(true);
    mask.SetBackSortingOrder(0);
    mask.SetFrontSortingOrder(5);
  }
  Render();
  EXPECT_TRUE(Near(AtWorld({-1.2f, 0, 0}), Fill("blue")));
  // No mask reaches the high one: inside none, so not seen.
  EXPECT_TRUE(Near(AtWorld({0.8f, 0, 0}), kBackground));
}

// With no mask in the scene there is no inside, so the first sprite is hidden completely, and
// everything is outside, so the second is drawn whole.
TEST_F(SceneDrawerTest, MaskedSpriteWithoutAnyMask) {
  auto& inside = MakeSprite("red", {-1, 0, 0});
  inside.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  auto& outside = MakeSprite("green", {1, 0, 0});
  outside.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
  Render();
  EXPECT_TRUE(Near(AtWorld(Body({-1, 0, 0})), kBackground));
  EXPECT_TRUE(Near(AtWorld(Body({1, 0, 0})), Fill("green")));
}

TEST_F(SceneDrawerTest, ColourAndFlipsAndHiddenRenderers) {
  auto& tinted = MakeSprite("red", {-1, 0, 0});
  // Fully transparent, so it leaves no trace though the renderer is on. The other two are hidden
  // by a disabled renderer and by an inactive object.
  tinted.SetColor({1, 1, 1, 0.0f});
  auto& off = MakeSprite("green", {1, 0, 0});
  off.SetEnabled(false);
  auto& inactive = MakeSprite("blue", {0, 2, 0});
  inactive.gameObject().SetActive(false);
  Render();
  EXPECT_TRUE(Near(AtWorld(Body({-1, 0, 0})), kBackground));
  EXPECT_TRUE(Near(AtWorld(Body({1, 0, 0})), kBackground));
  EXPECT_TRUE(Near(AtWorld({0.2f, 2, 0}), kBackground));
}

TEST_F(SceneDrawerTest, PositionsFarOffOrNotNumbersDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  MakeSprite("red", {nan, 0, 0});
  MakeSprite("green", {1e30f, -1e30f, 0});
  // A masked sprite far away, with a mask present, so the masked way of drawing meets a huge
  // position too.
  auto& masked = MakeSprite("blue", {1e20f, 0, 0});
  masked.SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  MakeMask({0, 0, 0});
  // An ordinary sprite in the same frame shows that the bad positions do not stop the rest from
  // being drawn.
  MakeSprite("yellow", {2, 3, 0});
  Render();
  EXPECT_TRUE(Near(AtWorld({0.25f, 0, 0}), kBackground));
  EXPECT_TRUE(Near(AtWorld({2.25f, 3, 0}), Fill("yellow")));
}

TEST_F(SceneDrawerTest, TileMapFillsItsCells) {
  auto& gridObject = engine::GameObject::Create("Grid");
  // With cells of 0.5 units, cell 0,0 spans 0 to 0.5 both ways, and cell 2,1 spans 1.0 to 1.5
  // across and 0.5 to 1.0 up. The point 0.75,0.25 falls in cell 1,0, which has no tile.
  gridObject.AddComponent<engine::Grid>().SetCellSize({0.5f, 0.5f, 0});
  auto& mapObject = engine::GameObject::Create("Map", &gridObject.transform());
  auto& map = mapObject.AddComponent<engine::Tilemap>();
  map.SetTile({0, 0, 0}, engine::TileRef{"floor", engine::SpriteRef{"red", std::nullopt}});
  map.SetTile({2, 1, 0}, engine::TileRef{"floor", engine::SpriteRef{"green", std::nullopt}});
  Render();
  // The square placeholder nearly fills its cell; the cell between is empty.
  EXPECT_TRUE(Near(AtWorld({0.4f, 0.1f, 0}), Fill("red"))) << Show(AtWorld({0.4f, 0.1f, 0}));
  EXPECT_TRUE(Near(AtWorld({0.75f, 0.25f, 0}), kBackground));
  // This is the centre of the cell, where initials may cover the fill, so the check asks only for
  // something other than background.
  EXPECT_FALSE(Near(AtWorld({1.25f, 0.75f, 0}), kBackground));
}

TEST_F(SceneDrawerTest, ParticlesShowAsSparksInTheirColour) {
  auto& go = engine::GameObject::Create("Sparks");
  auto& particles = go.AddComponent<engine::ParticleSystem>();
  // Magenta is far from the dark background, so the sparks can be counted by colour without
  // knowing where they flew.
  particles.main().startColor = {1.0f, 0.0f, 1.0f, 1.0f};
  particles.Emit(40);
  Render();
  int magenta = 0;
  for (int y = 0; y < sdl_test::kHeight; ++y) {
    for (int x = 0; x < sdl_test::kWidth; ++x) {
      const SDL_Color c = AtScreen(static_cast<float>(x), static_cast<float>(y));
      // The limits are loose, so pixels slightly blended with the background still count.
      if (c.r > 200 && c.g < 60 && c.b > 200) ++magenta;
    }
  }
  // More matching pixels than the 40 particles emitted, so the sparks must be larger than one
  // pixel each on average.
  EXPECT_GT(magenta, 40);
  particles.Clear();
  Render();
  EXPECT_TRUE(Near(AtWorld({0.1f, 0.1f, 0}), kBackground));
}

TEST_F(SceneDrawerTest, CameraDrawsOnlyIntoItsRectangle) {
  // The left edge and width are both half the screen, so the view takes columns 180 to 360 and
  // world 0 lands at column 270, which is 0.75 of the width. The added 14 pixels step off the
  // initials in the middle.
  camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  MakeSprite("red", {0, 0, 0});
  Render();
  // The view is squeezed into the right half: world 0 is at its centre.
  EXPECT_TRUE(Near(AtScreen(sdl_test::kWidth * 0.75f + 14, sdl_test::kHeight / 2.0f + 14), Fill("red")));
  EXPECT_TRUE(Near(AtScreen(sdl_test::kWidth * 0.25f, sdl_test::kHeight / 2.0f), kBackground));
}

// A PNG of one colour.
std::filesystem::path SolidPng(const std::filesystem::path& file, int width, int height, SDL_Color c) {
  sdl::SurfacePtr png(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(png.get(), nullptr, SDL_MapRGBA(png->format, c.r, c.g, c.b, c.a));
  // IMG_SavePNG returns 0 on success. A failure is recorded here, so a missing picture is not
  // mistaken for a drawing fault later in the test.
  EXPECT_EQ(IMG_SavePNG(png.get(), file.string().c_str()), 0);
  return file;
}

TEST_F(SceneDrawerTest, SpriteFromAnImageFileAtOneHundredPixelsAUnit) {
  // A 64 x 32 PNG: 0.64 x 0.32 units.
  testing_support::ScopedTempDir dir;
  const auto file = SolidPng(dir.path() / "bar.png", 64, 32, {10, 200, 250, 255});
  auto& r = MakeSprite("bar", {0, 0, 0});
  // MakeSprite gave a reference without a file, which would draw a placeholder. This replaces it
  // with one that names the PNG.
  r.SetSprite(engine::SpriteRef{"bar", file});
  Render();
  // The picture reaches 0.32 units sideways and 0.16 up from its centre. This point is just inside
  // the corner, while the next two are just past the top and the right edge.
  EXPECT_TRUE(Near(AtWorld({0.3f, 0.14f, 0}), {10, 200, 250, 255}));
  EXPECT_TRUE(Near(AtWorld({0.3f, 0.2f, 0}), kBackground));
  EXPECT_TRUE(Near(AtWorld({0.36f, 0.0f, 0}), kBackground));
}

TEST_F(SceneDrawerTest, ASpriteOfHigherDensityDrawsSmallerInTheWorld) {
  // The same 64 x 32 PNG at 200 pixels a unit: 0.32 x 0.16 units.
  testing_support::ScopedTempDir dir;
  const auto file = SolidPng(dir.path() / "bar.png", 64, 32, {10, 200, 250, 255});
  auto& r = MakeSprite("bar", {0, 0, 0});
  r.SetSprite(engine::SpriteRef{"bar", file, 200.0f});
  Render();
  // Twice the density halves the reach to 0.16 by 0.08 units, so this point is inside and 0.2
  // across and 0.11 up are both outside. At the default density those two would still be covered.
  EXPECT_TRUE(Near(AtWorld({0.13f, 0.05f, 0}), {10, 200, 250, 255}));
  EXPECT_TRUE(Near(AtWorld({0.2f, 0.0f, 0}), kBackground));
  EXPECT_TRUE(Near(AtWorld({0.0f, 0.11f, 0}), kBackground));
}

TEST_F(SceneDrawerTest, ImageSpriteManyScreensLargeCoversTheWholeScreen) {
  // A backdrop far larger than the view, off centre: the software renderer used to drop bands
  // of such triangles.
  testing_support::ScopedTempDir dir;
  const auto file = SolidPng(dir.path() / "sky.png", 100, 100, {115, 173, 230, 255});
  auto& r = MakeSprite("sky", {10.0f, -25.0f, 0});
  r.SetSprite(engine::SpriteRef{"sky", file});
  // The 100 pixel picture is one unit wide, so it becomes 120 by 100 units, spanning -50 to 70
  // across and -75 to 25 up. The view needs only about 2.8 units to each side and 5 up and down.
  r.transform().SetLocalScale({120.0f, 100.0f, 1.0f});
  Render();
  // Fifteen points spread over the screen, close to the edges as well as in the middle, so a
  // missing band at one of these heights shows up.
  for (const float y : {0.05f, 0.25f, 0.5f, 0.75f, 0.95f}) {
    for (const float x : {0.05f, 0.5f, 0.95f}) {
      const SDL_Color seen = AtScreen(sdl_test::kWidth * x, sdl_test::kHeight * y);
      EXPECT_TRUE(Near(seen, {115, 173, 230, 255})) << x << "," << y << " " << Show(seen);
    }
  }
}

TEST_F(SceneDrawerTest, BrokenImageFileIsReportedOnceAndDrawnAsItsPlaceholder) {
  // The fixture is not a picture, so loading it fails and the sprite falls back to the placeholder
  // for its name, "red".
  const std::filesystem::path broken = std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/sdl/broken.ogg";
  auto& r = MakeSprite("red", {0, 0, 0});
  r.SetSprite(engine::SpriteRef{"red", broken});
  Render();
  // The second frame meets the same broken file again and must add no second message, or the log
  // would grow with every frame.
  Render();
  EXPECT_EQ(log.CountContaining("does not read as an image"), 1u);
  EXPECT_TRUE(Near(AtWorld(Body({0, 0, 0})), Fill("red")));
}

}  // namespace
