// Class layouts and member types.
#include "savefile/ClassSchema.h"

#include <stdexcept>

namespace store {

// Describes how serialised classes are laid out: which members they have, in what order and of
// what type. A schema is built by its constructor and chained AddMember calls, with an optional
// SetCheck, and is then looked up by name or walked in order. A MemberType for a class holds a
// plain pointer to that class's schema and does not own it, so the schema has to outlive the type
// and stay at its address.
bool IsValuePrimitive(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

bool MemberType::IsArray() const {
  return kind == MemberKind::PrimitiveArray || kind == MemberKind::StringArray ||
         kind == MemberKind::ClassArray;
}

// The inverse of Element: Int32 becomes Int32[], and Element turns it back. The default case takes
// in the three array kinds, which cannot be nested.
MemberType MemberType::ArrayOf() const {
  switch (kind) {
    case MemberKind::Primitive: return PrimitiveArray(primitive);
    case MemberKind::String: return StringArray();
    case MemberKind::Class: return ClassArray(*classSchema);
    default: throw std::logic_error("arrays of arrays are not supported");
  }
}

MemberType MemberType::Element() const {
  switch (kind) {
    case MemberKind::PrimitiveArray: return Primitive(primitive);
    case MemberKind::StringArray: return String();
    case MemberKind::ClassArray: return Class(*classSchema);
    default: throw std::logic_error("not an array type");
  }
}

// The default covers strings and arrays. An array of a value class may itself be null, though a
// single value of that class may not.
bool MemberType::AcceptsNull() const {
  switch (kind) {
    case MemberKind::Primitive: return false;
    case MemberKind::Class: return classSchema->Kind() == ClassKind::Reference;
    default: return true;
  }
}

namespace {

const char* PrimitiveName(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
  }
  // Reached only when the enum holds a number with no enumerator, such as a cast 4.
  return "?";
}

}  // namespace

std::string MemberType::Describe() const {
  switch (kind) {
    case MemberKind::Primitive: return PrimitiveName(primitive);
    case MemberKind::String: return "String";
    // Gives only the name and does not go into the members, so a class that refers to itself is no
    // problem.
    case MemberKind::Class: return classSchema->Name();
    case MemberKind::PrimitiveArray: return std::string(PrimitiveName(primitive)) + "[]";
    case MemberKind::StringArray: return "String[]";
    case MemberKind::ClassArray: return classSchema->Name() + "[]";
  }
  return "?";
}

bool MemberType::operator==(const MemberType& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case MemberKind::Primitive:
    case MemberKind::PrimitiveArray: return primitive == other.primitive;
    case MemberKind::Class:
    // Compared by address: two schemas with equal names and libraries still count as different
    // types.
    case MemberKind::ClassArray: return classSchema == other.classSchema;
    default: return true;
  }
}

ClassSchema::ClassSchema(std::string name, std::string library, ClassKind kind,
                         MissingMembers missing)
    : name_(std::move(name)), library_(std::move(library)), kind_(kind), missing_(missing) {}

ClassSchema ClassSchema::Enumeration(std::string name, std::string library,
                                     PrimitiveType underlying) {
  ClassSchema schema(std::move(name), std::move(library), ClassKind::Value);
  // The new schema may still be moved out on return, since no other schema can refer to it yet.
  schema.AddMember("value__", MemberType::Primitive(underlying));
  return schema;
}

ClassSchema& ClassSchema::AddMember(std::string name, MemberType type) {
  // Both tests come before any change, so a refused member leaves the schema as it was.
  if (FindMember(name)) throw std::logic_error("member " + name + " declared twice in " + name_);
  // Kind checks and Describe follow this pointer without testing it, so a null is stopped here.
  if ((type.kind == MemberKind::Class || type.kind == MemberKind::ClassArray) && !type.classSchema)
    throw std::logic_error("member " + name + " of " + name_ + " names no class");
  // The size before the push is the new member's position: the first gets 0, the second 1. This
  // must come before the next line, which moves the name away.
  index_.emplace(name, members_.size());
  members_.push_back({std::move(name), type});
  return *this;
}

ClassSchema& ClassSchema::SetCheck(Check check) {
  // Replaces an earlier check; there is one per schema.
  check_ = std::move(check);
  return *this;
}

std::optional<std::size_t> ClassSchema::FindMember(std::string_view name) const {
  // The map is keyed by std::string and its default hash takes no string_view, hence the copy. The
  // result is a position in Members(), which stays valid because members are only appended.
  const auto it = index_.find(std::string(name));
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

}  // namespace store
