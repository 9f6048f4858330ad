// The renderer of a particle system's particles: its state is the Renderer's.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {};

}  // namespace engine
