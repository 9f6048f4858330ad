// Particle system play states and emission counting on the clock.
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"

namespace engine {

// Tracks particles as batches that share one age and a count, not as single objects. Play, Pause,
// Stop and Clear change the state of this system, or of the systems found in its hierarchy,
// through one shared walk. Simulate then ages the batches, drops expired ones and, while playing,
// turns the elapsed time into new batches through Emit. Enabling and disabling act on this system
// alone.
template <class F>
void ParticleSystem::ForEach(ParticleChildren children, F&& f) {
  if (children == ParticleChildren::Exclude) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
    f(*ps);
  }
}

void ParticleSystem::Play(ParticleChildren children) {
  ForEach(children, [](ParticleSystem& ps) {
    // Resuming keeps the play time, the carried fraction and the play count; only a start from
    // Stopped resets the first two and counts a new play.
    if (ps.state_ == State::Paused) {
      ps.state_ = State::Playing;
      return;
    }
    if (ps.state_ == State::Playing) return;
    ps.state_ = State::Playing;
    ps.time_ = 0.0f;
    ps.pending_ = 0.0f;
    ps.emitting_ = true;
    ++ps.playCount_;
  });
}

void ParticleSystem::Pause(ParticleChildren children) {
  ForEach(children, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Stop(ParticleChildren children, ParticleStopBehavior behavior) {
  ForEach(children, [behavior](ParticleSystem& ps) {
    ps.state_ = State::Stopped;
    ps.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.alive_.clear();
  });
}

void ParticleSystem::Clear(ParticleChildren children) {
  ForEach(children, [](ParticleSystem& ps) { ps.alive_.clear(); });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  alive_.push_back({0.0f, count});
  totalEmitted_ += count;
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && emitting_; }

int ParticleSystem::particleCount() const {
  int n = 0;
  for (const Batch& b : alive_) n += b.count;
  return n;
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) Play(ParticleChildren::Exclude);
}

void ParticleSystem::OnDisable() { Stop(ParticleChildren::Exclude, ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Simulate() {
  // A pause freezes the ages too, while a stopped system goes on so that its remaining particles
  // can age out.
  if (state_ == State::Paused) return;
  const float dt = Time::deltaTime() * main_.simulationSpeed;
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  for (Batch& b : alive_) b.age += dt;
  // Expiry comes before emission, so a batch made in this frame starts at age 0 and first ages in
  // the next.
  std::erase_if(alive_, [this](const Batch& b) { return b.age >= main_.startLifetime; });
  if (state_ != State::Playing) return;
  const float before = time_;
  time_ += dt;
  if (emitting_ && emission_.enabled && emission_.rateOverTime > 0.0f) {
    // Only the part of the frame after the start delay and, without looping, within the
    // duration emits.
    const float from = std::fmax(before, main_.startDelay);
    // With a delay of 1 s and a duration of 5 s the window is 1 s to 6 s: a frame from 5.9 s to
    // 6.1 s emits for 0.1 s.
    const float end = main_.loop ? time_ : std::fmin(time_, main_.startDelay + main_.duration);
    if (end > from) {
      // At 10 particles a second, a 0.25 s frame adds 2.5: two are emitted and 0.5 is carried
      // over.
      pending_ += (end - from) * emission_.rateOverTime;
      // The slack keeps float sums such as ten frames of 0.1 s from losing a particle.
      const int whole = static_cast<int>(std::floor(pending_ + 1e-3f));
      pending_ -= static_cast<float>(whole);
      Emit(whole);
    }
  }
  if (!main_.loop && time_ >= main_.startDelay + main_.duration) {
    emitting_ = false;
    // A finished system stops by itself once its last particles are gone.
    if (alive_.empty()) state_ = State::Stopped;
  }
}

}  // namespace engine
