// The board's placeholder looks as the front end draws them: stable per name, and the board's
// pieces, bombs and obstacles apart.
#include "board/PlaceholderLooks.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/PixelAt.h"
#include "sdl/PlaceholderArt.h"

namespace {

using sdl::PlaceholderArt;
using sdl::PlaceholderKind;
using sdl::PlaceholderShape;

// Checks the styles and pictures PlaceholderArt makes from sprite names once the board's rules are
// installed. The rules are static state that StyleFor depends on, so the fixture sets them before
// each test and empties them afterwards. From there the tests go from a name to a style and, for
// the drawing test, on to a surface whose pixels are compared with the style. The names here serve
// both the distinctness and the brightness checks. The closing test works without the fixture and
// shows what the same kind of names give when no rules are set.
const std::vector<std::string> kPieceNames{"green", "blue", "cyan", "orange", "red", "yellow", "purple"};

// SDL_Color has no comparison operators. A tuple supplies both the equality that EXPECT_EQ needs
// and the ordering that std::set needs. Alpha counts too, so two fills that differ only in alpha
// are different keys.
std::tuple<int, int, int, int> Key(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

class PlaceholderLooksTest : public ::testing::Test {
 protected:
  void SetUp() override { PlaceholderArt::SetRules(game::PlaceholderLooks::Rules()); }
  // Without this the board's rules would stay in the static state and change the styles seen by
  // tests that run later in the same process.
  void TearDown() override { PlaceholderArt::SetRules({}); }
};

using sdl_test::PixelAt;

TEST_F(PlaceholderLooksTest, SameNameSameStyle) {
  for (const std::string name : {"green", "fly_bomb", "ice_1", "touxiang", "Textures/x"}) {
    const auto a = PlaceholderArt::StyleFor(name);
    // A separate copy of the string, so equal styles must come from the text of the name and not
    // from the object that holds it.
    const auto b = PlaceholderArt::StyleFor(std::string(name));
    EXPECT_EQ(Key(a.fill), Key(b.fill)) << name;
    EXPECT_EQ(a.shape, b.shape) << name;
    EXPECT_EQ(a.initials, b.initials) << name;
  }
}

TEST_F(PlaceholderLooksTest, PieceColoursAreDistinctInColourAndShape) {
  std::set<std::tuple<int, int, int, int>> colours;
  std::set<PlaceholderShape> shapes;
  for (const std::string& name : kPieceNames) {
    const auto style = PlaceholderArt::StyleFor(name);
    EXPECT_EQ(style.kind, PlaceholderKind::Piece) << name;
    colours.insert(Key(style.fill));
    shapes.insert(style.shape);
  }
  // A set drops duplicates, so its size reaches the number of names only when no two pieces share
  // a fill. The same holds for the shapes on the next line.
  EXPECT_EQ(colours.size(), kPieceNames.size());
  EXPECT_EQ(shapes.size(), kPieceNames.size());
  // Far enough apart to tell at a glance: no two within 60 on every channel.
  for (const std::string& a : kPieceNames) {
    for (const std::string& b : kPieceNames) {
      if (a == b) continue;
      const auto ca = PlaceholderArt::StyleFor(a).fill;
      const auto cb = PlaceholderArt::StyleFor(b).fill;
      // One clearly different channel is enough. Fills (200, 40, 40) and (200, 120, 40) give
      // max(0, 80, 0) = 80 and pass, while (200, 40, 40) and (220, 90, 60) give 50 and fail.
      const int spread = std::max({std::abs(ca.r - cb.r), std::abs(ca.g - cb.g), std::abs(ca.b - cb.b)});
      EXPECT_GT(spread, 60) << a << " and " << b;
    }
  }
  // Ties the name to a fill that really is red; the checks above would still hold if the colours
  // were swapped among the names.
  const auto red = PlaceholderArt::StyleFor("red").fill;
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g, 80);
}

TEST_F(PlaceholderLooksTest, BoardSpritesGetTheirKind) {
  struct Case {
    const char* name;
    PlaceholderKind kind;
  };
  // The near misses matter. "green_bramble_0" starts with a piece name yet is an obstacle, and
  // "greenery" starts with the same letters yet is no board sprite, so matching a piece by prefix
  // alone would fail here.
  const Case cases[] = {
      {"fly_bomb", PlaceholderKind::Bomb},        {"area_bomb", PlaceholderKind::Bomb},
      {"color_bomb", PlaceholderKind::Bomb},      {"hengshuxiaochu", PlaceholderKind::Bomb},
      {"hengshuxiaochu2", PlaceholderKind::Bomb}, {"ice_0", PlaceholderKind::Obstacle},
      {"ice_2", PlaceholderKind::Obstacle},       {"box_3", PlaceholderKind::Obstacle},
      {"cloud_1", PlaceholderKind::Obstacle},     {"green_bramble_0", PlaceholderKind::Obstacle},
      {"honey_4", PlaceholderKind::Obstacle},     {"grass", PlaceholderKind::Obstacle},
      {"cbaoxiangnull", PlaceholderKind::Obstacle}, {"jewel", PlaceholderKind::Other},
      {"price", PlaceholderKind::Other},          {"transparent", PlaceholderKind::Other},
      {"greenery", PlaceholderKind::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceholderArt::StyleFor(c.name).kind, c.kind) << c.name;
  // The trailing 2 turns the bar from vertical to horizontal, so for this bomb the digit changes
  // the shape and not just the letters.
  EXPECT_EQ(PlaceholderArt::StyleFor("hengshuxiaochu2").shape, PlaceholderShape::BarHorizontal);
  EXPECT_EQ(PlaceholderArt::StyleFor("hengshuxiaochu").shape, PlaceholderShape::BarVertical);
  // Covers let the piece under them show.
  EXPECT_EQ(PlaceholderArt::StyleFor("honey_0").shape, PlaceholderShape::Frame);
}

TEST_F(PlaceholderLooksTest, BombsAreDarkAndPiecesAreNot) {
  // The channels are promoted to int before they are added, so the sum cannot wrap, and the
  // division drops the remainder: (100, 60, 51) gives 211 / 3 = 70, which would just miss the
  // limit for pieces.
  auto brightness = [](SDL_Color c) { return (c.r + c.g + c.b) / 3; };
  for (const char* bomb : {"fly_bomb", "area_bomb", "color_bomb", "hengshuxiaochu"}) {
    EXPECT_LT(brightness(PlaceholderArt::StyleFor(bomb).fill), 60) << bomb;
  }
  for (const std::string& piece : kPieceNames) {
    EXPECT_GT(brightness(PlaceholderArt::StyleFor(piece).fill), 70) << piece;
  }
}

TEST_F(PlaceholderLooksTest, ObstacleLevelsDiffer) {
  EXPECT_NE(Key(PlaceholderArt::StyleFor("ice_0").fill), Key(PlaceholderArt::StyleFor("ice_2").fill));
  EXPECT_NE(PlaceholderArt::StyleFor("ice_0").initials, PlaceholderArt::StyleFor("ice_2").initials);
}

TEST_F(PlaceholderLooksTest, Initials) {
  struct Case {
    const char* name;
    const char* initials;
  };
  // In these cases a word begins after an underscore or at a capital, at most two words give a
  // letter, and the last number follows. So "button_tongyong_x" loses its x and "collect_3_6"
  // keeps the 6 but not the 3. A name with neither letters nor digits gives an empty string.
  const Case cases[] = {
      {"fly_bomb", "FB"},         {"hengshuxiaochu2", "H2"}, {"green_bramble_0", "GB0"},
      {"green", "G"},             {"ice_1", "I1"},           {"collect_3_6", "C6"},
      {"ButtonClose", "BC"},      {"button_tongyong_x", "BT"}, {"", ""},
      {"___", ""},                {"42", "42"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceholderArt::Initials(c.name), c.initials) << c.name;
}

TEST_F(PlaceholderLooksTest, DrawnPictureHasTheFillInsideAndClearCorners) {
  const auto style = PlaceholderArt::StyleFor("red");
  const sdl::SurfacePtr picture = PlaceholderArt::Draw(style, 64, nullptr);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->w, 64);
  const SDL_Color inside = PixelAt(picture.get(), 20, 20);
  // Compared with alpha included, so the pixel must be the exact fill and not a blend with an
  // edge.
  EXPECT_EQ(Key(inside), Key(style.fill));
  const SDL_Color corner = PixelAt(picture.get(), 0, 0);
  EXPECT_EQ(corner.a, 0);
  // A frame is open in the middle.
  const sdl::SurfacePtr frame = PlaceholderArt::Draw(PlaceholderArt::StyleFor("honey_0"), 64, nullptr);
  ASSERT_TRUE(frame);
  EXPECT_EQ(PixelAt(frame.get(), 32, 32).a, 0);
  // The left border, halfway down. Without this an entirely empty picture would pass the check of
  // the open middle.
  EXPECT_GT(PixelAt(frame.get(), 4, 32).a, 200);
}

TEST(PlaceholderArt, WithoutTheGamesRulesNoNameIsABoardSprite) {
  // This test has no fixture, so it clears the rules itself and does not depend on what ran before
  // it.
  PlaceholderArt::SetRules({});
  for (const char* name : {"green", "fly_bomb", "hengshuxiaochu2", "ice_1", "honey_0"}) {
    EXPECT_EQ(PlaceholderArt::StyleFor(name).kind, PlaceholderKind::Other) << name;
  }
}

}  // namespace
