// Zero values and type checks of graph values.
#include "savefile/NrbfValue.h"

#include "savefile/NrbfArray.h"
#include "savefile/NrbfObject.h"

namespace store {

namespace {

// The literals are typed with care, since each one selects the alternative of the variant.
// ValueFits compares that alternative's index, so a plain 0 for Byte would make it expect an
// int32_t.
NrbfValue ZeroPrimitive(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return false;
    case PrimitiveType::Byte: return uint8_t{0};
    case PrimitiveType::Char: return char16_t{0};
    case PrimitiveType::Decimal: return NrbfDecimal{};
    case PrimitiveType::Double: return 0.0;
    case PrimitiveType::Int16: return int16_t{0};
    case PrimitiveType::Int32: return int32_t{0};
    case PrimitiveType::Int64: return int64_t{0};
    case PrimitiveType::SByte: return int8_t{0};
    case PrimitiveType::Single: return 0.0f;
    case PrimitiveType::TimeSpan: return NrbfTimeSpan{};
    case PrimitiveType::DateTime: return NrbfDateTime{};
    case PrimitiveType::UInt16: return uint16_t{0};
    case PrimitiveType::UInt32: return uint32_t{0};
    case PrimitiveType::UInt64: return uint64_t{0};
  }
  return std::monostate{};
}

}  // namespace

// Strings, classes and arrays start as null, which the variant holds as monostate.
NrbfValue ZeroValue(const MemberType& type) {
  if (type.kind == MemberKind::Primitive) return ZeroPrimitive(type.primitive);
  return std::monostate{};
}

// Null is settled first, by the type alone. An object fits when its schema is the very same
// instance, compared by address, so an equally named schema built separately does not match.
bool ValueFits(const NrbfValue& value, const MemberType& type) {
  if (std::holds_alternative<std::monostate>(value)) return type.AcceptsNull();
  switch (type.kind) {
    case MemberKind::Primitive: return value.index() == ZeroPrimitive(type.primitive).index();
    case MemberKind::String: return std::holds_alternative<std::string>(value);
    case MemberKind::Class: {
      const auto* object = std::get_if<NrbfObjectPtr>(&value);
      return object && *object && &(*object)->Schema() == type.classSchema;
    }
    // Reached by the array kinds, where the array's declared element type is compared and its
    // items are not visited.
    default: {
      const auto* array = std::get_if<NrbfArrayPtr>(&value);
      return array && *array && (*array)->Element() == type.Element();
    }
  }
}

}  // namespace store
