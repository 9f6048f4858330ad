// The layer list, kept across engine resets (it is project data, not scene state).
#include "engine/SortingLayer.h"

#include <algorithm>
#include <utility>

#include "engine/Debug.h"

namespace engine {
namespace {

// Holds the one process-wide list of layer names, where a name's index is its drawing place. The
// list is built on first use, and SetLayers and Reset replace it whole.
std::vector<std::string> DefaultLayers() { return {"Default", "UI"}; }

std::vector<std::string>& Layers() {
  static std::vector<std::string> layers = DefaultLayers();
  return layers;
}

}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
  if (names.empty()) {
    Debug::LogError("SortingLayer: a project needs at least one sorting layer");
    return;
  }
  Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayer::layers() { return Layers(); }

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const auto& layers = Layers();
  auto it = std::find(layers.begin(), layers.end(), name);
  // With {"Back", "Default"}, an unknown name gives 1; with {"Back", "Front"}, the second search
  // also fails and the result is 0.
  if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
  return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

void SortingLayer::Reset() { Layers() = DefaultLayers(); }

}  // namespace engine
