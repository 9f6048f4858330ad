// Names of event kinds and severities, as the event log writes them.
#include "analytics/Event.h"

namespace analytics {

const char* EventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::Design: return "design";
    case EventKind::Error: return "error";
    case EventKind::Resource: return "resource";
  }
  return "design";
}

const char* ResourceFlowName(ResourceFlow flow) { return flow == ResourceFlow::Sink ? "Sink" : "Source"; }

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Debug: return "debug";
    case Severity::Info: return "info";
    case Severity::Warning: return "warning";
    case Severity::Error: return "error";
    case Severity::Critical: return "critical";
  }
  return "info";
}

}  // namespace analytics
