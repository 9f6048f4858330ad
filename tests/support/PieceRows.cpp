// Test helper: plain pieces from a picture of the rows.
#include "support/PieceRows.h"

#include <cstddef>

namespace testing_support {

void PaintRows(PieceBoard& board, const std::vector<std::string>& rowsTopFirst) {
  const int rows = static_cast<int>(rowsTopFirst.size());
  for (int i = 0; i < rows; ++i) {
    const std::string& line = rowsTopFirst[static_cast<std::size_t>(i)];
    for (int c = 0; c < static_cast<int>(line.size()); ++c) {
      const char code = line[static_cast<std::size_t>(c)];
      if (code != '.') board.Place(code - '0', rows - 1 - i, c);
    }
  }
  board.TakeRender();
}

}  // namespace testing_support
