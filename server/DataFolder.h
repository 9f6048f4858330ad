// The server's data folder: created when missing, held by one server process at a time, and the
// keeper of the token-signing key.
#pragma once

#include <filesystem>
#include <string>

namespace gmserver {

class DataFolder {
 public:
  // Throws std::runtime_error with a clear message when the folder cannot be made or another
  // server process holds it.
  explicit DataFolder(std::filesystem::path dir);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path DatabaseFile() const { return dir_ / "gildmere-server.sqlite"; }
  // The signing key kept in the folder (owner-only file), made on first use.
  std::string SessionKey() const;

 private:
  std::filesystem::path dir_;
  int lockFd_ = -1;
};

}  // namespace gmserver
