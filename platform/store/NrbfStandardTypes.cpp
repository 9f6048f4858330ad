// The generic list's layout and standard type names.
#include "store/NrbfStandardTypes.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "store/NrbfArray.h"
#include "store/NrbfObject.h"

namespace store {

namespace {

// Supplies the assembly-qualified names of standard types and the schemas of generic lists. List
// builds a schema on first request, names it through QualifiedName and attaches CheckList to test
// a list's contents. The schemas stay in a static map behind a mutex, so returned references last
// beyond the call and callers on several threads share them.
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

// Returns an empty string for a sound list and otherwise the reason. Members are read by position,
// so 0 and 1 must stay the item array and the size, in the order List adds them.
std::string CheckList(const NrbfObject& list) {
  const auto* items = std::get_if<NrbfArrayPtr>(&list.Members()[0]);
  if (!items || !*items) return "list without its item array";
  const int32_t size = std::get<int32_t>(list.Members()[1]);
  // The array may be longer than the list, as spare capacity: size 3 in an array of 4 passes, size
  // 5 does not.
  if (size < 0 || static_cast<std::size_t>(size) > (*items)->Items().size())
    return "list size " + std::to_string(size) + " outside its array of " +
           std::to_string((*items)->Items().size());
  return {};
}

}  // namespace

const std::string& NrbfStandardTypes::Library() {
  static const std::string name =
      "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  return name;
}

std::string NrbfStandardTypes::QualifiedName(const MemberType& type) {
  std::string name;
  // Starts as the standard library and is replaced just for a class that is not a system one.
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
  // The brackets belong to the type name, so they go before the comma: "System.Int32[], mscorlib,
  // ...".
  if (type.IsArray()) name += "[]";
  return name + ", " + *library;
}

const ClassSchema& NrbfStandardTypes::List(const MemberType& item) {
  using Key = std::tuple<MemberKind, PrimitiveType, const ClassSchema*>;
  static std::mutex lock;
  static std::map<Key, std::unique_ptr<ClassSchema>> lists;
  const bool primitive = item.kind == MemberKind::Primitive;
  const Key key{item.kind, primitive ? item.primitive : PrimitiveType::Int32, item.classSchema};
  // Held through both lookup and building, so two threads asking for the same new list cannot each
  // make a schema.
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = lists[key];
  if (!slot) {
    slot = std::make_unique<ClassSchema>(
        "System.Collections.Generic.List`1[[" + QualifiedName(item) + "]]", "",
        ClassKind::Reference);
    // The order of these calls fixes the member positions that CheckList reads.
    slot->AddMember("_items", item.ArrayOf())
        .AddMember("_size", MemberType::Primitive(PrimitiveType::Int32))
        .AddMember("_version", MemberType::Primitive(PrimitiveType::Int32))
        .SetCheck(CheckList);
  }
  return *slot;
}

}  // namespace store
