// Manager storage: the live list, walked by index up to its length at the start of a step, so
// callbacks may add and kill tweens freely while it runs.
#include "tween/TweenManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/math/Random.h"
#include "tween/TweenRunner.h"

namespace tween {
namespace {

struct State {
  std::vector<TweenPtr> tweens;
  bool updating = false;
  RandomSource random;
};

State& Shared() {
  static State state;
  return state;
}

void DropFinished(State& s) {
  std::erase_if(s.tweens, [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); });
}

}  // namespace

void TweenManager::Register(TweenPtr tween) {
  if (!tween) return;
  // Whatever makes the first tween, the engine's frame loop will step it.
  TweenRunner::Ensure();
  Shared().tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDeltaTime, float unscaledDeltaTime) {
  State& s = Shared();
  if (s.updating) return;
  s.updating = true;
  // Tweens made during the step join the next one. Nothing leaves the list while it is walked
  // (dropping waits for the end), so each is looked up by index as the list may grow.
  const std::size_t count = s.tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = s.tweens[i].get();
    if (!t->IsActive() || t->IsNested()) continue;
    t->Advance(t->Clock() == UpdateClock::Unscaled ? unscaledDeltaTime : scaledDeltaTime);
  }
  s.updating = false;
  DropFinished(s);
}

template <class Match>
int TweenManager::KillWhere(Match match) {
  State& s = Shared();
  // Kill from a copy: OnKill callbacks may make or kill tweens.
  std::vector<TweenPtr> victims;
  for (const TweenPtr& t : s.tweens) {
    if (t->IsActive() && !t->IsNested() && match(*t)) victims.push_back(t);
  }
  for (const TweenPtr& t : victims) t->Kill();
  if (!s.updating) DropFinished(s);
  return static_cast<int>(victims.size());
}

int TweenManager::KillAll() {
  return KillWhere([](const Tween&) { return true; });
}

int TweenManager::KillTarget(const void* target) {
  if (!target) return 0;
  return KillWhere([target](const Tween& t) { return t.Target() == target; });
}

int TweenManager::KillId(std::string_view id) {
  return KillWhere([id](const Tween& t) { return t.Id() == id; });
}

void TweenManager::Reset() {
  // OnKill callbacks may start new tweens; those go as well.
  for (int round = 0; round < 8 && KillAll() > 0; ++round) {
  }
  State& s = Shared();
  if (s.updating) return;
  std::vector<TweenPtr>().swap(s.tweens);
}

int TweenManager::ActiveCount() {
  const State& s = Shared();
  return static_cast<int>(std::count_if(s.tweens.begin(), s.tweens.end(), [](const TweenPtr& t) {
    return t->IsActive() && !t->IsNested();
  }));
}

void TweenManager::SetRandomSource(RandomSource source) { Shared().random = std::move(source); }

float TweenManager::RandomValue() {
  const State& s = Shared();
  return s.random ? s.random() : engine::Random::value();
}

}  // namespace tween
