// Parsing of generic type names with bracketed, library-qualified arguments.
#include "savefile/NrbfTypeName.h"

namespace store {

namespace {

// Bounds the recursion on nested arguments; the outermost name has depth 0.
constexpr int kMaxGenericDepth = 8;

// Moves i past one name and appends it to out without libraries. After a failure both are left
// part-way, so the caller must discard out.
bool ParseName(std::string_view s, std::size_t& i, std::string& out, int depth) {
  if (depth > kMaxGenericDepth) return false;
  const std::size_t start = i;
  while (i < s.size() && s[i] != '[' && s[i] != ']' && s[i] != ',') ++i;
  if (i == start) return false;
  out.append(s.substr(start, i - start));
  // Two opening brackets start generic arguments; an array suffix "[]" is left for the loop at the
  // end.
  if (i + 1 < s.size() && s[i] == '[' && s[i + 1] == '[') {
    out += '[';
    ++i;
    while (true) {
      if (i >= s.size() || s[i] != '[') return false;
      out += '[';
      ++i;
      if (!ParseName(s, i, out, depth + 1)) return false;
      if (i < s.size() && s[i] == ',') {
        // The argument's library name runs to its closing bracket.
        while (i < s.size() && s[i] != ']') {
          if (s[i] == '[') return false;
          ++i;
        }
      }
      if (i >= s.size() || s[i] != ']') return false;
      out += ']';
      ++i;
      // A comma after the closing bracket announces another argument, as in "[[A, L],[B, L]]",
      // which becomes "[[A],[B]]".
      if (i < s.size() && s[i] == ',') {
        out += ',';
        ++i;
        continue;
      }
      if (i < s.size() && s[i] == ']') {
        out += ']';
        ++i;
        break;
      }
      return false;
    }
  }
  while (i + 1 < s.size() && s[i] == '[' && s[i + 1] == ']') {
    out += "[]";
    i += 2;
  }
  return true;
}

}  // namespace

std::string NrbfTypeName::WithoutLibraries(std::string_view typeName) {
  std::string out;
  std::size_t i = 0;
  // Text left over also counts as a failure: "A.B, Lib" stops at the comma and comes back whole.
  if (!ParseName(typeName, i, out, 0) || i != typeName.size()) return std::string(typeName);
  return out;
}

}  // namespace store
