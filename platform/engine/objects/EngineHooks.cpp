// The hook lists, made on first use so modules may register from their static initialisers.
#include "engine/objects/EngineHooks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kStages = 3;

using HookList = std::vector<EngineHooks::Hook>;

std::array<HookList, kStages>& StageHooks() {
  static std::array<HookList, kStages> hooks;
  return hooks;
}

HookList& ResetHooks() {
  static HookList hooks;
  return hooks;
}

void AddUnique(HookList& hooks, EngineHooks::Hook hook) {
  if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) {
    hooks.push_back(hook);
  }
}

void RunAll(const HookList& hooks) {
  // By index: a hook may register another one while the list runs.
  for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

}  // namespace

void EngineHooks::Add(FrameStage stage, Hook hook) {
  AddUnique(StageHooks()[static_cast<std::size_t>(stage)], hook);
}

void EngineHooks::AddReset(Hook hook) { AddUnique(ResetHooks(), hook); }

void EngineHooks::Run(FrameStage stage) { RunAll(StageHooks()[static_cast<std::size_t>(stage)]); }

void EngineHooks::RunReset() { RunAll(ResetHooks()); }

}  // namespace engine
