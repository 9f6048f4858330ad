// The one failure the store raises: a file, cipher or object-stream problem, with its reason.
#pragma once

#include <stdexcept>
#include <string>

namespace store {

enum class StoreErrorKind {
  Io,       // the file could not be read or written
  Decrypt,  // no cipher, or the bytes do not decrypt (wrong password, damaged or cut file)
  Format,   // the bytes are not an object stream of the expected classes, or exceed a limit
};

class StoreError : public std::runtime_error {
 public:
  StoreError(StoreErrorKind kind, const std::string& message);

  StoreErrorKind Kind() const { return kind_; }

 private:
  StoreErrorKind kind_;
};

}  // namespace store
