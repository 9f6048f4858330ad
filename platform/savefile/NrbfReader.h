// Reads a binary object stream into an object graph, accepting only the classes of a schema set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "savefile/NrbfObject.h"
#include "savefile/SchemaSet.h"

namespace store {

struct NrbfLimits {
  std::size_t maxBytes = 8u << 20;        // length of the stream
  int maxDepth = 32;                      // records nested in place, and objects nested in the graph
  std::size_t maxItems = 256u << 10;      // records, object members and array items in the stream
  std::size_t maxValues = 256u << 10;     // values of the graph, a shared object counted per use
  std::size_t maxStringBytes = 16u << 20; // string bytes of the graph, a shared string per use
};

// The stream is untrusted. Every length, count and id is checked against the bytes that remain
// and the limits; every class must be in the set, with member names a subset of its declared
// ones (all of them unless the class reads missing members as zero) and member types equal to
// the declared ones; every reference must name an object of the expected class. Within that,
// every encoding the .NET serialiser may produce is read: class records with or without member
// types or reusing an earlier layout by id, objects and strings in place or by reference,
// libraries declared anywhere before their use, and runs of nulls. Shared objects are copied
// into each place that refers to them; cycles are refused.
class NrbfReader {
 public:
  explicit NrbfReader(SchemaSet schemas, NrbfLimits limits = {});

  // The root object, a tree of fresh objects, given only when the whole stream checks out.
  // Throws StoreError (Format) naming the first fault and, where it lies in the stream, its
  // byte offset.
  NrbfObjectPtr Read(std::span<const uint8_t> bytes) const;

  const SchemaSet& Schemas() const { return schemas_; }
  const NrbfLimits& Limits() const { return limits_; }

 private:
  SchemaSet schemas_;
  NrbfLimits limits_;
};

}  // namespace store
