// The declared layout of one serialised class: its name, library, members and their types.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace store {

class ClassSchema;
class NrbfObject;

// The stream's primitive type codes.
enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// True for the codes above (the stream also has Null and String codes, never valid for a value).
bool IsValuePrimitive(uint8_t code);

enum class MemberKind : uint8_t {
  Primitive,       // a value written in place
  String,          // a string object, or null
  Class,           // an object of one declared class, or null for a reference class
  PrimitiveArray,  // a one-dimensional array of one primitive type, or null
  StringArray,     // a one-dimensional array of strings, or null
  ClassArray,      // a one-dimensional array of one declared class, or null
};

struct MemberType {
  MemberKind kind = MemberKind::Primitive;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
  const ClassSchema* classSchema = nullptr;        // Class and ClassArray

  static MemberType Primitive(PrimitiveType p) { return {MemberKind::Primitive, p, nullptr}; }
  static MemberType String() { return {MemberKind::String, PrimitiveType::Int32, nullptr}; }
  static MemberType Class(const ClassSchema& c) { return {MemberKind::Class, PrimitiveType::Int32, &c}; }
  static MemberType PrimitiveArray(PrimitiveType p) { return {MemberKind::PrimitiveArray, p, nullptr}; }
  static MemberType StringArray() { return {MemberKind::StringArray, PrimitiveType::Int32, nullptr}; }
  static MemberType ClassArray(const ClassSchema& c) {
    return {MemberKind::ClassArray, PrimitiveType::Int32, &c};
  }

  bool IsArray() const;
  // The array type whose items are of this type (this must not be an array itself).
  MemberType ArrayOf() const;
  // The item type of an array type.
  MemberType Element() const;
  // Whether a null may stand for a value of this type.
  bool AcceptsNull() const;
  // Readable form for error messages ("Int32", "String[]", "PositionInfo").
  std::string Describe() const;

  bool operator==(const MemberType& other) const;
};

struct MemberSchema {
  std::string name;
  MemberType type;
};

// Reference classes are written once and referred to; value classes (structures, enumerations)
// are written in place wherever they are used.
enum class ClassKind : uint8_t { Reference, Value };

// What a stream whose class record lacks some declared members means: an error, or members
// left zero, false or null (files of earlier releases of a class).
enum class MissingMembers : uint8_t { Reject, ReadAsZero };

class ClassSchema {
 public:
  // library: the full name of the declaring library, empty for the standard library's classes.
  ClassSchema(std::string name, std::string library, ClassKind kind,
              MissingMembers missing = MissingMembers::Reject);

  // An enumeration: a value class with the single member "value__" of the underlying type.
  static ClassSchema Enumeration(std::string name, std::string library,
                                 PrimitiveType underlying = PrimitiveType::Int32);

  // Members in declaration order, which is also their order in the stream. A schema may be
  // moved only until another schema refers to it.
  ClassSchema& AddMember(std::string name, MemberType type);

  // An extra rule over a read object (such as a list's size within its array); returns the
  // reason it fails, or an empty text.
  using Check = std::function<std::string(const NrbfObject&)>;
  ClassSchema& SetCheck(Check check);

  const std::string& Name() const { return name_; }
  const std::string& Library() const { return library_; }
  bool IsSystem() const { return library_.empty(); }
  ClassKind Kind() const { return kind_; }
  MissingMembers Missing() const { return missing_; }
  const std::vector<MemberSchema>& Members() const { return members_; }
  std::optional<std::size_t> FindMember(std::string_view name) const;
  const Check& GetCheck() const { return check_; }

 private:
  std::string name_;
  std::string library_;
  ClassKind kind_ = ClassKind::Reference;
  MissingMembers missing_ = MissingMembers::Reject;
  std::vector<MemberSchema> members_;
  std::unordered_map<std::string, std::size_t> index_;
  Check check_;
};

}  // namespace store
