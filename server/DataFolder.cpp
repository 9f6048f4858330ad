// An flock on a lock file: the kernel drops it when the process dies, so a killed server never
// leaves the folder locked.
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
  const auto lockFile = dir_ / "gildmere-server.lock";
  lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    throw std::runtime_error("cannot open " + lockFile.string() + ": " + std::strerror(errno));
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    std::string holder;
    char buf[32] = {0};
    if (::pread(lockFd_, buf, sizeof buf - 1, 0) > 0) holder = std::string(" (process ") + buf + ")";
    ::close(lockFd_);
    lockFd_ = -1;
    throw std::runtime_error("another gildmere-server" + holder + " already uses the data folder " +
                             dir_.string() + "; stop it or start this one with another --data-dir");
  }
  const std::string pid = std::to_string(::getpid());
  if (::ftruncate(lockFd_, 0) == 0) {
    [[maybe_unused]] const auto n = ::pwrite(lockFd_, pid.data(), pid.size(), 0);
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
