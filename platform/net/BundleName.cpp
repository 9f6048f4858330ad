// Names come from a remote list, so they are checked character by character and the resolved
// path is compared with the bundle folder (a link inside the folder must not lead out of it).
#include "net/BundleName.h"

#include <algorithm>
#include <system_error>

namespace net {
namespace {

constexpr std::size_t kMaxPartLength = 255;

bool IsAllowedChar(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

bool IsSafePart(std::string_view part) {
  return !part.empty() && part.size() <= kMaxPartLength && part != "." &&
         std::all_of(part.begin(), part.end(), IsAllowedChar);
}

bool IsUnder(const std::filesystem::path& root, const std::filesystem::path& p) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end() && q != p.end();
}

}  // namespace

bool IsSafeBundleName(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  const auto slash = name.find('/');
  if (slash == std::string_view::npos) return IsSafePart(name);
  return IsSafePart(name.substr(0, slash)) && IsSafePart(name.substr(slash + 1));
}

std::optional<std::filesystem::path> BundlePath(const std::filesystem::path& root,
                                                std::string_view name) {
  if (root.empty() || !IsSafeBundleName(name)) return std::nullopt;
  std::error_code ec;
  auto realRoot = std::filesystem::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  if (!realRoot.has_filename()) realRoot = realRoot.parent_path();  // "dir/" names the same folder
  const auto candidate = root / std::filesystem::path(name);
  const auto realCandidate = std::filesystem::weakly_canonical(candidate, ec);
  if (ec || !IsUnder(realRoot, realCandidate)) return std::nullopt;
  return candidate;
}

}  // namespace net
