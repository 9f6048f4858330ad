// The store's failure type.
#include "savefile/StoreError.h"

namespace store {

StoreError::StoreError(StoreErrorKind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

}  // namespace store
