// The registry of simulated components and the frame stage that steps them.
#include "engine/SimulatedComponent.h"

#include "engine/EngineHooks.h"
#include "engine/LiveSet.h"
#include "engine/World.h"

namespace engine {
namespace {

LiveSet<SimulatedComponent>& All() {
  static LiveSet<SimulatedComponent> all;
  return all;
}

}  // namespace

SimulatedComponent::SimulatedComponent() {
  static const bool hooked = [] {
    EngineHooks::Add(FrameStage::Simulation, &SimulatedComponent::SimulateAll);
    EngineHooks::AddReset(&SimulatedComponent::ResetAll);
    return true;
  }();
  (void)hooked;
  All().Add(*this);
}

SimulatedComponent::~SimulatedComponent() = default;

void SimulatedComponent::SimulateAll() {
  // Components made during this pass wait for the next frame; destroyed ones are skipped.
  for (const Handle<SimulatedComponent>& h : All().Snapshot()) {
    SimulatedComponent* c = h.get();
    if (c != nullptr && c->isActiveAndEnabled()) World::Guard([c] { c->Simulate(); });
  }
}

void SimulatedComponent::ResetAll() { All().Clear(); }

}  // namespace engine
