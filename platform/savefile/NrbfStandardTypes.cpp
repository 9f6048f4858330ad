// The generic list's layout and standard type names.
#include "savefile/NrbfStandardTypes.h"

#include <map>
#include <memory>
#include <mutex>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <tuple>

#include "savefile/NrbfArray.h"
#include "savefile/NrbfObject.h"

namespace store {

namespace {

// Gives the name that goes into generic arguments, so a changed spelling changes the schema names
// built from it. A value outside the listed cases falls through to the object name.
const char* PrimitiveTypeName(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
  }
  return "System.Object";
}

// Reads members by position, 0 for the array and 1 for the size, in the order List adds them. The
// array is longer than the size when there is spare capacity: a size of 3 with 4 items passes, a
// size of 5 with 4 items is refused. An empty result means the list is accepted. The plain
// std::get throws if member 1 does not hold an int32_t, so member types have to be settled before
// this runs.
std::string CheckList(const NrbfObject& list) {
  const auto* items = std::get_if<NrbfArrayPtr>(&list.Members()[0]);
  if (!items || !*items) return "list without its item array";
  const int32_t size = std::get<int32_t>(list.Members()[1]);
  if (size < 0 || static_cast<std::size_t>(size) > (*items)->Items().size())
    return "list size " + std::to_string(size) + " outside its array of " +
           std::to_string((*items)->Items().size());
  return {};
}

using Key = std::tuple<MemberKind, PrimitiveType, const ClassSchema*>;

// Kinds other than the two primitive ones get a fixed Int32 here, so whatever their primitive
// field holds cannot split one type into two keys. Classes are told apart by schema address, not
// by name.
Key KeyOf(const MemberType& t) {
  const bool primitive = t.kind == MemberKind::Primitive || t.kind == MemberKind::PrimitiveArray;
  return {t.kind, primitive ? t.primitive : PrimitiveType::Int32, t.classSchema};
}

// Schemas made on first use and kept until exit, one per kind of class and key.
enum class Made : uint8_t { List, Comparer, Pair, Dictionary, Nullable };

// Each key type K has its own lock and map: one pair serves lists, comparers and nullables,
// another serves pairs and dictionaries. The lock is held while make runs and is not recursive, so
// make must not call Cached with the same K. The returned reference stays valid as the map grows,
// because the map holds pointers to the schemas.
template <class K>
const ClassSchema& Cached(Made kind, const K& key, const std::function<std::unique_ptr<ClassSchema>()>& make) {
  static std::mutex lock;
  static std::map<std::pair<Made, K>, std::unique_ptr<ClassSchema>> made;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = made[{kind, key}];
  // If make throws, the slot stays empty in the map and the next call for that key tries again.
  if (!slot) slot = make();
  return *slot;
}

// Relies on the order in which Dictionary and KeyValuePair add their members: index 3 is the array
// of pairs, and index 0 of a pair is its key. Returns the first fault found, or an empty string.
std::string CheckDictionary(const NrbfObject& dictionary) {
  const auto* pairs = std::get_if<NrbfArrayPtr>(&dictionary.Members()[3]);
  // A null array is accepted as a dictionary without entries, whereas a null entry inside an array
  // is refused below.
  if (!pairs || !*pairs) return {};
  std::set<std::string> keys;
  for (const NrbfValue& item : (*pairs)->Items()) {
    const auto* pair = std::get_if<NrbfObjectPtr>(&item);
    if (!pair || !*pair) return "a dictionary entry is null";
    const NrbfValue& key = (*pair)->Members()[0];
    if (std::holds_alternative<std::monostate>(key)) return "a dictionary key is null";
    const auto* text = std::get_if<std::string>(&key);
    // Keys held as strings go into the set, whose insert reports false when an equal string is
    // already there.
    if (text && !keys.insert(*text).second) return "a dictionary repeats the key \"" + *text + "\"";
  }
  return {};
}

}  // namespace

const std::string& NrbfStandardTypes::Library() {
  // Built on the first call and kept, which lets QualifiedName hold a pointer to it.
  static const std::string name =
      "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  return name;
}

// Starts from the standard library and switches to the schema's own for a class not marked as
// system. Array kinds share the case of their element, and the suffix goes on before the library:
// a string array gives "System.String[]", then a comma and the library name.
std::string NrbfStandardTypes::QualifiedName(const MemberType& type) {
  std::string name;
  const std::string* library = &Library();
  switch (type.kind) {
    case MemberKind::Primitive:
    case MemberKind::PrimitiveArray: name = PrimitiveTypeName(type.primitive); break;
    case MemberKind::String:
    case MemberKind::StringArray: name = "System.String"; break;
    case MemberKind::Class:
    case MemberKind::ClassArray:
      name = type.classSchema->Name();
      if (!type.classSchema->IsSystem()) library = &type.classSchema->Library();
      break;
  }
  if (type.IsArray()) name += "[]";
  return name + ", " + *library;
}

// The item type's qualified name becomes part of the schema's name, so a list of lists nests one
// bracketed name in another.
const ClassSchema& NrbfStandardTypes::List(const MemberType& item) {
  return Cached(Made::List, KeyOf(item), [&] {
    auto schema = std::make_unique<ClassSchema>(
        "System.Collections.Generic.List`1[[" + QualifiedName(item) + "]]", "", ClassKind::Reference);
    // CheckList finds the array and the size by their positions, so the order of these calls
    // matters.
    schema->AddMember("_items", item.ArrayOf())
        .AddMember("_size", MemberType::Primitive(PrimitiveType::Int32))
        .AddMember("_version", MemberType::Primitive(PrimitiveType::Int32))
        .SetCheck(CheckList);
    return schema;
  });
}

const ClassSchema& NrbfStandardTypes::EqualityComparer(const MemberType& key) {
  return Cached(Made::Comparer, KeyOf(key), [&] {
    return std::make_unique<ClassSchema>(
        "System.Collections.Generic.GenericEqualityComparer`1[[" + QualifiedName(key) + "]]", "",
        ClassKind::Reference);
  });
}

// CheckDictionary takes the key from the first member, so "key" must be added before "value".
const ClassSchema& NrbfStandardTypes::KeyValuePair(const MemberType& key, const MemberType& value) {
  return Cached(Made::Pair, std::make_pair(KeyOf(key), KeyOf(value)), [&] {
    auto schema = std::make_unique<ClassSchema>("System.Collections.Generic.KeyValuePair`2[[" +
                                                    QualifiedName(key) + "],[" + QualifiedName(value) + "]]",
                                                "", ClassKind::Value);
    schema->AddMember("key", key).AddMember("value", value);
    return schema;
  });
}

const ClassSchema& NrbfStandardTypes::Dictionary(const MemberType& key, const MemberType& value) {
  // Made before the dictionary's lock is taken: the pair shares it.
  const ClassSchema& comparer = EqualityComparer(key);
  const ClassSchema& pair = KeyValuePair(key, value);
  // The key is the same one KeyValuePair uses for these two types; the Made value keeps the two
  // schemas apart in their shared map.
  return Cached(Made::Dictionary, std::make_pair(KeyOf(key), KeyOf(value)), [&] {
    auto schema = std::make_unique<ClassSchema>("System.Collections.Generic.Dictionary`2[[" +
                                                    QualifiedName(key) + "],[" + QualifiedName(value) + "]]",
                                                "", ClassKind::Reference);
    // CheckDictionary reads "KeyValuePairs" as member 3, so a member added before it would shift
    // that index.
    schema->AddMember("Version", MemberType::Primitive(PrimitiveType::Int32))
        .AddMember("Comparer", MemberType::Class(comparer))
        .AddMember("HashSize", MemberType::Primitive(PrimitiveType::Int32))
        .AddMember("KeyValuePairs", MemberType::ClassArray(pair))
        .SetCheck(CheckDictionary);
    return schema;
  });
}

// Replays the growth instead of picking the smallest prime that fits. Four keys overflow 3
// buckets, 6 are wanted, and the table gives 7; eight keys overflow 7, 14 are wanted, and the
// result is 17, although 11 would hold them.
int32_t NrbfStandardTypes::DictionaryHashSize(std::size_t count) {
  // The standard dictionary's prime table: it starts at 3 buckets and, when full, grows to the
  // first prime of the table at least twice its size.
  static constexpr int32_t kPrimes[] = {3,      7,      11,     17,     23,     29,      37,      47,     59,
                                        71,     89,     107,    131,    163,    197,     239,     293,    353,
                                        431,    521,    631,    761,    919,    1103,    1327,    1597,   1931,
                                        2333,   2801,   3371,   4049,   4861,   5839,    7013,    8419,   10103,
                                        12143,  14591,  17519,  21023,  25229,  30293,   36353,   43627,  52361,
                                        62851,  75431,  90523,  108631, 130363, 156437,  187751,  225307, 270371,
                                        324449, 389357, 467237, 560689, 672827, 807403,  968897,  1162687};
  if (count == 0) return 0;
  std::size_t size = 3;
  while (size < count) {
    const std::size_t wanted = size * 2;
    // Stands when no prime in the table is large enough: the size then just doubles, so the outer
    // loop still ends.
    std::size_t next = wanted;
    for (int32_t p : kPrimes) {
      if (static_cast<std::size_t>(p) >= wanted) {
        next = static_cast<std::size_t>(p);
        break;
      }
    }
    size = next;
  }
  return static_cast<int32_t>(size);
}

// Shares its map with List under an equal key for the same primitive type, and the Made value
// separates them.
const ClassSchema& NrbfStandardTypes::Nullable(PrimitiveType value) {
  const MemberType type = MemberType::Primitive(value);
  return Cached(Made::Nullable, KeyOf(type), [&] {
    auto schema = std::make_unique<ClassSchema>("System.Nullable`1[[" + QualifiedName(type) + "]]", "",
                                                ClassKind::Value);
    schema->AddMember("hasValue", MemberType::Primitive(PrimitiveType::Boolean)).AddMember("value", type);
    return schema;
  });
}

}  // namespace store
