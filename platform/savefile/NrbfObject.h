// An object of a declared class with one value per member, in declaration order.
#pragma once

#include <string_view>
#include <vector>

#include "savefile/ClassSchema.h"
#include "savefile/NrbfValue.h"

namespace store {

class NrbfObject {
 public:
  // `members` holds one value per member of the schema, which must outlive the object.
  NrbfObject(const ClassSchema& schema, std::vector<NrbfValue> members);

  const ClassSchema& Schema() const { return *schema_; }
  const std::vector<NrbfValue>& Members() const { return members_; }
  // The value of the named member; std::out_of_range when the class has no such member.
  const NrbfValue& Member(std::string_view name) const;

 private:
  const ClassSchema* schema_;
  std::vector<NrbfValue> members_;
};

}  // namespace store
