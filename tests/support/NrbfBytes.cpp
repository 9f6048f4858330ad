// Record layouts of the binary object stream, written out byte by byte.
#include "support/NrbfBytes.h"

#include <cstring>

namespace testing_support {

// Appends binary object stream records to one growing byte vector. Each record method writes its
// type code and then its fields through the raw writers, and returns the object so that calls
// chain in stream order. Nothing checks ids, counts or nesting, so the caller must supply the
// values that a class or array record announces, which also allows unusual streams to be built.
NrbfBytes& NrbfBytes::U8(uint8_t v) {
  bytes_.push_back(v);
  return *this;
}

NrbfBytes& NrbfBytes::I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // Lowest byte first, whatever the byte order of the machine: 258 becomes 02 01 00 00. The
  // unsigned copy keeps the shifts well defined for negative values, and -1 becomes four FF bytes.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

NrbfBytes& NrbfBytes::I64(int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

NrbfBytes& NrbfBytes::F32(float v) {
  uint32_t u = 0;
  // Copies the bit pattern instead of converting the number, so 1.0f is 3F800000 and is written as
  // 00 00 80 3F.
  std::memcpy(&u, &v, 4);
  return I32(static_cast<int32_t>(u));
}

NrbfBytes& NrbfBytes::Text(std::string_view s) {
  auto n = static_cast<uint32_t>(s.size());
  do {
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // follow. A length of 300 gives AC 02. The loop body runs at least once, so an empty string
    // still writes a single 00.
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    bytes_.push_back(b);
  } while (n);
  bytes_.insert(bytes_.end(), s.begin(), s.end());
  return *this;
}

NrbfBytes& NrbfBytes::Append(const std::vector<uint8_t>& more) {
  bytes_.insert(bytes_.end(), more.begin(), more.end());
  return *this;
}

NrbfBytes& NrbfBytes::Header(int32_t rootId, int32_t headerId, int32_t major, int32_t minor) {
  return U8(kHeader).I32(rootId).I32(headerId).I32(major).I32(minor);
}

NrbfBytes& NrbfBytes::Library(int32_t id, std::string_view name) {
  return U8(kBinaryLibrary).I32(id).Text(name);
}

// Writes the extra information that only some member kinds have. Strings, objects and their arrays
// add no bytes, because their kind code already says everything.
void NrbfBytes::TypeInfo(const Member& m) {
  switch (m.binary) {
    case kPrimitive:
    case kPrimitiveArray: U8(m.primitive); break;
    case kSystemClass: Text(m.className); break;
    case kClass: Text(m.className).I32(m.library); break;
    default: break;
  }
}

NrbfBytes& NrbfBytes::ClassWithMembersAndTypes(int32_t id, std::string_view name,
                                               const std::vector<Member>& members, int32_t library) {
  U8(kClassWithMembersAndTypes).I32(id).Text(name).I32(static_cast<int32_t>(members.size()));
  // Names, kind codes and extra information form three separate runs, not one group per member.
  // For an Int32 member a and a string member b, the bytes are 01 61 01 62, then 00 01, then 08
  // for the Int32 alone.
  for (const auto& m : members) Text(m.name);
  for (const auto& m : members) U8(m.binary);
  for (const auto& m : members) TypeInfo(m);
  return I32(library);
}

// Same layout as the class record above, but without the closing library id.
NrbfBytes& NrbfBytes::SystemClassWithMembersAndTypes(int32_t id, std::string_view name,
                                                     const std::vector<Member>& members) {
  U8(kSystemClassWithMembersAndTypes).I32(id).Text(name).I32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) Text(m.name);
  for (const auto& m : members) U8(m.binary);
  for (const auto& m : members) TypeInfo(m);
  return *this;
}

// Gives member names without their types, so a reader must already know the types to decode the
// values that follow.
NrbfBytes& NrbfBytes::ClassWithMembers(int32_t id, std::string_view name,
                                       const std::vector<std::string>& members, int32_t library) {
  U8(kClassWithMembers).I32(id).Text(name).I32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) Text(m);
  return I32(library);
}

NrbfBytes& NrbfBytes::SystemClassWithMembers(int32_t id, std::string_view name,
                                             const std::vector<std::string>& members) {
  U8(kSystemClassWithMembers).I32(id).Text(name).I32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) Text(m);
  return *this;
}

// Takes names and types from the earlier class record with id metadataId, so only the member
// values need to follow.
NrbfBytes& NrbfBytes::ClassWithId(int32_t id, int32_t metadataId) {
  return U8(kClassWithId).I32(id).I32(metadataId);
}

NrbfBytes& NrbfBytes::String(int32_t id, std::string_view value) {
  return U8(kBinaryObjectString).I32(id).Text(value);
}

NrbfBytes& NrbfBytes::Reference(int32_t id) { return U8(kMemberReference).I32(id); }
NrbfBytes& NrbfBytes::Null() { return U8(kObjectNull); }
// The count is one byte here and four bytes in Nulls, so a run of 3 nulls takes two bytes in this
// form and five in the other.
NrbfBytes& NrbfBytes::Nulls256(uint8_t count) { return U8(kObjectNullMultiple256).U8(count); }
NrbfBytes& NrbfBytes::Nulls(int32_t count) { return U8(kObjectNullMultiple).I32(count); }
NrbfBytes& NrbfBytes::TypedInt32(int32_t v) { return U8(kMemberPrimitiveTyped).U8(kInt32).I32(v); }
NrbfBytes& NrbfBytes::TypedInt64(int64_t v) { return U8(kMemberPrimitiveTyped).U8(kInt64).I64(v); }
NrbfBytes& NrbfBytes::TypedBool(bool v) { return U8(kMemberPrimitiveTyped).U8(kBoolean).Bool(v); }
NrbfBytes& NrbfBytes::TypedSingle(float v) { return U8(kMemberPrimitiveTyped).U8(kSingle).F32(v); }

// Writes only the array's head. The caller appends exactly length raw values after it, for example
// with I32 for kInt32.
NrbfBytes& NrbfBytes::ArraySinglePrimitive(int32_t id, int32_t length, uint8_t primitive) {
  return U8(kArraySinglePrimitive).I32(id).I32(length).U8(primitive);
}

NrbfBytes& NrbfBytes::ArraySingleString(int32_t id, int32_t length) {
  return U8(kArraySingleString).I32(id).I32(length);
}

NrbfBytes& NrbfBytes::BinaryArray(int32_t id, int32_t length, const Member& itemType) {
  // The fixed 0 and 1 describe a single dimension, so one length follows. The name in itemType is
  // never written; only its kind and extra information are.
  U8(kBinaryArray).I32(id).U8(0).I32(1).I32(length).U8(itemType.binary);
  TypeInfo(itemType);
  return *this;
}

NrbfBytes& NrbfBytes::End() { return U8(kMessageEnd); }

}  // namespace testing_support
