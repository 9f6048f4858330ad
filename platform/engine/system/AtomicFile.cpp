// POSIX replacement: mkstemp in the target's folder, write, fsync, rename, fsync the folder.
#include "engine/system/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/Debug.h"

namespace engine {
namespace {

// Replaces a file as a whole by filling a temporary file beside it and renaming that over the
// target, so a failure before the rename leaves the old content untouched. Replace does the work
// and returns the reason for a failure, or nothing on success; Write wraps it and logs the reason.
// RemoveStaleTemporaries finds leftovers by the same name pattern. The state shared between calls
// is this fail point, set by FailNextWriteAt and used up by the next Replace.
std::atomic<AtomicWriteStep> gFailAt{AtomicWriteStep::None};

// Sets errno so that an injected failure goes through the same reporting path as a real one.
bool Injected(AtomicWriteStep step, AtomicWriteStep failAt) {
  if (step != failAt) return false;
  errno = EIO;
  return true;
}

std::string Failure(const std::filesystem::path& file, const char* what, int error) {
  return "Could not write " + file.string() + ": " + what + " failed (" + std::strerror(error) + ")";
}

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

// For "saves/slot.json" this gives ".slot.json.tmp-"; the folder is left out, so callers add it.
std::string TempPrefix(const std::filesystem::path& file) {
  return "." + file.filename().string() + std::string(kTempMarker);
}

// Private gives 0600 whatever the existing file has; otherwise an existing file's permission bits
// are kept, and a new file gets 0644.
mode_t ModeFor(const std::filesystem::path& file, FileAccess access) {
  if (access == FileAccess::Private) return S_IRUSR | S_IWUSR;
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) return info.st_mode & 07777;
  return S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, FileAccess access) {
  const auto error = Replace(file, bytes, access);
  if (error) Debug::LogError(*error);
  return !error;
}

std::optional<std::string> AtomicFile::Replace(const std::filesystem::path& file, std::string_view bytes,
                                               FileAccess access) {
  // Reading and clearing in one step makes the fail point hit one write, even if that write fails
  // earlier for another reason.
  const AtomicWriteStep failAt = gFailAt.exchange(AtomicWriteStep::None);
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / (TempPrefix(file) + "XXXXXX")).string();
  // mkstemp writes the chosen name into its argument, so it needs a mutable, null-terminated
  // buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  const int fd = Injected(AtomicWriteStep::Create, failAt) ? -1 : ::mkstemp(name.data());
  if (fd < 0) return Failure(file, "create", errno);
  auto abandon = [&](const char* what) {
    // Saved first, because close and unlink may overwrite errno.
    const int error = errno;
    ::close(fd);
    ::unlink(name.data());
    return Failure(file, what, error);
  };
  if (::fchmod(fd, ModeFor(file, access)) != 0) return abandon("chmod");
  if (Injected(AtomicWriteStep::Write, failAt)) return abandon("write");
  std::size_t done = 0;
  // write may take only part of the data: if 4 of 10 bytes go out, the next pass starts at offset
  // 4 with 6 left. Empty input skips the loop and gives an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("write");
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (Injected(AtomicWriteStep::Sync, failAt) || ::fsync(fd) != 0) return abandon("fsync");
  // From here on abandon must not be used, since it would close fd a second time.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(name.data());
    return Failure(file, "close", error);
  }
  if (Injected(AtomicWriteStep::Rename, failAt) || ::rename(name.data(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(name.data());
    return Failure(file, "rename", error);
  }
  // Make the rename itself durable; a failure here leaves the new file in place, so only note it.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return std::nullopt;
}

// Must not run during a Replace of the same file, whose live temporary would match too. A folder
// that cannot be opened gives 0.
int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string prefix = TempPrefix(file);
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Both tests are needed to spare similar names: for "slot.json" the prefix has 15 characters,
    // so only names of 21 qualify.
    if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) continue;
    // Kept apart from ec, so one file that cannot be removed does not end the scan.
    std::error_code removeError;
    if (it->is_regular_file(removeError) && std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

// Stays armed until the next Replace; a second call overrides the first, and None disarms it.
void AtomicFile::FailNextWriteAt(AtomicWriteStep step) { gFailAt.store(step); }

}  // namespace engine
