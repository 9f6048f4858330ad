// Board points, the game's own shuffle and its order-keeping de-duplication.
#include "rules/ProcessTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Random.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class ProcessToolGetPosition : public testing_support::EngineFixture {
 protected:
  // The offsets a board of this size gets when it is built: the grid centred on its container.
  static Board& BoardOfSize(int width, int height) {
    Board& board = engine::GameObject::Create("Board").AddComponent<Board>();
    board.offsetx = 0.39f - 0.39f * static_cast<float>(width);
    board.offsety = 0.39f - 0.39f * static_cast<float>(height);
    return board;
  }
};

TEST_F(ProcessToolGetPosition, PlacesCellsAtTheirPitchAroundTheContainerCentre) {
  const struct {
    int width, height, row, col;
    float x, y;
  } cases[] = {
      {9, 9, 4, 4, 0.0f, 0.0f},        // centre cell of an odd grid
      {9, 9, 0, 0, -3.12f, -3.12f},    // bottom-left
      {9, 9, 8, 8, 3.12f, 3.12f},      // top-right: rows grow upward
      {11, 9, 2, 10, 3.9f, -1.56f},
      {8, 9, 0, 0, -2.73f, -3.12f},    // an even width puts the centre between two columns
  };
  for (const auto& c : cases) {
    const engine::Vector3 p = ProcessTool::GetPosition(BoardOfSize(c.width, c.height), c.row, c.col);
    EXPECT_NEAR(p.x, c.x, 1e-4f) << c.width << "x" << c.height << " (" << c.row << "," << c.col << ")";
    EXPECT_NEAR(p.y, c.y, 1e-4f) << c.width << "x" << c.height << " (" << c.row << "," << c.col << ")";
    EXPECT_EQ(p.z, 0.0f);
  }
}

TEST_F(ProcessToolGetPosition, UsesTheBoardsOwnOffsets) {
  Board& board = BoardOfSize(1, 1);
  board.offsetx = 1.5f;
  board.offsety = -2.0f;
  const engine::Vector3 p = ProcessTool::GetPosition(board, 3, 2);
  EXPECT_NEAR(p.x, 2 * 0.78f + 1.5f, 1e-5f);
  EXPECT_NEAR(p.y, 3 * 0.78f - 2.0f, 1e-5f);
}

TEST(ProcessToolListRandom, LeavesShortListsAloneAndReturnsTheSameList) {
  std::vector<int> empty;
  std::vector<int> one{7};
  EXPECT_EQ(&ProcessTool::ListRandom(empty), &empty);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(&ProcessTool::ListRandom(one), &one);
  EXPECT_EQ(one, std::vector<int>{7});
  std::vector<int> many{1, 2, 3, 4, 5};
  EXPECT_EQ(&ProcessTool::ListRandom(many), &many);
}

std::vector<int> ShuffledRange(int count) {
  std::vector<int> list(static_cast<std::size_t>(count));
  std::iota(list.begin(), list.end(), 0);
  ProcessTool::ListRandom(list);
  return list;
}

TEST(ProcessToolListRandom, RepeatsWithAFixedSeedAndKeepsEveryItem) {
  engine::Random::SetGeneratorSeed(1234);
  std::vector<std::vector<int>> first;
  for (int i = 0; i < 5; ++i) first.push_back(ShuffledRange(12));
  engine::Random::SetGeneratorSeed(1234);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ShuffledRange(12), first[static_cast<std::size_t>(i)]) << i;

  std::vector<int> sorted = first[0];
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(12);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);
  // Every call draws from a new generator: consecutive calls do not repeat each other.
  EXPECT_NE(first[0], first[1]);

  engine::Random::SetGeneratorSeed(99);
  EXPECT_NE(ShuffledRange(12), first[0]);
}

TEST(ProcessToolListRandom, SwapsTwoItemsInAboutHalfTheCalls) {
  engine::Random::SetGeneratorSeed(7);
  int swapped = 0;
  for (int i = 0; i < 2000; ++i) swapped += ShuffledRange(2)[0] == 1 ? 1 : 0;
  EXPECT_GT(swapped, 850);
  EXPECT_LT(swapped, 1150);
}

// Swapping each place with any place (itself included) gives three of the six orders of three
// items twice as often as the other three; a uniform shuffle would give each a sixth.
TEST(ProcessToolListRandom, IsTheGamesOwnUnevenShuffle) {
  engine::Random::SetGeneratorSeed(2024);
  std::map<std::vector<int>, int> seen;
  const int calls = 9000;
  for (int i = 0; i < calls; ++i) ++seen[ShuffledRange(3)];
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) {
    const bool rare = order == std::vector<int>{0, 2, 1} || order == std::vector<int>{2, 1, 0} ||
                      order == std::vector<int>{2, 0, 1};
    const int expected = rare ? calls / 9 : 2 * calls / 9;
    EXPECT_NEAR(count, expected, 250) << order[0] << order[1] << order[2];
  }
}

TEST(ProcessToolDelReapet, KeepsFirstOccurrencesInOrder) {
  std::vector<char> letters{'a', 'b', 'a', 'c', 'b'};
  EXPECT_EQ(&ProcessTool::DelReapet(letters), &letters);
  EXPECT_EQ(letters, (std::vector<char>{'a', 'b', 'c'}));

  std::vector<int> numbers{3, 3, 3, 1, 2, 1, 3};
  ProcessTool::DelReapet(numbers);
  EXPECT_EQ(numbers, (std::vector<int>{3, 1, 2}));

  std::vector<std::string> none;
  EXPECT_TRUE(ProcessTool::DelReapet(none).empty());
}

struct Piece {
  int colour = 3;
};

TEST(ProcessToolDelReapet, ComparesObjectsByIdentity) {
  Piece first;
  Piece second;  // equal fields, another object
  std::vector<Piece*> pieces{&first, &second, &first, &second, &first};
  ProcessTool::DelReapet(pieces);
  EXPECT_EQ(pieces, (std::vector<Piece*>{&first, &second}));
}

TEST(ProcessToolDelReapetVec2, KeepsLastOccurrencesInOrder) {
  using engine::Vector2;
  const struct {
    std::vector<Vector2> in, out;
  } cases[] = {
      {{{1, 1}, {2, 2}, {1, 1}}, {{2, 2}, {1, 1}}},
      {{{1, 1}, {2, 2}, {3, 3}, {2, 2}, {1, 1}, {4, 4}}, {{3, 3}, {2, 2}, {1, 1}, {4, 4}}},
      {{{5, 5}, {5, 5}, {5, 5}}, {{5, 5}}},
      // Exact comparison: a point a hair away is another point.
      {{{1, 2}, {1.0001f, 2}, {2, 1}}, {{1, 2}, {1.0001f, 2}, {2, 1}}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    std::vector<Vector2> points = c.in;
    EXPECT_EQ(&ProcessTool::DelReapetVec2(points), &points);
    ASSERT_EQ(points.size(), c.out.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].x, c.out[i].x) << i;
      EXPECT_EQ(points[i].y, c.out[i].y) << i;
    }
  }
}

}  // namespace
}  // namespace game
