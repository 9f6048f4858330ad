// Arrays of one item type.
#include "savefile/NrbfArray.h"

#include <stdexcept>

namespace store {

NrbfArray::NrbfArray(MemberType element, std::vector<NrbfValue> items)
    : element_(element), items_(std::move(items)) {
  if (element_.IsArray()) throw std::logic_error("arrays of arrays are not supported");
}

}  // namespace store
