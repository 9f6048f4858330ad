// Writes an object graph as a binary object stream, record for record as the .NET serialiser does.
#pragma once

#include <cstdint>
#include <vector>

#include "savefile/NrbfObject.h"

namespace store {

// The stream holds: the header; each library before the first record that needs it; the root's
// class record with member names and types; then, in the order they were first met, the objects
// it refers to. A class's second object reuses the first one's layout by id, value classes are
// written in place, a string met again is a reference, and runs of null items are one record.
// Objects reached twice through the same pointer are written once and referred to.
class NrbfWriter {
 public:
  // Throws StoreError (Format) when a value does not fit its member's declared type.
  std::vector<uint8_t> Write(const NrbfObject& root) const;
};

}  // namespace store
