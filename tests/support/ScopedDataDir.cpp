// Data folder redirection for tests.
#include "support/ScopedDataDir.h"

#include "engine/system/Application.h"
#include "engine/system/PlayerPrefs.h"

namespace testing_support {

// Redirects the persistent data path to a temp folder first, then reloads PlayerPrefs, so settings
// held from before are dropped.
ScopedDataDir::ScopedDataDir() {
  engine::Application::SetPersistentDataPath(dir_.path());
  engine::PlayerPrefs::Reload();
}

ScopedDataDir::~ScopedDataDir() {
  engine::PlayerPrefs::Reload();
  engine::Application::SetPersistentDataPath({});
}

}  // namespace testing_support
