// The sorting-layer list.
#include "engine/objects/SortingLayer.h"

#include <algorithm>

#include "engine/system/Debug.h"

namespace engine {
namespace {

// Keeps the ordered list of sorting layer names, where a layer's value is its position. SetLayers
// replaces the whole list, so the value of a name can change.
std::vector<std::string>& List() {
  static std::vector<std::string> list{"Default"};
  return list;
}

}  // namespace

const std::vector<std::string>& SortingLayer::layers() { return List(); }

void SortingLayer::SetLayers(std::vector<std::string> names) {
  std::vector<std::string> kept;
  for (std::string& n : names) {
    // The first occurrence keeps its place: "A", "", "B", "A" becomes A = 0, B = 1.
    if (n.empty() || std::find(kept.begin(), kept.end(), n) != kept.end()) {
      Debug::LogError("SortingLayer: empty or repeated layer name '" + n + "' dropped");
      continue;
    }
    kept.push_back(std::move(n));
  }
  List() = std::move(kept);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const auto& list = List();
  const auto it = std::find(list.begin(), list.end(), name);
  // An unknown name gets 0, the same as the first layer; Exists tells them apart.
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

bool SortingLayer::Exists(std::string_view name) {
  const auto& list = List();
  return std::find(list.begin(), list.end(), name) != list.end();
}

void SortingLayer::Reset() { List() = {"Default"}; }

}  // namespace engine
