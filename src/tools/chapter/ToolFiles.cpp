#include "tools/chapter/ToolFiles.h"

#include <fstream>
#include <sstream>

#include "engine/system/AtomicFile.h"

namespace game {

std::optional<std::string> ToolFiles::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

bool ToolFiles::Write(const std::string& path, std::string_view bytes) {
  // Content files are shared like the rest of the resources folder.
  return engine::AtomicFile::Write(path, bytes, engine::FileAccess::KeepReplaced);
}

}  // namespace game
