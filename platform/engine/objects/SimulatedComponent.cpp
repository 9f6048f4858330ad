// The frame stage that steps the simulated components (the world keeps their list).
#include "engine/objects/SimulatedComponent.h"

#include "engine/objects/EngineHooks.h"
#include "engine/objects/World.h"

namespace engine {

SimulatedComponent::SimulatedComponent() {
  static const bool hooked = [] {
    EngineHooks::Add(FrameStage::Simulation, &SimulatedComponent::SimulateAll);
    return true;
  }();
  (void)hooked;
  simulated_ = true;
}

SimulatedComponent::~SimulatedComponent() = default;

void SimulatedComponent::SimulateAll() {
  // Components made during this pass wait for the next frame; destroyed ones are skipped.
  World::Get().RunSimulation([](Component& c) { static_cast<SimulatedComponent&>(c).Simulate(); });
}

}  // namespace engine
