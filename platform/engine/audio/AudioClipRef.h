// An audio clip by name, with its file when the resources hold one and its length in seconds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct AudioClipRef {
  std::string name;                           // last part of the path it was loaded by
  std::optional<std::filesystem::path> file;  // an OGG or WAV, when present
  float length = 0.0f;                        // seconds, from the clip-length table; 0 when unknown

  bool operator==(const AudioClipRef&) const = default;
};

}  // namespace engine
