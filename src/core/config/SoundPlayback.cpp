// The playback of a script step's sound part.
#include "core/config/SoundPlayback.h"

#include "engine/math/Random.h"

namespace game {

SoundPlayback SoundPlayback::FromScript(bool loop, bool stop, float minTime, float maxTime) {
  SoundPlayback row;
  row.Loop = loop ? 1 : 0;
  row.Stop = stop ? 1 : 0;
  row.LoopDelayTime = engine::Random::Range(minTime, maxTime);
  row.Fade = 0;
  return row;
}

}  // namespace game
