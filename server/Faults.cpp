// The fault document: every member optional, unknown members refused so a typo is not silently ignored.
#include "Faults.h"

#include <stdexcept>

namespace gmserver {
namespace {

using nlohmann::json;

std::string ErrorText(int code) {
  switch (code) {
    case 1: return "Invalid request format or parameters";
    case 2: return "Server error (storage/wallet operation failed)";
    case 3: return "User ID not found (authentication issue)";
    case 4: return "No data or incomplete data";
    default: return "Injected error";
  }
}

}  // namespace

// Starts from the struct's defaults and overwrites a field when its member is seen, so
// {"health_status": 503} changes that one value and leaves authErrorCode at 7. The first bad
// member throws and the half-filled settings go with it, so the caller gets a whole result or an
// exception.
FaultSettings FaultSettings::FromJson(const json& doc) {
  if (!doc.is_object()) throw std::invalid_argument("the fault document must be a JSON object");
  FaultSettings f;
  try {
    for (const auto& [key, value] : doc.items()) {
      if (key == "delay_ms") {
        for (const auto& [route, ms] : value.items()) {
          const int v = ms.get<int>();
          if (v < 0 || v > 120000) throw std::invalid_argument("delay_ms." + route + " out of range");
          f.delayMs[route] = v;
        }
      } else if (key == "health_status") {
        f.healthStatus = value.get<int>();
        if (f.healthStatus < 100 || f.healthStatus > 599) throw std::invalid_argument("health_status");
      } else if (key == "refuse_connect") {
        f.refuseConnect = value.get<bool>();
      } else if (key == "close_socket_on_connect") {
        f.closeSocketOnConnect = value.get<bool>();
      } else if (key == "auth_error") {
        // A null means no injected sign-in error, the same as leaving the member out. ToJson
        // writes null for that state, so its output can be read back here.
        if (!value.is_null()) f.authError = value.get<std::string>();
      } else if (key == "auth_error_code") {
        f.authErrorCode = value.get<int>();
        if (f.authErrorCode < 1 || f.authErrorCode > 16) throw std::invalid_argument("auth_error_code");
      } else if (key == "rpc_payloads") {
        for (const auto& [id, text] : value.items()) f.rpcPayloads[id] = text.get<std::string>();
      } else if (key == "rpc_error_codes") {
        for (const auto& [id, code] : value.items()) f.rpcErrorCodes[id] = code.get<int>();
      } else if (key == "pending_purchases") {
        f.pendingPurchases = value.get<std::vector<std::string>>();
      } else if (key == "route_errors") {
        for (const auto& [route, code] : value.items()) {
          const int c = code.get<int>();
          // Zero is refused because Faults::ErrorFor returns 0 for a route with no error, and a
          // stored 0 could not be told from that.
          if (c < 1 || c > 16) throw std::invalid_argument("route_errors." + route + " out of range");
          f.routeErrors[route] = c;
        }
      } else {
        throw std::invalid_argument("unknown member '" + key + "'");
      }
    }
  } catch (const json::exception& e) {
    // A member of the wrong type, such as text for health_status, makes get throw a json
    // exception, which becomes the one exception type callers have to expect. The range errors
    // thrown above are invalid_argument already and pass by this handler.
    throw std::invalid_argument(std::string("bad fault document: ") + e.what());
  }
  return f;
}

json FaultSettings::ToJson() const {
  json j;
  j["delay_ms"] = delayMs;
  j["health_status"] = healthStatus;
  j["refuse_connect"] = refuseConnect;
  j["close_socket_on_connect"] = closeSocketOnConnect;
  j["auth_error"] = authError ? json(*authError) : json(nullptr);
  j["auth_error_code"] = authErrorCode;
  j["rpc_payloads"] = rpcPayloads;
  j["rpc_error_codes"] = rpcErrorCodes;
  j["pending_purchases"] = pendingPurchases;
  j["route_errors"] = routeErrors;
  return j;
}

// Hands out a copy made under the lock, so a caller can go on reading it while Set replaces the
// original.
FaultSettings Faults::Get() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

// Replaces the whole set: a delay or error missing from the new settings is gone, not merged with
// the old ones.
void Faults::Set(FaultSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
}

// An exact entry wins, even a delay of 0; "rpc" is the fallback for names that begin with "rpc:".
// With {"rpc": 200, "rpc:a": 0}, "rpc:a" gives 0, "rpc:b" gives 200 and "storage" gives 0.
int Faults::DelayFor(const std::string& route) const {
  std::lock_guard lock(mutex_);
  const auto it = settings_.delayMs.find(route);
  if (it != settings_.delayMs.end()) return it->second;
  if (route.rfind("rpc:", 0) == 0) {
    const auto all = settings_.delayMs.find("rpc");
    if (all != settings_.delayMs.end()) return all->second;
  }
  return 0;
}

int Faults::ErrorFor(const std::string& route) const {
  std::lock_guard lock(mutex_);
  const auto it = settings_.routeErrors.find(route);
  return it == settings_.routeErrors.end() ? 0 : it->second;
}

// A payload text wins over an error code set for the same id and is returned word for word, JSON
// or not. An empty optional means neither was set.
std::optional<std::string> Faults::RpcOverride(const std::string& id) const {
  std::lock_guard lock(mutex_);
  if (const auto it = settings_.rpcPayloads.find(id); it != settings_.rpcPayloads.end()) {
    return it->second;
  }
  if (const auto it = settings_.rpcErrorCodes.find(id); it != settings_.rpcErrorCodes.end()) {
    json answer = {{"success", false}};
    std::string message = ErrorText(it->second);
    // Code 10 carries the ids twice, joined in the message and as an array: for a and b the
    // message is "pending_purchases:a,b". With no ids the message ends at the colon and the array
    // is empty.
    if (it->second == 10) {
      message = "pending_purchases:";
      for (size_t i = 0; i < settings_.pendingPurchases.size(); ++i) {
        if (i) message += ",";
        message += settings_.pendingPurchases[i];
      }
      answer["pending_purchases"] = settings_.pendingPurchases;
    }
    answer["error"] = {{"code", it->second}, {"message", message}};
    return answer.dump();
  }
  return std::nullopt;
}

}  // namespace gmserver
