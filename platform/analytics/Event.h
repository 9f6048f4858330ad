// One analytics event as the game sends it: a design event by name (with attributes or a
// value) or an error event with its severity.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace analytics {

enum class EventKind { Design, Error };

enum class Severity { Debug, Info, Warning, Error, Critical };

struct Event {
  EventKind kind = EventKind::Design;
  std::string name;
  std::map<std::string, std::string> attributes;
  std::optional<float> value;
  Severity severity = Severity::Info;  // error events only

  bool operator==(const Event&) const = default;
};

// "design", "error"; "debug" ... "critical".
const char* EventKindName(EventKind kind);
const char* SeverityName(Severity severity);

}  // namespace analytics
