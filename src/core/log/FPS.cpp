// The frame-rate and memory overlay.
#include "core/log/FPS.h"

#include <cstdio>

#include "engine/gui/ImmediateGui.h"
#include "engine/system/MemoryCounters.h"
#include "engine/render/Screen.h"
#include "engine/loop/Time.h"

namespace game {
namespace {

// Each update turns the memory counters into whole millions of bytes and rebuilds one text, which
// the interface pass draws while OnMemoryGUI is set. The rate is averaged over a countdown window,
// so its line repeats the last finished window and stays empty until the first one ends. Start has
// to run first, because it fills the countdown and scales the label to the screen.
constexpr int64_t kBytesPerFigure = 1'000'000;

}  // namespace

void FPS::Start() {
  timeleft = updateInterval;
  h = static_cast<float>(engine::Screen::height()) / 720.0f;
  w = static_cast<float>(engine::Screen::width()) / 1280.0f;
  style.fontSize = static_cast<int>(30.0f * w);
  guiColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  rect = engine::Rect(10.0f, 70.0f, 200.0f * w, 60.0f * h);
}

void FPS::Update() {
  const engine::MemoryCounters memory = engine::MemoryCounters::Read();
  ManagedUsedM = memory.managedHeapInUse / kBytesPerFigure;
  ReservedMemory = memory.totalReserved / kBytesPerFigure;
  AllMemory = memory.totalAllocated / kBytesPerFigure;
  GfxDriver = memory.graphicsDriver / kBytesPerFigure;
  const int64_t unusedReserved = memory.totalUnusedReserved / kBytesPerFigure;
  sb.clear();
  sb += "Heap:" + std::to_string(ManagedUsedM) + "M\n";
  sb += "GfxDriver:" + std::to_string(GfxDriver) + "M\n";
  sb += "AllMemory:" + std::to_string(AllMemory) + "M\n";
  sb += "ReservedMemory:" + std::to_string(ReservedMemory) + "M\n";
  sb += "UnUsedReserved:" + std::to_string(unusedReserved) + "M\n";
  // Added before this frame is counted, so a newly averaged rate shows from the next update on.
  sb += "FPS:" + FPSAAA + "\n";

  const float deltaTime = engine::Time::deltaTime();
  // A frame without time (the time scale at 0) has no rate; it would make the average NaN.
  if (deltaTime <= 0.0f) return;
  timeleft -= deltaTime;
  // Multiplying by the scale gives the real rate: at scale 2 a real 1/60 s frame counts as 1/30 s,
  // and 2 / (1/30) is 60.
  accum += engine::Time::timeScale() / deltaTime;
  frames += 1.0f;
  if (timeleft <= 0.0f) {
    fps = accum / frames;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(fps));
    FPSAAA = text;
    accum = 0.0f;
    frames = 0.0f;
    timeleft = updateInterval;
  }
}

void FPS::OnGUI(engine::ImmediateGui& gui) {
  if (!OnMemoryGUI) return;
  gui.SetColor(guiColor);
  gui.Label(rect, sb, style);
}

}  // namespace game
