// The legacy version service's rule: its answer "newest#forced#unused#mustUpdateUpTo" weighed
// against this build and the newest version already offered.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class LegacyVersionRule {
 public:
  enum class Action { Continue, ForceUpdate, OfferUpdate };

  struct Outcome {
    Action action = Action::Continue;
    // The answer held something to weigh (not empty, not "NoData").
    bool connected = false;
    // Values to store as the saved version, each saved, in this order.
    std::vector<int32_t> savedVersions;

    bool operator==(const Outcome&) const = default;
  };

  // The app version with every "." removed, read as a decimal number; nothing when it is not one.
  static std::optional<int32_t> NativeVersion(std::string_view appVersion);

  // A part that is missing or not a number, or an app version that is not one, continues with
  // nothing stored.
  static Outcome Decide(std::optional<int32_t> native, std::string_view answer, int32_t storedVersion);
};

}  // namespace game
