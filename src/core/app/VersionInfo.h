// The content-version number kept in the version file.
#pragma once

#include <cstdint>

namespace game {

struct VersionInfo {
  int32_t Version = -1;

  bool operator==(const VersionInfo&) const = default;
};

}  // namespace game
