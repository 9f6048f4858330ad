// The hook lists, made on first use so modules may register from their static initialisers.
#include "engine/EngineHooks.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<EngineHooks::Hook>& FrameStartHooks() {
  static std::vector<EngineHooks::Hook> hooks;
  return hooks;
}

std::vector<EngineHooks::Hook>& ResetHooks() {
  static std::vector<EngineHooks::Hook> hooks;
  return hooks;
}

void AddUnique(std::vector<EngineHooks::Hook>& hooks, EngineHooks::Hook hook) {
  if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) {
    hooks.push_back(hook);
  }
}

}  // namespace

void EngineHooks::AddFrameStart(Hook hook) { AddUnique(FrameStartHooks(), hook); }
void EngineHooks::AddReset(Hook hook) { AddUnique(ResetHooks(), hook); }

void EngineHooks::RunFrameStart() {
  for (Hook hook : FrameStartHooks()) hook();
}

void EngineHooks::RunReset() {
  for (Hook hook : ResetHooks()) hook();
}

}  // namespace engine
