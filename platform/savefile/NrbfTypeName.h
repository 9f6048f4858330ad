// Type names as the stream writes them, compared without the library names of generic arguments.
#pragma once

#include <string>
#include <string_view>

namespace store {

class NrbfTypeName {
 public:
  // "System.Collections.Generic.List`1[[A.B, Lib, Version=1.0.0.0, ...]]" gives
  // "System.Collections.Generic.List`1[[A.B]]": earlier files may name other library versions.
  // A name that does not parse is returned unchanged.
  static std::string WithoutLibraries(std::string_view typeName);
};

}  // namespace store
