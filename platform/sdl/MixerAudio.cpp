// SDL_mixer device, decoded clips and the channels they play on.
#include "sdl/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/system/Debug.h"

namespace sdl {
namespace {

// Plays sound files on SDL_mixer channels, where a voice id is simply a channel number. Open
// starts from a Silent object and sets output_ to Device only once the device is open, and the
// playback methods test output_ before they reach the mixer. Play and DecodedSeconds share the
// clips in chunks_ through Load, which relies on its callers for that test.
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;

// Non-finite input is caught first because clamp lets NaN through; even infinity gives 0, not full
// volume. 0.5 becomes 64 of 128.
int MixVolume(float volume) {
  if (!std::isfinite(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Silent() { return std::make_unique<MixerAudio>(Key{}); }

std::unique_ptr<MixerAudio> MixerAudio::Open() {
  auto audio = Silent();
  audio->libraries_ = SdlLibraries::Use();
  if (!audio->libraries_) return audio;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Debug::Log(std::string("Front end: no audio device, sound is silent (") + SDL_GetError() + ")");
    return audio;
  }
  // Recorded before the device opens, so the destructor shuts the subsystem down even if
  // Mix_OpenAudio fails.
  audio->audioStarted_ = true;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    engine::Debug::Log(std::string("Front end: no audio device, sound is silent (") + Mix_GetError() + ")");
    return audio;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  audio->output_ = AudioOutput::Device;
  return audio;
}

MixerAudio::~MixerAudio() {
  if (output_ == AudioOutput::Device) {
    Mix_HaltChannel(-1);
    // Members are destroyed only after this body, so without the clear the chunks would outlive
    // the mixer.
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Load(const std::filesystem::path& file) {
  const std::string key = file.string();
  // A null entry counts as found, so a file that failed is neither decoded nor logged again.
  if (const auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
  ChunkPtr chunk(Mix_LoadWAV(key.c_str()));
  if (!chunk) engine::Debug::LogError("Front end: " + key + " does not decode as sound: " + Mix_GetError());
  return chunks_.emplace(key, std::move(chunk)).first->second.get();
}

int MixerAudio::Play(const engine::AudioClipRef& clip, float volume, Looping looping) {
  if (output_ != AudioOutput::Device || !clip.file) return -1;
  Mix_Chunk* chunk = Load(*clip.file);
  if (chunk == nullptr) return -1;
  const int channel = Mix_PlayChannel(-1, chunk, looping == Looping::Loop ? -1 : 0);
  // The channel is known only now, and it would otherwise keep the volume of its previous sound.
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
  return channel;
}

void MixerAudio::Stop(int voice) {
  // SDL_mixer takes -1 as every channel, so without the range check stopping a failed Play would
  // silence everything.
  if (output_ == AudioOutput::Device && voice >= 0 && voice < kChannels) Mix_HaltChannel(voice);
}

void MixerAudio::SetVolume(int voice, float volume) {
  if (output_ == AudioOutput::Device && voice >= 0 && voice < kChannels) Mix_Volume(voice, MixVolume(volume));
}

void MixerAudio::Pause(int voice) {
  if (output_ == AudioOutput::Device && voice >= 0 && voice < kChannels) Mix_Pause(voice);
}

void MixerAudio::Resume(int voice) {
  if (output_ == AudioOutput::Device && voice >= 0 && voice < kChannels) Mix_Resume(voice);
}

bool MixerAudio::IsPlaying(int voice) const {
  return output_ == AudioOutput::Device && voice >= 0 && voice < kChannels && Mix_Playing(voice) != 0;
}

std::optional<double> MixerAudio::DecodedSeconds(const std::filesystem::path& file) {
  if (output_ != AudioOutput::Device) return std::nullopt;
  const Mix_Chunk* chunk = Load(file);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (chunk == nullptr || Mix_QuerySpec(&frequency, &format, &channels) == 0) return std::nullopt;
  // 16-bit stereo has 4 bytes a frame, so 176400 bytes at 44100 Hz last one second.
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  if (frequency <= 0 || frameBytes <= 0) return std::nullopt;
  return static_cast<double>(chunk->alen) / frameBytes / frequency;
}

void MixerAudio::StopAll() {
  if (output_ == AudioOutput::Device) Mix_HaltChannel(-1);
}

}  // namespace sdl
