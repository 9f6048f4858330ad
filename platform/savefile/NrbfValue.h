// One member or item of a serialised object graph: null, a primitive, a string, an object or an array.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "savefile/ClassSchema.h"

namespace store {

class NrbfObject;
class NrbfArray;

// A date and time as the stream holds it: 62 bits of 100 ns ticks since year 1, 2 bits of kind.
struct NrbfDateTime {
  static constexpr uint64_t kTickMask = 0x3FFFFFFFFFFFFFFFull;
  static constexpr uint64_t kMaxTicks = 3155378975999999999ull;  // the last tick of year 9999
  uint64_t raw = 0;

  uint64_t Ticks() const { return raw & kTickMask; }
  unsigned Kind() const { return static_cast<unsigned>(raw >> 62); }
  bool operator==(const NrbfDateTime&) const = default;
};

struct NrbfTimeSpan {
  int64_t ticks = 0;
  bool operator==(const NrbfTimeSpan&) const = default;
};

// A decimal number kept as the invariant text the stream carries ("-12.5").
struct NrbfDecimal {
  std::string text = "0";
  bool operator==(const NrbfDecimal&) const = default;
};

using NrbfObjectPtr = std::shared_ptr<const NrbfObject>;
using NrbfArrayPtr = std::shared_ptr<const NrbfArray>;

using NrbfValue =
    std::variant<std::monostate, bool, uint8_t, char16_t, NrbfDecimal, double, int16_t, int32_t,
                 int64_t, int8_t, float, NrbfTimeSpan, NrbfDateTime, uint16_t, uint32_t, uint64_t,
                 std::string, NrbfObjectPtr, NrbfArrayPtr>;

// The value a member of this type has when the stream does not give it: zero, false or null.
NrbfValue ZeroValue(const MemberType& type);

// Whether the value may stand in a member of this type (one level deep: an object's class and an
// array's item type are compared, not their contents).
bool ValueFits(const NrbfValue& value, const MemberType& type);

}  // namespace store
