// The files the authoring tools read and write in the resources folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class ToolFiles {
 public:
  // The whole file; nothing when it cannot be read.
  static std::optional<std::string> Read(const std::string& path);
  // Replaces the file whole (a temporary beside it, then a rename); on failure the old file is
  // untouched and the error is logged.
  static bool Write(const std::string& path, std::string_view bytes);
};

}  // namespace game
