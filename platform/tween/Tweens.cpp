// The plugins behind rotations, paths, jumps, punches and shakes.
#include "tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace tween {

using engine::Vector3;

namespace {

class AnglePlugin : public ValuePlugin<Vector3> {
 public:
  using ValuePlugin<Vector3>::ValuePlugin;

 protected:
  Vector3 ResolveEnd(const Vector3& start, const Vector3& end) const override {
    const auto shortWay = [](float from, float to) {
      return from + static_cast<float>(std::remainder(static_cast<double>(to) - from, 360.0));
    };
    return {shortWay(start.x, end.x), shortWay(start.y, end.y), shortWay(start.z, end.z)};
  }
};

class PathPlugin : public TweenPlugin {
 public:
  PathPlugin(Getter<Vector3> getter, Setter<Vector3> setter, std::vector<Vector3> waypoints,
             PathType type, int resolution)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        waypoints_(std::move(waypoints)),
        type_(type),
        resolution_(resolution) {}

  void Capture(Relative relative) override {
    const Vector3 start = getter_();
    std::vector<Vector3> points;
    points.reserve(waypoints_.size() + 1);
    points.push_back(start);
    for (const Vector3& w : waypoints_) points.push_back(relative == Relative::Yes ? start + w : w);
    path_.emplace(std::move(points), type_, resolution_);
  }
  void Apply(float t) override { setter_(path_->PointAt(t)); }
  float Distance() const override { return path_->Length(); }

 private:
  Getter<Vector3> getter_;
  Setter<Vector3> setter_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  int resolution_;
  std::optional<Path> path_;
};

class JumpPlugin : public TweenPlugin {
 public:
  JumpPlugin(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 end, float power, int count)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end),
        power_(power),
        count_(std::max(1, count)) {}

  void Capture(Relative relative) override {
    start_ = getter_();
    to_ = relative == Relative::Yes ? start_ + end_ : end_;
  }
  void Apply(float t) override {
    Vector3 p = Vector3::LerpUnclamped(start_, to_, t);
    const float hops = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(count_);
    const float f = hops - std::floor(hops);
    // Each hop rises and falls as a parabola: up eased out, down eased in.
    p.y += power_ * 4.0f * f * (1.0f - f);
    setter_(p);
  }
  float Distance() const override { return Vector3::Distance(start_, to_); }

 private:
  Getter<Vector3> getter_;
  Setter<Vector3> setter_;
  Vector3 end_;
  float power_;
  int count_;
  Vector3 start_;
  Vector3 to_;
};

int Swings(int vibrato, float duration, int least) {
  return std::max(least, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
}

class PunchPlugin : public TweenPlugin {
 public:
  PunchPlugin(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 punch, int swings,
              float elasticity)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        punch_(punch),
        swings_(swings),
        elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

  void Capture(Relative) override { start_ = getter_(); }
  void Apply(float t) override {
    t = std::clamp(t, 0.0f, 1.0f);
    float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings_) * t);
    if (wave < 0.0f) wave *= elasticity_;
    setter_(start_ + punch_ * ((1.0f - t) * wave));
  }
  float Distance() const override { return punch_.magnitude(); }

 private:
  Getter<Vector3> getter_;
  Setter<Vector3> setter_;
  Vector3 punch_;
  int swings_;
  float elasticity_;
  Vector3 start_;
};

class ShakePlugin : public TweenPlugin {
 public:
  ShakePlugin(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 strength, int swings,
              float randomness, RandomSource random)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        strength_(strength),
        swings_(swings),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)),
        random_(std::move(random)) {}

  void Capture(Relative) override {
    start_ = getter_();
    // Offsets at the swing points: alternating sides, each axis turned by up to `randomness`,
    // shrinking towards the end, back at the start last.
    offsets_.assign(static_cast<std::size_t>(swings_ + 1), Vector3::zero());
    for (int i = 1; i < swings_; ++i) {
      const float side = i % 2 == 1 ? 1.0f : -1.0f;
      const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(swings_);
      const auto axis = [&](float strength) {
        const float degrees = (Draw() * 2.0f - 1.0f) * randomness_;
        return strength * side * fade * std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
      };
      const float x = axis(strength_.x);
      const float y = axis(strength_.y);
      const float z = axis(strength_.z);
      offsets_[static_cast<std::size_t>(i)] = {x, y, z};
    }
  }
  void Apply(float t) override {
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(swings_);
    const int i = std::min(static_cast<int>(at), swings_ - 1);
    const Vector3 offset = Vector3::LerpUnclamped(offsets_[static_cast<std::size_t>(i)],
                                                  offsets_[static_cast<std::size_t>(i + 1)],
                                                  at - static_cast<float>(i));
    setter_(start_ + offset);
  }
  float Distance() const override { return strength_.magnitude(); }

 private:
  float Draw() const { return random_ ? random_() : TweenManager::RandomValue(); }

  Getter<Vector3> getter_;
  Setter<Vector3> setter_;
  Vector3 strength_;
  int swings_;
  float randomness_;
  RandomSource random_;
  Vector3 start_;
  std::vector<Vector3> offsets_;
};

}  // namespace

TweenerPtr Start(std::unique_ptr<TweenPlugin> plugin, float duration, Ease ease) {
  auto tween = std::make_shared<Tweener>(std::move(plugin), duration, ease);
  TweenManager::Register(tween);
  return tween;
}

TweenerPtr ToAngles(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 endAngles,
                    float duration) {
  return Start(std::make_unique<AnglePlugin>(std::move(getter), std::move(setter), endAngles),
               duration);
}

TweenerPtr ToPath(Getter<Vector3> getter, Setter<Vector3> setter, std::vector<Vector3> waypoints,
                  float duration, PathType type, int resolution) {
  return Start(std::make_unique<PathPlugin>(std::move(getter), std::move(setter),
                                            std::move(waypoints), type, resolution),
               duration);
}

// Jumps, punches and shakes carry their own shape over time, so they run linearly by default.
TweenerPtr Jump(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 end, float power, int count,
                float duration) {
  return Start(
      std::make_unique<JumpPlugin>(std::move(getter), std::move(setter), end, power, count),
      duration, Ease::Linear);
}

std::shared_ptr<Sequence> JumpSequence(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 end,
                                       float power, int count, float duration) {
  auto sequence = MakeSequence();
  sequence->Append(Jump(std::move(getter), std::move(setter), end, power, count, duration));
  return sequence;
}

TweenerPtr Punch(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 punch, float duration,
                 int vibrato, float elasticity) {
  return Start(std::make_unique<PunchPlugin>(std::move(getter), std::move(setter), punch,
                                             Swings(vibrato, duration, 1), elasticity),
               duration, Ease::Linear);
}

TweenerPtr Shake(Getter<Vector3> getter, Setter<Vector3> setter, Vector3 strength, float duration,
                 int vibrato, float randomness, RandomSource random) {
  return Start(
      std::make_unique<ShakePlugin>(std::move(getter), std::move(setter), strength,
                                    Swings(vibrato, duration, 2), randomness, std::move(random)),
      duration, Ease::Linear);
}

std::shared_ptr<Sequence> MakeSequence() {
  auto sequence = std::make_shared<Sequence>();
  TweenManager::Register(sequence);
  return sequence;
}

}  // namespace tween
