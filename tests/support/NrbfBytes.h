// Test helper: builds binary object streams record by record from the published record layouts,
// independently of the store's writer, for fixtures in the encodings other writers use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Collects the bytes of a stream in memory, to be read back through bytes() when the stream is
// complete. A typical chain starts with Header, declares any Library that a class refers to,
// writes class or array records, each followed by its values, and closes with End. Member
// describes a field's type for the records that carry types, and the static helpers fill in the
// parts that its kind uses. The raw writers supply untagged primitive values and let a test
// compose records that have no method here.
class NrbfBytes {
 public:
  // Record type codes.
  enum Record : uint8_t {
    // These values are written to the stream as the first byte of each record, so they are fixed
    // by the format and must not be renumbered. kArraySingleObject has no method of its own, but
    // U8 and I32 can write it.
    kHeader = 0, kClassWithId = 1, kSystemClassWithMembers = 2, kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5, kBinaryObjectString = 6,
    kBinaryArray = 7, kMemberPrimitiveTyped = 8, kMemberReference = 9, kObjectNull = 10,
    kMessageEnd = 11, kBinaryLibrary = 12, kObjectNullMultiple256 = 13, kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15, kArraySingleObject = 16, kArraySingleString = 17,
  };
  // Member type codes.
  enum Binary : uint8_t {
    // The kind decides which other fields of Member count: TypeInfo reads a primitive code, a
    // class name, or a class name with a library id, and ignores the rest.
    kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3, kClass = 4, kObjectArray = 5,
    kStringArray = 6, kPrimitiveArray = 7,
  };
  // Primitive type codes.
  enum Primitive : uint8_t {
    // The gap at 4 belongs to the numbering. These codes also appear as the second byte of the
    // Typed records, so TypedBool(true) is 08 01 01.
    kBoolean = 1, kByte = 2, kChar = 3, kDecimal = 5, kDouble = 6, kInt16 = 7, kInt32 = 8,
    kInt64 = 9, kSByte = 10, kSingle = 11, kTimeSpan = 12, kDateTime = 13, kUInt16 = 14,
    kUInt32 = 15, kUInt64 = 16,
  };

  // One member's name and type information.
  struct Member {
    std::string name;
    uint8_t binary = kPrimitive;
    // For an array member this is the type of the elements, not of the array.
    uint8_t primitive = kInt32;  // kPrimitive, kPrimitiveArray
    std::string className;       // kSystemClass, kClass
    // Should match the id given to a Library record, since that is how a reader finds the class's
    // library.
    int32_t library = 0;         // kClass
  };
  // Helpers exist for the common kinds. A kObject or kObjectArray member can be built by naming
  // the kind directly, as it needs no further fields.
  static Member Prim(std::string name, uint8_t primitive) { return {std::move(name), kPrimitive, primitive, "", 0}; }
  static Member Str(std::string name) { return {std::move(name), kString, 0, "", 0}; }
  static Member Sys(std::string name, std::string cls) { return {std::move(name), kSystemClass, 0, std::move(cls), 0}; }
  static Member Cls(std::string name, std::string cls, int32_t lib) { return {std::move(name), kClass, 0, std::move(cls), lib}; }
  static Member PrimArray(std::string name, uint8_t primitive) { return {std::move(name), kPrimitiveArray, primitive, "", 0}; }
  static Member StrArray(std::string name) { return {std::move(name), kStringArray, 0, "", 0}; }

  // The defaults name object 1 as the root and give 17 bytes: the code 00, then 1, -1, 1 and 0 as
  // four-byte integers.
  NrbfBytes& Header(int32_t rootId = 1, int32_t headerId = -1, int32_t major = 1, int32_t minor = 0);
  NrbfBytes& Library(int32_t id, std::string_view name);
  NrbfBytes& ClassWithMembersAndTypes(int32_t id, std::string_view name, const std::vector<Member>& members, int32_t library);
  NrbfBytes& SystemClassWithMembersAndTypes(int32_t id, std::string_view name, const std::vector<Member>& members);
  NrbfBytes& ClassWithMembers(int32_t id, std::string_view name, const std::vector<std::string>& members, int32_t library);
  NrbfBytes& SystemClassWithMembers(int32_t id, std::string_view name, const std::vector<std::string>& members);
  NrbfBytes& ClassWithId(int32_t id, int32_t metadataId);
  NrbfBytes& String(int32_t id, std::string_view value);
  // Points to an object by its id, which may be defined later in the stream.
  NrbfBytes& Reference(int32_t id);
  NrbfBytes& Null();
  NrbfBytes& Nulls256(uint8_t count);
  NrbfBytes& Nulls(int32_t count);
  // The Typed records carry their own type code, for places where the member or element is
  // declared as a plain object. A member declared as a primitive takes the raw value alone.
  NrbfBytes& TypedInt32(int32_t v);
  NrbfBytes& TypedInt64(int64_t v);
  NrbfBytes& TypedBool(bool v);
  NrbfBytes& TypedSingle(float v);
  NrbfBytes& ArraySinglePrimitive(int32_t id, int32_t length, uint8_t primitive);
  NrbfBytes& ArraySingleString(int32_t id, int32_t length);
  // A one-dimensional BinaryArray; the type information as for a member.
  NrbfBytes& BinaryArray(int32_t id, int32_t length, const Member& itemType);
  NrbfBytes& End();

  // Raw pieces: values written in place, a length-prefixed string.
  NrbfBytes& U8(uint8_t v);
  NrbfBytes& I32(int32_t v);
  NrbfBytes& I64(int64_t v);
  NrbfBytes& F32(float v);
  NrbfBytes& Bool(bool v) { return U8(v ? 1 : 0); }
  NrbfBytes& Text(std::string_view s);
  // Adds the bytes unchanged and without a length, so parts built separately can be joined. The
  // argument must not be this object's own bytes.
  NrbfBytes& Append(const std::vector<uint8_t>& more);

  // Refers to the live buffer, so later appends show through it; copy it to keep a snapshot.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  void TypeInfo(const Member& m);
  std::vector<uint8_t> bytes_;
};

}  // namespace testing_support
