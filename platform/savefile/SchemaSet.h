// The closed list of classes a reader accepts: some classes and every class their members name.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "savefile/ClassSchema.h"

namespace store {

class SchemaSet {
 public:
  // The schemas must outlive the set. Two classes whose names differ only in the libraries of
  // their generic arguments cannot be told apart in a stream, so they are refused here.
  SchemaSet(std::initializer_list<const ClassSchema*> classes);
  explicit SchemaSet(const std::vector<const ClassSchema*>& classes);

  // The class of that name as a stream writes it, or null.
  const ClassSchema* Find(std::string_view streamName) const;
  const std::vector<const ClassSchema*>& Classes() const { return classes_; }

 private:
  void Add(const ClassSchema* schema);

  std::unordered_map<std::string, const ClassSchema*> byName_;
  std::vector<const ClassSchema*> classes_;
};

}  // namespace store
