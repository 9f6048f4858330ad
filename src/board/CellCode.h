// The decimal-packed cell code of a level file: its layers and the values each may take.
#pragma once

#include <optional>

namespace game {

// The layers of a code of 0 or more, each as its value in the code (e.g. top 10000).
struct CellLayers {
  int first = 0;   // doors: ten-millions
  int last = 0;    // vase object: hundred-thousands and millions
  int top = 0;     // bramble, honey: thousands and ten-thousands
  int bottom = 0;  // ice, grass: hundreds
  int middle = 0;  // the piece: units and tens

  bool operator==(const CellLayers&) const = default;
};

// Columns and rows a vase object covers, to the right of and downward from its anchor cell.
struct VaseSize {
  int width = 0;
  int height = 0;

  bool operator==(const VaseSize&) const = default;
};

class CellCode {
 public:
  static constexpr int kHole = -1;

  // -1 is a hole; any other negative code is a port cell.
  static bool IsHole(int code) { return code == kHole; }
  static bool IsPort(int code) { return code < kHole; }

  // The layers of a code of 0 or more.
  static CellLayers Decode(int code);
  // The code of a set of layers; the caller keeps each layer to its own digits.
  static int Encode(const CellLayers& layers);

  // Whether a layer value is one of those the file format lists for that layer (0 = none).
  static bool IsFormatMiddle(int value);
  static bool IsFormatBottom(int value);
  static bool IsFormatTop(int value);
  static bool IsFormatLast(int value);
  static bool IsFormatFirst(int value);

  // The block of a vase object code (1000000..1500000); nothing for any other value.
  static std::optional<VaseSize> VaseShape(int lastValue);
};

}  // namespace game
