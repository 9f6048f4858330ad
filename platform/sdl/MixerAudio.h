// Sound out of the speakers through SDL_mixer. Without an audio device (CI, containers) it
// stays silent: every call still succeeds and nothing is heard.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClipRef.h"
#include "sdl/SdlHandles.h"
#include "sdl/SdlLibraries.h"

namespace sdl {

enum class AudioOutput { Device, Silent };
enum class Looping { Once, Loop };

class MixerAudio {
 public:
  // Opens the default device; when there is none the result is silent (one log line).
  static std::unique_ptr<MixerAudio> Open();
  // Never opens a device.
  static std::unique_ptr<MixerAudio> Silent();
  ~MixerAudio();
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  AudioOutput output() const { return output_; }

  // A voice id (>= 0) while the clip's file plays; -1 when nothing is heard: silent output, a
  // clip without a file, a file that does not decode (logged once), or no free channel.
  int Play(const engine::AudioClipRef& clip, float volume, Looping looping);
  void Stop(int voice);
  void SetVolume(int voice, float volume);
  void Pause(int voice);
  void Resume(int voice);
  // A paused voice still counts as playing.
  bool IsPlaying(int voice) const;
  void StopAll();
  // How long a sound file plays once decoded for the device; nullopt when silent or when the
  // file does not decode (logged once).
  std::optional<double> DecodedSeconds(const std::filesystem::path& file);

  static constexpr int kChannels = 32;

 private:
  struct Key {};

 public:
  explicit MixerAudio(Key) {}

 private:
  Mix_Chunk* Load(const std::filesystem::path& file);

  std::shared_ptr<SdlLibraries> libraries_;
  AudioOutput output_ = AudioOutput::Silent;
  bool audioStarted_ = false;
  std::map<std::string, ChunkPtr> chunks_;  // null for files that did not decode
};

}  // namespace sdl
