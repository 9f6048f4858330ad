// Objects of declared classes.
#include "savefile/NrbfObject.h"

#include <stdexcept>
#include <string>

namespace store {

NrbfObject::NrbfObject(const ClassSchema& schema, std::vector<NrbfValue> members)
    : schema_(&schema), members_(std::move(members)) {
  // Tests members_, because the parameter has already been moved from.
  if (members_.size() != schema.Members().size())
    throw std::logic_error("object of " + schema.Name() + " built with the wrong member count");
}

const NrbfValue& NrbfObject::Member(std::string_view name) const {
  const auto index = schema_->FindMember(name);
  if (!index) throw std::out_of_range(schema_->Name() + " has no member " + std::string(name));
  // The schema's index fits members_ because the constructor insisted on equal sizes.
  return members_[*index];
}

}  // namespace store
