// Temporary data folders, made with mkdtemp so two runs at once never share one.
#include "engine/system/TemporaryDataFolder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/system/Application.h"
#include "engine/system/Debug.h"

namespace engine {

// Creates a uniquely named folder, makes it the app's data folder and hands back an object that
// owns it. Ownership is the non-empty path: moves pass it on, and the destructor undoes the
// redirection before deleting the folder.
std::optional<TemporaryDataFolder> TemporaryDataFolder::Make(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    Debug::LogError("TemporaryDataFolder: no temp folder: " + ec.message());
    return std::nullopt;
  }
  std::string name = (base / (prefix + "-XXXXXX")).string();
  // Writes the chosen name over the X's in place, so `name` is the real folder from here on.
  if (::mkdtemp(name.data()) == nullptr) {
    Debug::LogError("TemporaryDataFolder: could not make a folder under " + base.string());
    return std::nullopt;
  }
  Application::SetPersistentDataPath(name);
  return TemporaryDataFolder(name);
}

TemporaryDataFolder::TemporaryDataFolder(TemporaryDataFolder&& other) noexcept
    : path_(std::move(other.path_)) {
  // An empty path tells the destructor of the moved-from object to delete nothing.
  other.path_.clear();
}

TemporaryDataFolder& TemporaryDataFolder::operator=(TemporaryDataFolder&& other) noexcept {
  std::swap(path_, other.path_);  // ours goes when `other` does
  return *this;
}

TemporaryDataFolder::~TemporaryDataFolder() {
  if (path_.empty()) return;
  // A data folder set by someone else since then is left alone.
  if (std::filesystem::path(Application::persistentDataPath()) == path_) {
    Application::SetPersistentDataPath({});
  }
  std::error_code ec;
  // The error_code form reports failure without throwing, as a destructor needs.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
