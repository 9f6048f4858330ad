// An animation clip as the state machines and legacy animations see it: a name and a length.
#pragma once

#include <string>

#include "engine/animation/AnimationWrap.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
  AnimationWrap wrap = AnimationWrap::Once;

  bool operator==(const AnimationClip&) const = default;
};

}  // namespace engine
