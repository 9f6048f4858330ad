// Shared draws behind a lock: game code draws on the main thread, but a worker may draw too.
#include "engine/math/Random.h"

#include <mutex>
#include <optional>
#include <random>

namespace engine {
namespace {

// Serves draws from one shared generator under a mutex and hands out separate generators.
// InitState replaces just the shared one and SetGeneratorSeed just the source of seeds for
// NewGenerator, so reseeding either leaves the other's sequence alone.
uint32_t DeviceSeed() {
  std::random_device device;
  return device();
}

struct State {
  std::mutex mutex;
  RandomGenerator shared{DeviceSeed()};
  std::optional<RandomGenerator> generatorSeeds;  // set by SetGeneratorSeed
};

State& GetState() {
  // Built on the first call, which the language makes thread-safe, so the mutex exists before
  // anyone locks it.
  static State state;
  return state;
}

}  // namespace

void Random::InitState(int seed) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.shared = RandomGenerator(static_cast<uint32_t>(seed));
}

int Random::Range(int min, int max) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.shared.Range(min, max);
}

float Random::Range(float min, float max) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.shared.Range(min, max);
}

float Random::value() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.shared.value();
}

RandomGenerator Random::NewGenerator() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Takes one draw per call, so a generator's seed depends on how many were made before it.
  if (s.generatorSeeds) return RandomGenerator(s.generatorSeeds->NextBits());
  return RandomGenerator(DeviceSeed());
}

void Random::SetGeneratorSeed(uint32_t seed) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // A repeated call replaces the old source and restarts the sequence.
  s.generatorSeeds.emplace(seed);
}

}  // namespace engine
