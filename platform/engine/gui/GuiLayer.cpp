// The interface the OnGUI pass draws with, and the pass.
#include "engine/gui/GuiLayer.h"

#include "engine/objects/EngineHooks.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

// Chooses the interface that OnGUI draws with and runs one event through it. The recorder exists
// for as long as the shared state does, and an installed interface takes its place while present.
// An engine reset clears the recorder but leaves the installed one alone.
struct State {
  RecordedGui recorded;
  std::unique_ptr<ImmediateGui> installed;
};

State& S() {
  static State state;
  return state;
}

void ClearRecorded() { S().recorded.Clear(); }

[[maybe_unused]] const bool registered = [] {
  EngineHooks::AddReset(&ClearRecorded);
  return true;
}();

}  // namespace

ImmediateGui& GuiLayer::Current() {
  State& s = S();
  if (s.installed) return *s.installed;
  return s.recorded;
}

RecordedGui& GuiLayer::Recorded() { return S().recorded; }

void GuiLayer::Install(std::unique_ptr<ImmediateGui> gui) { S().installed = std::move(gui); }

const ImmediateGui* GuiLayer::Installed() { return S().installed.get(); }

void GuiLayer::RunPass() {
  // Picked once, so begin, broadcast and end reach the same interface; it must stay installed
  // until the pass is over.
  ImmediateGui& gui = Current();
  World::Guard([&] { gui.BeginEvent(); });
  World::Get().BroadcastGui(gui);
  World::Guard([&] { gui.EndEvent(); });
}

}  // namespace engine
