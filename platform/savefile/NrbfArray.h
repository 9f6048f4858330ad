// A one-dimensional, zero-based array of one item type.
#pragma once

#include <vector>

#include "savefile/ClassSchema.h"
#include "savefile/NrbfValue.h"

namespace store {

class NrbfArray {
 public:
  // `element` is a primitive, string or class type, never an array type.
  NrbfArray(MemberType element, std::vector<NrbfValue> items);

  const MemberType& Element() const { return element_; }
  const std::vector<NrbfValue>& Items() const { return items_; }

 private:
  MemberType element_;
  std::vector<NrbfValue> items_;
};

}  // namespace store
