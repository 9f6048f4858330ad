// A serialised object graph as JSON, for reading records by eye: objects by member name,
// arrays as lists, an enumeration as its number, a date as its ticks.
#pragma once

#include <nlohmann/json.hpp>

#include "savefile/NrbfValue.h"

namespace store {

class NrbfJson {
 public:
  static nlohmann::ordered_json ToJson(const NrbfValue& value);
};

}  // namespace store
