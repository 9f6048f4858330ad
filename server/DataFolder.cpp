// An flock on the folder: the kernel drops it when the process dies, so a killed server never
// leaves the folder locked. The open database holds a lock of its own as well.
#include "DataFolder.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gmserver {

DataFolder::DataFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) throw std::runtime_error("cannot create the data folder " + dir_.string() + ": " + ec.message());
  // The folder holds the device ids that sign players in: the owner's only.
  struct stat st {};
  if (::stat(dir_.c_str(), &st) != 0 || ((st.st_mode & 077) != 0 && ::chmod(dir_.c_str(), st.st_mode & 0700) != 0)) {
    throw std::runtime_error("cannot make the data folder " + dir_.string() + " private: " + std::strerror(errno));
  }
  // The lock is on the folder itself, so no deleted or replaced file can fool it; the kernel
  // drops it when the process dies.
  lockFd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lockFd_ < 0) throw std::runtime_error("cannot open " + dir_.string() + ": " + std::strerror(errno));
  const auto pidFile = dir_ / "gildmere-server.lock";
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    std::string holder;
    std::ifstream in(pidFile);
    std::string pid;
    if (in >> pid) holder = " (process " + pid + ")";
    ::close(lockFd_);
    lockFd_ = -1;
    throw std::runtime_error("another gildmere-server" + holder + " already uses the data folder " +
                             dir_.string() + "; stop it or start this one with another --data-dir");
  }
  // Who holds it, for the message a second server prints.
  const int fd = ::open(pidFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const std::string pid = std::to_string(::getpid());
    [[maybe_unused]] const auto n = ::write(fd, pid.data(), pid.size());
    ::close(fd);
  }
}

DataFolder::~DataFolder() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string DataFolder::SessionKey() const {
  const auto file = dir_ / "session.key";
  {
    std::ifstream in(file);
    std::string key;
    if (in && std::getline(in, key) && key.size() >= 32) return key;
  }
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for the session key");
  std::ostringstream hex;
  for (unsigned char b : bytes) hex << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
  const std::string key = hex.str();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
  const std::string line = key + "\n";
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot write " + file.string());
  return key;
}

}  // namespace gmserver
