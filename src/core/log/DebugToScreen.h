// The on-screen log window of development builds: a draggable window titled "Debug" listing the
// error and exception lines that the crash-report hook passes on, with Clear, Close and Pause.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/objects/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class ImmediateGui;
}  // namespace engine

namespace game {

class DebugToScreen : public engine::Component {
 public:
  // Adds the window to the object when there is none.
  static void Init(engine::GameObject& go);
  // From any thread: appends " i = <lines so far> <message>", unless the window is switched
  // off, paused or gone.
  static void PostException(const std::string& message);
  static void RegisterHandler() {}
  void DebugLogCallback([[maybe_unused]] const std::string& data) {}

  // A copy of the lines, in order (empty once the window is gone).
  static std::vector<std::string> Lines();
  // Back to the start: an empty list, not paused, no window (a fresh engine, in tests).
  static void Reset();

  // Drawn on every interface event; nothing while the list is empty.
  void OnGUI(engine::ImmediateGui& gui) override;

  engine::Rect windowRect;
  engine::Vector2 scrollPosition;
  engine::GuiStyle font;
  static inline std::atomic<bool> banShowOnScreen{false};
  static inline std::atomic<bool> isPause{false};
  static inline engine::Handle<DebugToScreen> instance;
  float h = 0.0f;
  float w = 0.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DrawWindow(engine::ImmediateGui& gui);
  static void ClearLines();
};

}  // namespace game
