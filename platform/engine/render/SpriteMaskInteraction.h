// How a sprite renderer is cut by sprite masks.
#pragma once

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

}  // namespace engine
