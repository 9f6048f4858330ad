// Test helper: what the board's render side let a player see and hear.
#include "support/RenderRecorder.h"

#include <cstdio>
#include <functional>

#include "core/assets/PoolManager.h"
#include "core/app/UpdateManager.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/EngineHooks.h"
#include "engine/objects/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"

namespace testing_support {

namespace {

// Reports board effects by comparing snapshots. Look sets the pools' active copies, the audio log
// and the loop's tweens against what was seen before, adds a line to pending_ for each difference,
// and stores the new state. It runs from a frame hook through Sample and again from Take, which
// hands the lines over. Restart moves the baseline to the present without reporting anything.
std::map<int, std::set<const engine::GameObject*>> HandedOut() {
  std::map<int, std::set<const engine::GameObject*>> out;
  for (const auto& [id, pool] : game::PoolManager::Ins().PoolScriptsDic) {
    for (const auto& handle : pool->PrefabActiveList) {
      if (const engine::GameObject* copy = handle.get()) out[id].insert(copy);
    }
  }
  return out;
}

std::string Number(float v) {
  char text[32];
  // Adding 0.0 turns negative zero into zero, but -0.001 still prints as "-0.00", which the check
  // below catches.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v) + 0.0);
  std::string s(text);
  return s == "-0.00" ? "0.00" : s;
}

void Walk(const engine::Transform& node, const std::function<void(const engine::GameObject&)>& visit) {
  visit(node.gameObject());
  for (int i = 0; i < node.childCount(); ++i) Walk(*node.GetChild(i), visit);
}

// The object a tween animates, by name: a transform, or a sprite renderer as "<name>.sprite".
std::string TargetName(const void* target) {
  // A tween without a target gives "-"; a target that matches no transform or sprite renderer in
  // the searched scenes gives "?".
  if (target == nullptr) return "-";
  std::string found = "?";
  engine::World& world = engine::World::Get();
  std::vector<engine::Scene*> scenes = world.loadedScenes();
  // The kept scene is searched too, so objects there can be named.
  scenes.push_back(&world.keptScene());
  for (const engine::Scene* scene : scenes) {
    for (const engine::GameObject* root : scene->GetRootGameObjects()) {
      Walk(root->transform(), [&](const engine::GameObject& go) {
        if (&go.transform() == target) found = go.name();
        const auto* sprite = go.GetComponent<engine::SpriteRenderer>();
        if (sprite != nullptr && static_cast<const void*>(sprite) == target) found = go.name() + ".sprite";
      });
    }
  }
  return found;
}

// The hook is a plain static function, so it finds its recorder through this pointer.
RenderRecorder* active = nullptr;

}  // namespace

RenderRecorder::RenderRecorder() {
  active = this;
  engine::EngineHooks::Add(engine::FrameStage::Simulation, &RenderRecorder::Sample);
  Restart();
}

RenderRecorder::~RenderRecorder() {
  // A newer recorder may have taken over already, and its registration must stay. After this,
  // Sample does nothing when no recorder is active.
  if (active == this) active = nullptr;
}

void RenderRecorder::Sample() {
  if (active != nullptr) active->Look();
}

void RenderRecorder::Restart() {
  pending_.clear();
  out_ = HandedOut();
  audioSeen_ = engine::AudioLog::Events().size();
  tweensSeen_.clear();
  if (const game::UpdateManager* loop = game::UpdateManager::Instance()) {
    // Tweens already registered go in as seen, so Look will not report them.
    for (const auto& tween : loop->logicTween) tweensSeen_.insert(tween);
    for (const auto& sequence : loop->logicSequence) tweensSeen_.insert(sequence);
  }
}

engine::GameObject* RenderRecorder::LastOut(int id) {
  const auto& pools = game::PoolManager::Ins().PoolScriptsDic;
  const auto it = pools.find(id);
  if (it == pools.end()) return nullptr;
  const auto& list = it->second->PrefabActiveList;
  // Walks from the newest entry back. The test comes before the decrement, so the unsigned index
  // runs from size - 1 to 0 without wrapping, and an empty list skips the loop.
  for (auto i = list.size(); i-- > 0;) {
    if (engine::GameObject* copy = list[i].get()) return copy;
  }
  return nullptr;
}

std::vector<std::string> RenderRecorder::Take() {
  // Picks up what happened since the last frame's look.
  Look();
  std::vector<std::string> lines = std::move(pending_);
  pending_.clear();
  return lines;
}

void RenderRecorder::Look() {
  std::vector<std::string>& lines = pending_;
  const auto now = HandedOut();

  for (const auto& [id, copies] : now) {
    // A pool seen for the first time gets an empty set here, so all its copies count as new.
    const auto& before = out_[id];
    for (const engine::GameObject* copy : copies) {
      if (before.contains(copy)) continue;
      const engine::Transform* parent = copy->transform().parent();
      // A copy with no parent, or still under a "_Collection" holder, has not been attached to
      // anything on the board, so its parent prints as "-".
      const bool pooled = parent == nullptr || parent->gameObject().name().ends_with("_Collection");
      const engine::Vector3 p = copy->transform().position();
      lines.push_back("effect " + std::to_string(id) + " " + (pooled ? "-" : parent->gameObject().name()) +
                      " (" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")" +
                      (copy->activeSelf() ? "" : " inactive"));
    }
  }

  const auto& events = engine::AudioLog::Events();
  if (audioSeen_ > events.size()) audioSeen_ = 0;  // the log was cleared
  for (; audioSeen_ < events.size(); ++audioSeen_) {
    const engine::AudioEvent& event = events[audioSeen_];
    if (event.action == engine::AudioAction::Play || event.action == engine::AudioAction::PlayOneShot) {
      lines.push_back("sound \"" + event.clip + "\"");
    }
  }

  if (const game::UpdateManager* loop = game::UpdateManager::Instance()) {
    for (const auto& tween : loop->logicTween) {
      // insert reports false for a tween already in the set, so each is listed once, however many
      // frames it stays registered.
      if (tween == nullptr || !tweensSeen_.insert(tween).second) continue;
      lines.push_back("tween " + TargetName(tween->Target()) + " " + Number(tween->Duration()));
    }
    for (const auto& sequence : loop->logicSequence) {
      if (sequence == nullptr || !tweensSeen_.insert(sequence).second) continue;
      lines.push_back("sequence");
    }
  }

  // If pool 7 had copies a and b and now has b and c, c was listed as an effect above and a gives
  // "return 7" here. Old copies are compared by address only, since they may no longer exist.
  for (const auto& [id, copies] : out_) {
    const auto it = now.find(id);
    for (const engine::GameObject* copy : copies) {
      if (it == now.end() || !it->second.contains(copy)) lines.push_back("return " + std::to_string(id));
    }
  }
  // Replaced last, because both comparisons above need the old snapshot.
  out_ = now;
}

}  // namespace testing_support
