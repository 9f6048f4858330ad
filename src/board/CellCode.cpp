// The decimal-packed cell code of a level file: its layers and the values each may take.
#include "board/CellCode.h"

#include "core/types/ElementType.h"

namespace game {

// Splits a packed cell code into its layers by decimal digits, joins them again, and tells which
// values each layer may take. Each layer keeps its place value, so Encode is a plain sum: 1012304
// gives middle 4, bottom 300, top 12000 and last 1000000. The format checks expect these full
// values, not the bare digits. A negative code yields untouched default layers.
CellLayers CellCode::Decode(int code) {
  CellLayers layers;
  if (code < 0) return layers;
  layers.middle = code % 100;
  layers.bottom = code / 100 % 10 * 100;
  layers.top = code / 1000 % 100 * 1000;
  layers.last = code / 100000 % 100 * 100000;
  layers.first = code / 10000000 * 10000000;
  return layers;
}

int CellCode::Encode(const CellLayers& layers) {
  return layers.first + layers.last + layers.top + layers.bottom + layers.middle;
}

bool CellCode::IsFormatMiddle(int v) {
  return (v >= 0 && v <= 7) || (v >= 10 && v <= 14) || (v >= 21 && v <= 25) ||
         (v >= 31 && v <= 35) || (v >= 41 && v <= 43) || v == 51 || v == 52 || v == 61 ||
         v == 62 || (v >= 71 && v <= 74) || v == 81 || v == 99;
}

bool CellCode::IsFormatBottom(int v) { return v == 0 || v == 100 || v == 200 || v == 300 || v == 600; }

bool CellCode::IsFormatTop(int v) {
  // Only whole thousands pass: 12000 is valid, 12500 is not.
  return v == 0 || (v % 1000 == 0 && ((v >= 10000 && v <= 13000) || (v >= 20000 && v <= 24000)));
}

// Valid exactly when VaseShape knows a size, so a new vase kind needs its case there.
bool CellCode::IsFormatLast(int v) { return v == 0 || VaseShape(v).has_value(); }

bool CellCode::IsFormatFirst(int v) {
  return v == 0 || (v % 10000000 == 0 && v >= 10000000 && v <= 40000000);
}

std::optional<VaseSize> CellCode::VaseShape(int lastValue) {
  switch (static_cast<ElementType>(lastValue)) {
    case ElementType::Collect_1_2: return VaseSize{1, 2};
    case ElementType::Collect_2_4: return VaseSize{2, 4};
    case ElementType::Collect_3_6: return VaseSize{3, 6};
    case ElementType::Collect_2_1: return VaseSize{2, 1};
    case ElementType::Collect_4_2: return VaseSize{4, 2};
    case ElementType::Collect_6_3: return VaseSize{6, 3};
    default: return std::nullopt;
  }
}

}  // namespace game
