// Whether an animation or clip plays once or repeats.
#pragma once

namespace engine {

enum class AnimationWrap { Once, Loop };

}  // namespace engine
