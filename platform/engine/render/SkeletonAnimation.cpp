// Skeleton tracks on the clock.
#include "engine/render/SkeletonAnimation.h"

#include "engine/system/Debug.h"
#include "engine/loop/Time.h"

namespace engine {

// Moves a play time per track against a table of animation lengths. SetAnimation accepts only
// names in that table, so SetAnimations has to come first. Simulate then advances each track by
// scaled time and wraps it or holds it at the end, and the queries read the result without
// changing it.
void SkeletonAnimation::SetAnimations(std::map<std::string, float, std::less<>> lengths) {
  lengths_ = std::move(lengths);
}

std::vector<std::string> SkeletonAnimation::animationNames() const {
  std::vector<std::string> out;
  for (const auto& [name, length] : lengths_) out.push_back(name);
  return out;
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, AnimationWrap wrap) {
  if (!HasAnimation(name)) {
    Debug::LogError("SkeletonAnimation '" + this->name() + "': no animation '" + std::string(name) + "'");
    return false;
  }
  // The whole track is replaced, so naming the animation that is already playing restarts it at 0.
  tracks_[track] = Track{std::string(name), wrap, 0.0f};
  return true;
}

std::string SkeletonAnimation::AnimationName(int track) const {
  const auto it = tracks_.find(track);
  return it != tracks_.end() ? it->second.name : std::string();
}

float SkeletonAnimation::TrackTime(int track) const {
  const auto it = tracks_.find(track);
  return it != tracks_.end() ? it->second.time : 0.0f;
}

bool SkeletonAnimation::IsComplete(int track) const {
  const auto it = tracks_.find(track);
  if (it == tracks_.end() || it->second.wrap == AnimationWrap::Loop) return false;
  const auto length = lengths_.find(it->second.name);
  // Simulate holds a finished track at exactly its length, hence the inclusive comparison.
  return length != lengths_.end() && it->second.time >= length->second;
}

void SkeletonAnimation::ClearTrack(int track) { tracks_.erase(track); }

void SkeletonAnimation::Simulate() {
  const float dt = Time::deltaTime() * timeScale_;
  for (auto& [index, track] : tracks_) {
    const auto length = lengths_.find(track.name);
    const float len = length != lengths_.end() ? length->second : 0.0f;
    track.time += dt;
    // With a length of 0 the subtraction would never end, so such a track is not wrapped. At
    // length 1.0, a time of 1.2 becomes 0.2.
    if (track.wrap == AnimationWrap::Loop && len > 0.0f) {
      while (track.time >= len) track.time -= len;
    } else if (track.wrap == AnimationWrap::Once && track.time > len) {
      track.time = len;  // holds the last pose
    }
  }
}

}  // namespace engine
