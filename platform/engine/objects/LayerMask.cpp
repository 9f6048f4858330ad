// The layer-name table.
#include "engine/objects/LayerMask.h"

#include <array>

#include "engine/system/Debug.h"

namespace engine {
namespace {

// Keeps one process-wide table of 32 names in which the index is the layer number and an empty
// string marks an unnamed layer. Lookups scan or index that table, and masks set bit n for a name
// found at index n.
constexpr int kLayers = 32;

std::array<std::string, kLayers> BuiltIn() {
  std::array<std::string, kLayers> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, kLayers>& Names() {
  static std::array<std::string, kLayers> names = BuiltIn();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match slot 3 of
  // the built-in table.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayers; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayers) return {};
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // The unsigned 1 keeps the shift well defined up to layer 31. With the built-in names, "Water"
    // and "UI" give 16 | 32 = 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayers) {
    Debug::LogError("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::Reset() { Names() = BuiltIn(); }

}  // namespace engine
