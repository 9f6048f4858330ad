// Reading an outside file whole, up to a size cap, so a huge or endless file (/dev/zero) is
// refused with a reason instead of filling memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class FileReadStatus { Ok, Missing, Folder, TooLarge, Unreadable };

struct FileReadResult {
  FileReadStatus status = FileReadStatus::Unreadable;
  std::string bytes;   // the whole file when Ok
  std::string reason;  // why not, to end a sentence: "is a folder", "is larger than 1 MiB"
  bool ok() const { return status == FileReadStatus::Ok; }
};

class BoundedFile {
 public:
  static constexpr std::size_t kMiB = std::size_t{1} << 20;

  // The file's bytes when it holds at most maxBytes; a folder, a missing file, a read error or
  // anything longer is a status with its reason.
  static FileReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);
  // "1 MiB", "64 KiB", "100 bytes".
  static std::string SizeText(std::size_t bytes);
};

}  // namespace engine
