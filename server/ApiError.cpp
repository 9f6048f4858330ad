// The gateway's mapping of gRPC codes to HTTP statuses.
#include "ApiError.h"

namespace gmserver {

int HttpStatusOf(GrpcCode code) {
  switch (code) {
    case GrpcCode::Ok: return 200;
    case GrpcCode::Cancelled: return 499;
    case GrpcCode::Unknown: return 500;
    case GrpcCode::InvalidArgument: return 400;
    case GrpcCode::DeadlineExceeded: return 504;
    case GrpcCode::NotFound: return 404;
    case GrpcCode::AlreadyExists: return 409;
    case GrpcCode::PermissionDenied: return 403;
    case GrpcCode::ResourceExhausted: return 429;
    case GrpcCode::FailedPrecondition: return 400;
    case GrpcCode::Aborted: return 409;
    case GrpcCode::OutOfRange: return 400;
    case GrpcCode::Unimplemented: return 501;
    case GrpcCode::Internal: return 500;
    case GrpcCode::Unavailable: return 503;
    case GrpcCode::DataLoss: return 500;
    case GrpcCode::Unauthenticated: return 401;
  }
  return 500;
}

}  // namespace gmserver
