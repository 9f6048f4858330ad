// POSIX replacement: mkstemp in the target's folder, write, fsync, rename, fsync the folder.
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Debug.h"

namespace engine {
namespace {

// Replaces a file by filling a temporary one in the same folder and renaming it over the target.
// Until the rename the target is not touched, so each earlier failure only has to remove the
// temporary file. A test can arm one failing step, which the next Write takes and clears.
std::atomic<AtomicWriteStep> gFailAt{AtomicWriteStep::None};

// Sets errno as a failed system call would. Callers test it first, so the real call is skipped.
bool Injected(AtomicWriteStep step, AtomicWriteStep failAt) {
  if (step != failAt) return false;
  errno = EIO;
  return true;
}

void LogFailure(const std::filesystem::path& file, const char* what, int error) {
  Debug::LogError("Could not write " + file.string() + ": " + what + " failed (" +
                  std::strerror(error) + ")");
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes) {
  const AtomicWriteStep failAt = gFailAt.exchange(AtomicWriteStep::None);
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // Same folder keeps the rename within one filesystem; "a/b.txt" gives "a/.b.txt.tmp-XXXXXX".
  std::string pattern = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  const int fd = Injected(AtomicWriteStep::Create, failAt) ? -1 : ::mkstemp(name.data());
  if (fd < 0) {
    LogFailure(file, "create", errno);
    return false;
  }
  auto abandon = [&](const char* what) {
    // Saved first because close and unlink may change errno.
    const int error = errno;
    ::close(fd);
    ::unlink(name.data());
    LogFailure(file, what, error);
    return false;
  };
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return abandon("chmod");
  if (Injected(AtomicWriteStep::Write, failAt)) return abandon("write");
  std::size_t done = 0;
  // write may take only part of the bytes, so the loop resumes at `done`.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("write");
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename exposes it under the real name.
  if (Injected(AtomicWriteStep::Sync, failAt) || ::fsync(fd) != 0) return abandon("fsync");
  // From here on the descriptor is gone, so `abandon`, which closes it, no longer fits.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(name.data());
    LogFailure(file, "close", error);
    return false;
  }
  if (Injected(AtomicWriteStep::Rename, failAt) || ::rename(name.data(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(name.data());
    LogFailure(file, "rename", error);
    return false;
  }
  // Make the rename itself durable; a failure here leaves the new file in place, so only note it.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void AtomicFile::FailNextWriteAt(AtomicWriteStep step) { gFailAt.store(step); }

}  // namespace engine
