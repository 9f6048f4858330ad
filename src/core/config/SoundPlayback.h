// How a story or idle step plays a sound: the columns the music and effect tables share.
#pragma once

#include <cstdint>

namespace game {

struct SoundPlayback {
  int32_t Loop = 0;          // 1 = repeat the clip
  float LoopDelayTime = 0;   // seconds of silence between repeats
  int32_t Stop = 0;          // 0 = start, 1 = stop
  int32_t Fade = 0;          // 1 = fade in when starting, out when stopping
  float FadeInTime = 0;
  float FadeOutTime = 0;

  // A script step's part (a story's or an idle routine's): its loop and stop flags, the pause
  // between repeats drawn between the two times (both included), never faded.
  static SoundPlayback FromScript(bool loop, bool stop, float minTime, float maxTime);
};

}  // namespace game
