// Legacy clips by name on the clock.
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/system/Debug.h"
#include "engine/loop/Time.h"

namespace engine {

// Keeps a list of clips with unique names and moves a clock through the one being played. Playing
// is held as a name, not a pointer, and Simulate looks the clip up again each step, so a replaced
// clip takes effect at once. An empty name means nothing plays.
void Animation::AddClip(AnimationClip clip) {
  for (AnimationClip& c : clips_) {
    if (c.name == clip.name) {
      c = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

std::optional<AnimationClip> Animation::GetClip(std::string_view name) const {
  for (const AnimationClip& c : clips_) {
    if (c.name == name) return c;
  }
  return std::nullopt;
}

void Animation::SetClip(std::optional<AnimationClip> clip) {
  // The list gets its own copy. Play passes on only the default clip's name, so a later AddClip of
  // that name decides what plays.
  if (clip) AddClip(*clip);
  clip_ = std::move(clip);
}

bool Animation::Play() {
  if (!clip_) {
    Debug::LogWarning("Animation '" + name() + "': no default clip to play");
    return false;
  }
  return Play(clip_->name);
}

bool Animation::Play(std::string_view clipName) {
  if (!GetClip(clipName)) {
    Debug::LogWarning("Animation '" + name() + "': no clip '" + std::string(clipName) + "'");
    return false;
  }
  playing_ = std::string(clipName);
  time_ = 0.0f;
  return true;
}

void Animation::Stop() {
  playing_.clear();
  time_ = 0.0f;
}

void Animation::OnEnable() {
  if (playAutomatically_ && clip_) Play();
}

void Animation::Simulate() {
  if (playing_.empty()) return;
  const auto clip = GetClip(playing_);
  if (!clip) {
    Stop();
    return;
  }
  time_ += Time::deltaTime();
  if (time_ < clip->length) return;
  if (clip->wrap == AnimationWrap::Loop && clip->length > 0.0f) {
    // Keeps the overshoot: a 1.5 s clip reaching 1.7 s goes on from 0.2 s.
    time_ = std::fmod(time_, clip->length);
  } else {
    Stop();
  }
}

}  // namespace engine
