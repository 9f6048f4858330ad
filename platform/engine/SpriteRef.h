// A sprite by name; the image file is there only when the resources hold one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct SpriteRef {
  std::string name;                           // last part of the path it was loaded by
  std::optional<std::filesystem::path> file;  // a PNG, when present; else drawn as a generated shape

  bool operator==(const SpriteRef&) const = default;
};

}  // namespace engine
