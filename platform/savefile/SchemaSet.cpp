// Closure of class schemas over their member types.
#include "savefile/SchemaSet.h"

#include <stdexcept>

#include "savefile/NrbfTypeName.h"

namespace store {

// Builds a name-to-schema map from the given classes by following member types with an explicit
// stack, then looks up stream names with the same library-free key that Add stored.
SchemaSet::SchemaSet(std::initializer_list<const ClassSchema*> classes) {
  for (const ClassSchema* c : classes) Add(c);
}

SchemaSet::SchemaSet(const std::vector<const ClassSchema*>& classes) {
  for (const ClassSchema* c : classes) Add(c);
}

void SchemaSet::Add(const ClassSchema* schema) {
  std::vector<const ClassSchema*> pending{schema};
  while (!pending.empty()) {
    const ClassSchema* c = pending.back();
    pending.pop_back();
    const std::string key = NrbfTypeName::WithoutLibraries(c->Name());
    const auto [it, added] = byName_.emplace(key, c);
    if (!added) {
      // Meeting the same schema again is normal and ends the walk there, so classes that refer to
      // each other do not loop; only a different schema under the same key throws.
      if (it->second != c) throw std::logic_error("two schemas named " + key);
      continue;
    }
    classes_.push_back(c);
    for (const MemberSchema& m : c->Members())
      if (m.type.classSchema) pending.push_back(m.type.classSchema);
  }
}

const ClassSchema* SchemaSet::Find(std::string_view streamName) const {
  const auto it = byName_.find(NrbfTypeName::WithoutLibraries(streamName));
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace store
