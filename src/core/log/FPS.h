// The frame-rate and memory overlay of development builds: a red label with the memory figures
// and the frame rate averaged over half a second.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Rect.h"

namespace engine {
class ImmediateGui;
}

namespace game {

class FPS : public engine::Component {
 public:
  // Drawn on every interface event while OnMemoryGUI is set.
  void OnGUI(engine::ImmediateGui& gui) override;

  float w = 0.0f;
  float h = 0.0f;
  engine::Rect rect;
  std::string sUserMemory;
  std::string s;
  bool OnMemoryGUI = false;
  int64_t ManagedUsedM = 0;
  int64_t AllMemory = 0;
  int32_t MaxManagedUsedM = 50;
  int32_t MaxAllMemory = 200;
  int64_t GfxDriver = 0;
  int64_t ReservedMemory = 0;
  std::string sb;
  float updateInterval = 0.5f;
  float accum = 0.0f;
  float frames = 0.0f;
  float timeleft = 0.0f;
  float fps = 0.0f;
  std::string FPSAAA;
  int32_t MaxFPS = 0;
  engine::GuiStyle style;
  // The interface tint the overlay draws with, set on its first frame.
  engine::Color guiColor{1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
