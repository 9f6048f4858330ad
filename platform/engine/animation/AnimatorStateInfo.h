// The state an animator layer is in: its name, how far through it is (1 = one play-through of
// its clip; beyond 1 a clip playing once holds its end) and how long one play-through takes.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
  std::string name;  // empty when the animator runs nothing
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds, at the state's speed
  float speed = 1.0f;
  bool loop = false;

  // The state's name alone or with the layer's, "Base Layer.Idle".
  bool IsName(std::string_view state) const {
    if (name.empty()) return false;
    constexpr std::string_view kLayer = "Base Layer.";
    if (state.starts_with(kLayer)) state.remove_prefix(kLayer.size());
    return state == name;
  }
};

}  // namespace engine
