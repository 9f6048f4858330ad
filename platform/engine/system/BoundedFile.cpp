// POSIX read of at most the cap plus one byte: a longer file is known to be too long without
// reading it whole.
#include "engine/system/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

// Opens a file, turns folders away, then reads in chunks until the file ends or one byte more than
// the cap has arrived. That extra byte tells a too-long file from one that exactly fills the cap.
// Each way out sets a status, and a refusal also carries a reason, in which SizeText words the
// cap.
FileReadResult BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
  FileReadResult result;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    result.status = error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
    result.reason = error == ENOENT ? "does not exist" : std::string("cannot be opened (") + std::strerror(error) + ")";
    return result;
  }
  struct stat info {};
  // A folder can be opened for reading, so its type is checked here, before read would fail with a
  // vaguer error.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    result.status = FileReadStatus::Folder;
    result.reason = "is a folder, not a file";
    return result;
  }
  std::string bytes;
  char buffer[64 * 1024];
  while (bytes.size() <= maxBytes) {
    // With a cap of 100000, full reads ask for 65536 and then 34465 bytes, ending at 100001.
    const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close may change errno.
      const int error = errno;
      ::close(fd);
      result.status = FileReadStatus::Unreadable;
      result.reason = std::string("cannot be read (") + std::strerror(error) + ")";
      return result;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (bytes.size() > maxBytes) {
    result.status = FileReadStatus::TooLarge;
    result.reason = "is larger than " + SizeText(maxBytes);
    return result;
  }
  result.status = FileReadStatus::Ok;
  result.bytes = std::move(bytes);
  return result;
}

std::string BoundedFile::SizeText(std::size_t bytes) {
  // Only exact multiples use a larger unit: 1572864 gives "1536 KiB", 1500 gives "1500 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace engine
