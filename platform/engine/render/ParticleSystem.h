// A particle system as state: playing, paused or stopped, its play time, and how many
// particles it has emitted and has alive, on the scaled clock times its simulation speed.
// Systems below it follow Play, Pause, Stop and Clear unless told otherwise.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/objects/SimulatedComponent.h"

namespace engine {

// Whether a call reaches the particle systems below this one too.
enum class ParticleChildren { Include, Exclude };
// What Stop does with the particles alive.
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public SimulatedComponent {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    Color startColor = Color::white();
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;  // plays whenever the system becomes enabled and active
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles a second
  };

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }

  // From the start when stopped; resumes when paused.
  void Play(ParticleChildren children = ParticleChildren::Include);
  void Pause(ParticleChildren children = ParticleChildren::Include);
  void Stop(ParticleChildren children = ParticleChildren::Include,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes the particles alive.
  void Clear(ParticleChildren children = ParticleChildren::Include);
  // Emits at once, whatever the state.
  void Emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  // Playing and still within its duration (or looping).
  bool isEmitting() const;
  // Whether particles are alive or more are to come.
  bool IsAlive() const { return isEmitting() || particleCount() > 0; }
  // Seconds since Play (stops advancing while paused).
  float time() const { return time_; }
  int particleCount() const;
  // Every particle emitted since the component was made (for tests of effects).
  int totalEmitted() const { return totalEmitted_; }
  int playCount() const { return playCount_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Simulate() override;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Batch {
    float age = 0.0f;
    int count = 0;
  };
  template <class F>
  void ForEach(ParticleChildren children, F&& f);

  MainModule main_;
  EmissionModule emission_;
  State state_ = State::Stopped;
  float time_ = 0.0f;
  float pending_ = 0.0f;  // fraction of a particle carried to the next frame
  bool emitting_ = false;
  std::vector<Batch> alive_;
  int totalEmitted_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
