// One analytics event as the game sends it: a design event by name (with attributes or a
// value), an error event with its severity, or a resource event (name = the currency, value =
// the amount, attributes "flow", "itemType" and "itemId").
#pragma once

#include <map>
#include <optional>
#include <string>

namespace analytics {

enum class EventKind { Design, Error, Resource };

// Whether a resource event brings the resource in or spends it.
enum class ResourceFlow { Source = 1, Sink = 2 };

// As the analytics service numbers them.
enum class Severity { Debug = 1, Info, Warning, Error, Critical };

struct Event {
  EventKind kind = EventKind::Design;
  std::string name;
  std::map<std::string, std::string> attributes;
  std::optional<float> value;
  Severity severity = Severity::Info;  // error events only

  bool operator==(const Event&) const = default;
};

// "design", "error", "resource"; "debug" ... "critical"; "Source", "Sink".
const char* EventKindName(EventKind kind);
const char* ResourceFlowName(ResourceFlow flow);
const char* SeverityName(Severity severity);

}  // namespace analytics
