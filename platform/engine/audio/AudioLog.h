// The record of what the audio sources were told to do, for tests to assert on what a player
// heard: every play, one-shot, stop, pause, resume and clip end, with its time and volume.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioAction { Play, PlayOneShot, Stop, Pause, UnPause, End };

struct AudioEvent {
  AudioAction action = AudioAction::Play;
  std::string source;  // the source's object name
  std::string clip;    // empty when the source had none
  float volume = 1.0f;  // what the listener gets: 0 while muted; the one-shot's scale applied
  float pitch = 1.0f;
  bool loop = false;
  double time = 0.0;  // unscaled engine time
  int64_t frame = 0;
};

class AudioLog {
 public:
  static const std::vector<AudioEvent>& Events();
  // Plays and one-shots of the clip.
  static std::size_t CountPlays(std::string_view clip);
  static void Record(AudioEvent event);
  static void Clear();
};

}  // namespace engine
