// The engine's shared random draws, and a factory of fresh generators for code that wants its own.
#pragma once

#include <cstdint>

#include "engine/math/RandomGenerator.h"

namespace engine {

class Random {
 public:
  // Reseeds the shared draws (the app's --seed).
  static void InitState(int seed);
  // Uniform in [min, max); min when max <= min.
  static int Range(int min, int max);
  // Uniform in [min, max], both ends reachable.
  static float Range(float min, float max);
  // Uniform in [0, 1].
  static float value();

  // A new generator per call. Unseeded, each gets an unpredictable seed; after
  // SetGeneratorSeed the seeds of the following generators are a repeatable sequence.
  static RandomGenerator NewGenerator();
  static void SetGeneratorSeed(uint32_t seed);
};

}  // namespace engine
