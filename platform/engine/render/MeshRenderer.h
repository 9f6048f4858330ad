// A renderer of a mesh (effects, 3D props): its state is the Renderer's.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {};

}  // namespace engine
