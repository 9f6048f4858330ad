// An error answered the way the game server answers one: a gRPC status code and its message.
#pragma once

#include <stdexcept>
#include <string>

namespace gmserver {

enum class GrpcCode : int {
  Ok = 0,
  Cancelled = 1,
  Unknown = 2,
  InvalidArgument = 3,
  DeadlineExceeded = 4,
  NotFound = 5,
  AlreadyExists = 6,
  PermissionDenied = 7,
  ResourceExhausted = 8,
  FailedPrecondition = 9,
  Aborted = 10,
  OutOfRange = 11,
  Unimplemented = 12,
  Internal = 13,
  Unavailable = 14,
  DataLoss = 15,
  Unauthenticated = 16,
};

// The HTTP status the gateway answers for a code.
int HttpStatusOf(GrpcCode code);

class ApiError : public std::runtime_error {
 public:
  ApiError(GrpcCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  GrpcCode code() const { return code_; }

 private:
  GrpcCode code_;
};

}  // namespace gmserver
