// Classes of the standard library that serialised records use: the generic list and dictionary,
// nullable numbers, type names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "savefile/ClassSchema.h"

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

  // The generic dictionary: members "Version", "Comparer" (the key type's default equality
  // comparer, an object without members), "HashSize" (its bucket count) and "KeyValuePairs" (an
  // array of key/value structures with members "key" and "value"). A read dictionary must not
  // repeat a key. One schema per key and value type, alive until exit.
  static const ClassSchema& Dictionary(const MemberType& key, const MemberType& value);
  static const ClassSchema& KeyValuePair(const MemberType& key, const MemberType& value);
  static const ClassSchema& EqualityComparer(const MemberType& key);
  // The bucket count of the standard dictionary after adding `count` keys one by one.
  static int32_t DictionaryHashSize(std::size_t count);

  // A number that may be absent, as a structure with members "hasValue" and "value".
  static const ClassSchema& Nullable(PrimitiveType value);
};

}  // namespace store
