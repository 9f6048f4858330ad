// Classes of the standard library that serialised records use: the generic list, type names.
#pragma once

#include <string>

#include "store/ClassSchema.h"

namespace store {

class NrbfStandardTypes {
 public:
  // The standard library's full name, as generic arguments name it.
  static const std::string& Library();

  // "System.Int32, <standard library>", "Game.Item, <its library>", "System.String[], ...".
  static std::string QualifiedName(const MemberType& type);

  // The generic list of items of this type: members "_items" (its array, whose length is the
  // capacity), "_size" and "_version". One schema per item type, alive until exit.
  static const ClassSchema& List(const MemberType& item);
};

}  // namespace store
