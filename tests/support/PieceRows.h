// Test helper: plain pieces put on a test board from a picture of its rows.
#pragma once

#include <string>
#include <vector>

#include "support/PieceBoard.h"

namespace testing_support {

// One character a cell, top row first (row 0 is the last line): a digit is a plain piece of that
// colour made by the factory, '.' leaves the cell as it is. The render messages of the set-up are
// taken away.
void PaintRows(PieceBoard& board, const std::vector<std::string>& rowsTopFirst);

}  // namespace testing_support
