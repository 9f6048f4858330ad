// Makes the engine's audio sources heard: what they were told to do (the audio log) is played
// on the mixer with the clips' files, and their volume and mute are followed every frame. The
// sources' own play-heads stay the truth for the game; a file simply plays to its end.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/Handle.h"
#include "sdl/MixerAudio.h"

namespace sdl {

class AudioMirror {
 public:
  explicit AudioMirror(MixerAudio& mixer) : mixer_(mixer) {}

  // Call once a frame with the sources the scene holds.
  void Sync(const std::vector<const engine::AudioSource*>& sources);

  // Voices sounding now, for tests.
  std::size_t voiceCount() const { return voices_.size(); }

 private:
  enum class Sound { Clip, OneShot };
  struct Voice {
    engine::Handle<const engine::AudioSource> source;
    Sound part = Sound::Clip;
    std::string clip;
    int voice = -1;
  };

  void StopVoices(const engine::AudioSource* source, Sound part);

  MixerAudio& mixer_;
  std::size_t seen_ = 0;  // audio log events handled
  std::vector<Voice> voices_;
  std::map<std::string, engine::AudioClipRef> clips_;  // every clip seen on a source, by name
};

}  // namespace sdl
