// A fresh data folder for a run that must not touch the player's own (development tools): while
// alive, the app's data folder is a new folder under the system's temp folder, removed with all
// it holds at the end.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class TemporaryDataFolder {
 public:
  // Makes the folder and points the data folder at it; nothing when it cannot be made.
  static std::optional<TemporaryDataFolder> Make(const std::string& prefix);
  ~TemporaryDataFolder();
  TemporaryDataFolder(TemporaryDataFolder&& other) noexcept;
  TemporaryDataFolder& operator=(TemporaryDataFolder&& other) noexcept;
  TemporaryDataFolder(const TemporaryDataFolder&) = delete;
  TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TemporaryDataFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace engine
