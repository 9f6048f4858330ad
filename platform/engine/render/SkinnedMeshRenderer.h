// A renderer of a skinned mesh (animated figures): its state is the Renderer's.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
