// Whole-file replacement that never leaves a half-written file: temp file beside it, fsync, rename.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Steps of a replacement, named so tests can make one of them fail.
enum class AtomicWriteStep { None, Create, Write, Sync, Rename };

class AtomicFile {
 public:
  // Replaces `file` with `bytes`, mode 0600 (data-folder files are private to the player).
  // On failure the old file is untouched, the temp file is removed, one error line is logged
  // and false is returned.
  static bool Write(const std::filesystem::path& file, std::string_view bytes);

  // Test hook: the next Write fails at this step as if the system call had failed.
  static void FailNextWriteAt(AtomicWriteStep step);
};

}  // namespace engine
