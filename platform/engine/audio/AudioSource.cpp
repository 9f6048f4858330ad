// The play-head, one-shots and the audio record.
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioLog.h"
#include "engine/system/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/loop/Time.h"

namespace engine {

// Moves a play-head without making sound and reports each change to AudioLog. The play, pause and
// stop calls set playing_ and paused_, and Simulate then advances the clip and the one-shots and
// ends those that reach their length. paused_ is true only while playing_ is, which lets UnPause
// test paused_ alone.
void AudioSource::Log(AudioAction action, const std::optional<AudioClipRef>& clip, float scale) const {
  AudioEvent e;
  e.action = action;
  e.source = name();
  e.clip = clip ? clip->name : std::string();
  e.volume = mute_ ? 0.0f : volume_ * scale;
  e.pitch = pitch_;
  e.loop = loop_;
  AudioLog::Record(std::move(e));
}

void AudioSource::SetClip(std::optional<AudioClipRef> clip) {
  if (playing_) {
    playing_ = false;
    paused_ = false;
    // Logged before clip_ is replaced, so the event names the old clip. One-shots keep sounding
    // through a clip change.
    Log(AudioAction::Stop, clip_);
  }
  clip_ = std::move(clip);
  time_ = 0.0f;
}

void AudioSource::SetVolume(float volume) { volume_ = Mathf::Clamp01(volume); }

void AudioSource::SetTime(float seconds) {
  const float length = clip_ ? clip_->length : 0.0f;
  time_ = Mathf::Clamp(seconds, 0.0f, length);
}

void AudioSource::Play() {
  if (!clip_) {
    Debug::LogWarning("AudioSource '" + name() + "': Play without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource '" + name() + "': can not play a disabled audio source");
    return;
  }
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  Log(AudioAction::Play, clip_);
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource '" + name() + "': can not play a disabled audio source");
    return;
  }
  oneShots_.push_back({clip, volumeScale, 0.0f});
  Log(AudioAction::PlayOneShot, clip, volumeScale);
}

void AudioSource::Stop() {
  // With nothing to stop, no event is logged, so disabling an idle source leaves no trace. A
  // paused clip still has playing_ set and is stopped here.
  if (!playing_ && oneShots_.empty()) return;
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  Log(AudioAction::Stop, clip_);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  Log(AudioAction::Pause, clip_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Log(AudioAction::UnPause, clip_);
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Simulate() {
  // Only the size of the pitch counts: at pitch -2 a frame of 0.1 s moves the head forward by 0.2
  // s.
  const float step = Time::unscaledDeltaTime() * std::fabs(pitch_);
  if (playing_ && !paused_) {
    const float length = clip_ ? clip_->length : 0.0f;
    time_ += step;
    if (time_ >= length) {
      if (loop_) {
        // Keeps the overshoot, so a clip of 2 s at 2.5 goes on from 0.5. Zero length is handled
        // apart because fmod by zero gives NaN.
        time_ = length > 0.0f ? std::fmod(time_, length) : 0.0f;
      } else {
        playing_ = false;
        time_ = 0.0f;
        Log(AudioAction::End, clip_);
      }
    }
  }
  for (OneShot& shot : oneShots_) shot.elapsed += step;
  // One-shots run on while the clip is paused. One with unknown length, 0, ends at its first step.
  std::erase_if(oneShots_, [this](const OneShot& shot) {
    if (shot.elapsed < shot.clip.length) return false;
    Log(AudioAction::End, shot.clip, shot.volumeScale);
    return true;
  });
}

}  // namespace engine
