// Splitting cell codes into their layers and back, and the format's layer lists.
#include "board/CellCode.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks CellCode, which packs a cell's layers into one decimal number, each layer holding its own
// digits. The parameter table drives one test that decodes a code and encodes the layers again, so
// an entry has to hold in both directions. For 10605 the split is 10000 on top, 600 at the bottom
// and 5 in the middle; the layer values keep their full size, so joining them is a plain sum. The
// remaining tests cover negative codes, the values each layer accepts and the vase sizes.
struct CodeCase {
  int code;
  CellLayers layers;  // first, last, top, bottom, middle
};

class CellCodeDecode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CellCodeDecode, SplitsIntoLayersAndJoinsBack) {
  const CodeCase& c = GetParam();
  EXPECT_EQ(CellCode::Decode(c.code), c.layers);
  EXPECT_EQ(CellCode::Encode(c.layers), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CellCodeDecode,
    ::testing::Values(
        CodeCase{0, {0, 0, 0, 0, 0}},                      // random colour
        CodeCase{5, {0, 0, 0, 0, 5}},                      // plain colour 5
        CodeCase{99, {0, 0, 0, 0, 99}},                    // no piece
        CodeCase{600, {0, 0, 0, 600, 0}},                  // grass under a random colour
        CodeCase{302, {0, 0, 0, 300, 2}},                  // three-layer ice under colour 2
        CodeCase{10605, {0, 0, 10000, 600, 5}},            // bramble, grass, colour 5
        CodeCase{20023, {0, 0, 20000, 0, 23}},             // honey over a butterfly
        CodeCase{24000, {0, 0, 24000, 0, 0}},              // top honey level
        CodeCase{1000007, {0, 1000000, 0, 0, 7}},          // vase 1 x 2 over colour 7
        CodeCase{1200000 + 10000 + 600 + 5, {0, 1200000, 10000, 600, 5}},
        CodeCase{1513174, {0, 1500000, 13000, 100, 74}},   // every layer but the door
        CodeCase{40000000 + 1100000 + 200 + 22, {40000000, 1100000, 0, 200, 22}}));

// Negative codes stay out of the round-trip table because the way back is lost: a port decodes to
// empty layers, and all-zero layers encode to 0. Callers have to ask IsHole or IsPort before
// decoding.
TEST(CellCode, NegativeCodesAreHolesOrPortsWithNoLayers) {
  EXPECT_TRUE(CellCode::IsHole(-1));
  EXPECT_FALSE(CellCode::IsPort(-1));
  for (int port : {-2, -3, -4, -1000}) {
    EXPECT_TRUE(CellCode::IsPort(port)) << port;
    EXPECT_FALSE(CellCode::IsHole(port)) << port;
    EXPECT_EQ(CellCode::Decode(port), CellLayers{}) << port;
  }
  EXPECT_FALSE(CellCode::IsHole(0));
  EXPECT_FALSE(CellCode::IsPort(0));
}

// Each step is the layer's smallest unit, so gaps are tested as well as listed values: 400 and 500
// must be refused although 300 and 600 are accepted.
TEST(CellCode, LayerListsHoldExactlyTheFormatsValues) {
  for (int v = 0; v < 100; ++v) {
    const bool listed = v <= 7 || (v >= 10 && v <= 14) || (v >= 21 && v <= 25) ||
                        (v >= 31 && v <= 35) || (v >= 41 && v <= 43) || v == 51 || v == 52 ||
                        v == 61 || v == 62 || (v >= 71 && v <= 74) || v == 81 || v == 99;
    EXPECT_EQ(CellCode::IsFormatMiddle(v), listed) << v;
  }
  for (int v = 0; v < 1000; v += 100)
    EXPECT_EQ(CellCode::IsFormatBottom(v), v <= 300 || v == 600) << v;
  for (int v = 0; v < 100000; v += 1000)
    EXPECT_EQ(CellCode::IsFormatTop(v), v == 0 || (v >= 10000 && v <= 13000) ||
                                            (v >= 20000 && v <= 24000))
        << v;
  for (int v = 0; v < 10000000; v += 100000)
    EXPECT_EQ(CellCode::IsFormatLast(v), v == 0 || (v >= 1000000 && v <= 1500000)) << v;
  for (int v : {0, 10000000, 20000000, 30000000, 40000000})
    EXPECT_TRUE(CellCode::IsFormatFirst(v)) << v;
  // 2140000000 is the largest multiple of ten million that fits in a 32-bit int.
  for (int v : {50000000, 90000000, 2140000000}) EXPECT_FALSE(CellCode::IsFormatFirst(v)) << v;
}

TEST(CellCode, VaseShapesAreWidthByHeightFromTheirNames) {
  const struct {
    int code;
    VaseSize size;
  } shapes[] = {{1000000, {1, 2}}, {1100000, {2, 4}}, {1200000, {3, 6}},
                {1300000, {2, 1}}, {1400000, {4, 2}}, {1500000, {6, 3}}};
  for (const auto& s : shapes) {
    // Stops the test on an empty result, since dereferencing an empty optional is undefined.
    ASSERT_TRUE(CellCode::VaseShape(s.code).has_value()) << s.code;
    EXPECT_EQ(*CellCode::VaseShape(s.code), s.size) << s.code;
  }
  EXPECT_FALSE(CellCode::VaseShape(0).has_value());
  EXPECT_FALSE(CellCode::VaseShape(1600000).has_value());
}

}  // namespace
}  // namespace game
