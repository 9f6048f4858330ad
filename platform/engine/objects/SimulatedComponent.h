// Base of the components the engine itself steps once a frame, after Update and before
// LateUpdate (FrameStage::Simulation): animators, agents, audio play-heads, particles, trails.
// Only enabled components on active objects are stepped, in the order they were made.
#pragma once

#include "engine/objects/Component.h"

namespace engine {

class SimulatedComponent : public Component {
 public:
  ~SimulatedComponent() override;

 protected:
  SimulatedComponent();
  // One frame of the engine's own work; read Time for the frame time this kind runs on.
  virtual void Simulate() = 0;

 private:
  static void SimulateAll();
};

}  // namespace engine
