// A sprite by name; the image file is there only when the resources hold one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct SpriteRef {
  std::string name;                           // last part of the path it was loaded by
  std::optional<std::filesystem::path> file;  // a PNG, when present; else drawn as a generated shape
  // How many of the picture's pixels make one world unit in a scene (its folder's entry of
  // "Sprites/PixelsPerUnit.json", else 100).
  float pixelsPerUnit = 100.0f;

  bool operator==(const SpriteRef&) const = default;
};

}  // namespace engine
