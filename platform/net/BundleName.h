// The one check of a downloaded bundle's name before anything is written under that name.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace net {

// Letters, digits, "_", "-" and "."; at most one "/" between two non-empty parts; no "..", no
// part that is only "."; not absolute; each part at most 255 bytes.
bool IsSafeBundleName(std::string_view name);

// root / name when the name is safe and the path, with existing links resolved, stays under
// root; nullopt otherwise.
std::optional<std::filesystem::path> BundlePath(const std::filesystem::path& root,
                                                std::string_view name);

}  // namespace net
