// Whole-file replacement that never leaves a half-written file: temp file beside it, fsync, rename.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Steps of a replacement, named so tests can make one of them fail.
enum class AtomicWriteStep { None, Create, Write, Sync, Rename };

// Who may read the new file: the player alone (data-folder files), or as the replaced file
// allowed (a new file 0644), for files the player shares, such as levels.
enum class FileAccess { Private, KeepReplaced };

class AtomicFile {
 public:
  // Replaces `file` with `bytes`, mode 0600 by default. On failure the old file is untouched,
  // the temp file is removed, one error line is logged and false is returned.
  static bool Write(const std::filesystem::path& file, std::string_view bytes,
                    FileAccess access = FileAccess::Private);
  // The same without logging (for a thread that must not log): the error line, or nullopt.
  static std::optional<std::string> Replace(const std::filesystem::path& file, std::string_view bytes,
                                            FileAccess access = FileAccess::Private);

  // Removes the temp files an interrupted replacement of `file` left beside it; how many.
  static int RemoveStaleTemporaries(const std::filesystem::path& file);

  // Test hook: the next Write fails at this step as if the system call had failed.
  static void FailNextWriteAt(AtomicWriteStep step);
};

}  // namespace engine
