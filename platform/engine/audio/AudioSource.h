// An audio source with a headless play-head on the unscaled clock (times its pitch): the clip
// plays to its length and stops, or wraps when looping; one-shots overlap the clip and each
// other. Disabling the source stops it. Every call that makes or ends a sound goes to AudioLog.
#pragma once

#include <optional>
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/SimulatedComponent.h"

namespace engine {

class AudioSource : public SimulatedComponent {
 public:
  struct OneShot {
    AudioClipRef clip;
    float volumeScale = 1.0f;
    float elapsed = 0.0f;
  };

  const std::optional<AudioClipRef>& clip() const { return clip_; }
  // A new clip stops the one playing.
  void SetClip(std::optional<AudioClipRef> clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  // Plays the clip whenever the source becomes enabled and active.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // From the start; without a clip nothing plays (logged).
  void Play();
  // One more sound of the clip on top of whatever plays.
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
  // Stops the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();

  // The clip or a one-shot is sounding (a paused clip is not).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const { return time_; }
  void SetTime(float seconds);
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Simulate() override;

 private:
  void Log(AudioAction action, const std::optional<AudioClipRef>& clip, float scale = 1.0f) const;

  std::optional<AudioClipRef> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;  // the clip, paused or not
  bool paused_ = false;
  float time_ = 0.0f;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
