// The on-screen log window.
#include "core/log/DebugToScreen.h"

#include <memory>
#include <mutex>
#include <optional>

#include "core/config/TestConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/render/Screen.h"

namespace game {
namespace {

// Collects log lines from any thread in one mutex-guarded list and draws them in a scaled window.
// PostException appends, OnGUI opens the window while there are lines, and DrawWindow works on a
// copy from Lines. The list exists from program start, so lines posted before Awake are kept;
// OnDestroy drops it and a later Awake makes a new one.
constexpr float kReferenceWidth = 1280.0f;
constexpr float kReferenceHeight = 720.0f;

// The lines are shared by every thread that logs; a gone list means the window was destroyed.
std::mutex msgListMutex;
std::optional<std::vector<std::string>> msgList{std::in_place};

}  // namespace

void DebugToScreen::Init(engine::GameObject& go) {
  if (!instance) instance = &go.AddComponent<DebugToScreen>();
}

void DebugToScreen::PostException(const std::string& message) {
  if (!TestConfig::isShowBugWindow || isPause) return;
  std::lock_guard<std::mutex> lock(msgListMutex);
  if (!msgList) return;
  // The number is the size before the append, so the first line reads " i = 0 ..." and counting
  // restarts at 0 after a clear.
  msgList->push_back(" i = " + std::to_string(msgList->size()) + " " + message);
}

std::vector<std::string> DebugToScreen::Lines() {
  std::lock_guard<std::mutex> lock(msgListMutex);
  return msgList ? *msgList : std::vector<std::string>();
}

void DebugToScreen::Reset() {
  {
    std::lock_guard<std::mutex> lock(msgListMutex);
    msgList.emplace();
  }
  isPause = false;
  banShowOnScreen = false;
  instance.reset();
}

void DebugToScreen::ClearLines() {
  std::lock_guard<std::mutex> lock(msgListMutex);
  if (msgList) msgList->clear();
}

void DebugToScreen::Awake() {
  // A window made after an earlier one was destroyed starts with a fresh list.
  {
    std::lock_guard<std::mutex> lock(msgListMutex);
    if (!msgList) {
      msgList.emplace();
      isPause = false;
    }
  }
  // Height and width scale separately: a 1920x1080 screen gives 1.5 for both, hence font size 45
  // and a window covering the screen.
  h = static_cast<float>(engine::Screen::height()) / kReferenceHeight;
  w = static_cast<float>(engine::Screen::width()) / kReferenceWidth;
  font.fontSize = static_cast<int>(30.0f * h);
  windowRect = engine::Rect(0.0f, 0.0f, kReferenceWidth * w, kReferenceHeight * h);
  scrollPosition = engine::Vector2(50.0f * w, 50.0f * h);
  banShowOnScreen = false;
}

void DebugToScreen::OnGUI(engine::ImmediateGui& gui) {
  if (banShowOnScreen) return;
  {
    // The lock must end before the window is drawn, because DrawWindow takes the same
    // non-recursive mutex through Lines and ClearLines.
    std::lock_guard<std::mutex> lock(msgListMutex);
    if (!msgList || msgList->empty()) return;
  }
  windowRect = gui.Window(1, windowRect, [this, &gui](int) { DrawWindow(gui); }, "Debug");
}

void DebugToScreen::DrawWindow(engine::ImmediateGui& gui) {
  scrollPosition = gui.BeginScrollView(scrollPosition);
  for (const std::string& line : Lines()) gui.Label(line, font);
  gui.EndScrollView();
  const float buttonHeight = 70.0f * h;
  // Close empties the list too: an empty list draws no window.
  if (gui.Button("Clear", buttonHeight)) ClearLines();
  if (gui.Button("Close", buttonHeight)) ClearLines();
  // Lines posted during a pause are dropped, not held back for later.
  if (gui.Button("Pause", buttonHeight)) isPause = !isPause;
  gui.DragWindow();
}

void DebugToScreen::OnDestroy() {
  // A second window that is not the registered one must leave the shared list alone.
  if (instance.get() != this) return;
  isPause = true;
  {
    std::lock_guard<std::mutex> lock(msgListMutex);
    msgList.reset();
  }
  instance.reset();
}

}  // namespace game
