// Test helper: points the app's data folder at a fresh temp folder while alive, so stored
// settings, device id and save files start empty and never touch the real data folder.
#pragma once

#include <filesystem>

#include "support/ScopedTempDir.h"

namespace testing_support {

class ScopedDataDir {
 public:
  ScopedDataDir();
  ~ScopedDataDir();  // back to the default data folder; stored settings are forgotten
  ScopedDataDir(const ScopedDataDir&) = delete;
  ScopedDataDir& operator=(const ScopedDataDir&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScopedTempDir dir_;
};

}  // namespace testing_support
