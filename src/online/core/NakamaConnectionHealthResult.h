// The answer of the connection health check.
#pragma once

#include <string>

namespace game {

struct NakamaConnectionHealthResult {
  bool IsHealthy = false;
  bool HasValidSession = false;
  bool HasConnectedSocket = false;
  bool HealthcheckOk = false;
  // "session_invalid", "socket_disconnected", "healthy" or "healthcheck_failed".
  std::string Reason;

  std::string ToString() const {
    auto flag = [](bool b) { return b ? std::string("True") : std::string("False"); };
    return "[IsHealthy=" + flag(IsHealthy) + " ValidSession=" + flag(HasValidSession) +
           " ConnectedSocket=" + flag(HasConnectedSocket) + " HttpOk=" + flag(HealthcheckOk) + " Reason=" + Reason + "]";
  }
};

}  // namespace game
