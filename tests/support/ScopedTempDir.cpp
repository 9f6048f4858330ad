// Temp folders for tests, made with mkdtemp so parallel test runs never share one.
#include "support/ScopedTempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

ScopedTempDir::ScopedTempDir() {
  const std::string pattern = (std::filesystem::temp_directory_path() / "gm-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  // Tests may have taken permissions away; give them back so the folder can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
