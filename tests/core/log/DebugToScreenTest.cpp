// The on-screen log window: its switch, numbering, buttons, drawing, destruction, and its line
// list under concurrent logging.
#include "core/log/DebugToScreen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/config/TestConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/gui/GuiLayer.h"
#include "engine/objects/Object.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"
#include "support/RecordingGui.h"

namespace {

using game::DebugToScreen;
using game::TestConfig;
using testing_support::RecordingGui;

class DebugToScreenTest : public testing_support::EngineFixture {
 protected:
  DebugToScreenTest() {
    // The line list and the window pointer are static, so they are reset at both ends to keep
    // tests from seeing each other's lines.
    DebugToScreen::Reset();
    // Has to be on before anything is posted, because lines posted while it is off are dropped.
    TestConfig::isShowBugWindow = true;
    engine::Screen::SetResolution(1920, 1080);
    boot = &engine::GameObject::Create("InitGame");
  }
  ~DebugToScreenTest() override {
    DebugToScreen::Reset();
    TestConfig::isShowBugWindow = false;
    engine::Screen::Reset();
  }

  // Can be called repeatedly, since a second Init adds no second window. The switch must be on, or
  // there may be no instance to dereference.
  DebugToScreen& Window() {
    DebugToScreen::Init(*boot);
    return *DebugToScreen::instance;
  }

  // One interface event in which the button with this text is pressed.
  void Press(const std::string& button) {
    // The list must hold at least one line, because an empty list draws no window and so offers no
    // button to press.
    gui.Clear();
    gui.pressButton = button;
    Window().OnGUI(gui);
    // Drops what this event drew, so a later check of gui.windows sees only later drawing.
    gui.Clear();
  }

  engine::GameObject* boot = nullptr;
  RecordingGui gui;
};

TEST_F(DebugToScreenTest, SwitchedOffItTakesNoLinesAndInitMakesNoWindow) {
  TestConfig::isShowBugWindow = false;
  DebugToScreen::PostException("lost");
  EXPECT_TRUE(DebugToScreen::Lines().empty());
  EXPECT_EQ(boot->GetComponent<DebugToScreen>(), nullptr);
}

TEST_F(DebugToScreenTest, EachLineIsNumberedWithTheCountBeforeIt) {
  DebugToScreen::PostException("a");
  DebugToScreen::PostException("b");
  EXPECT_EQ(DebugToScreen::Lines(), (std::vector<std::string>{" i = 0 a", " i = 1 b"}));
}

TEST_F(DebugToScreenTest, InitAddsOneWindow) {
  DebugToScreen::Init(*boot);
  DebugToScreen::Init(*boot);
  EXPECT_EQ(boot->GetComponents<DebugToScreen>().size(), 1u);
}

// The expected numbers belong to the 1920 by 1080 screen that the fixture sets before the window
// wakes. The window starts out covering that whole screen.
TEST_F(DebugToScreenTest, WakingScalesToTheScreen) {
  DebugToScreen& window = Window();
  EXPECT_FLOAT_EQ(window.w, 1.5f);
  EXPECT_FLOAT_EQ(window.h, 1.5f);
  EXPECT_EQ(window.font.fontSize, 45);
  EXPECT_EQ(window.windowRect, engine::Rect(0, 0, 1920, 1080));
  EXPECT_EQ(window.scrollPosition, engine::Vector2(75, 75));
}

TEST_F(DebugToScreenTest, DrawsTheLinesInADraggableWindowWithThreeButtons) {
  DebugToScreen& window = Window();
  DebugToScreen::PostException("first");
  DebugToScreen::PostException("second");
  // The recording interface hands these back as if the player had dragged and scrolled. The window
  // must store both results, or it would jump back on the next event.
  gui.dragWindowTo = engine::Rect(40, 30, 1920, 1080);
  gui.scrollTo = engine::Vector2(0, 200);
  window.OnGUI(gui);

  ASSERT_EQ(gui.windows.size(), 1u);
  EXPECT_EQ(gui.windows[0].id, 1);
  EXPECT_EQ(gui.windows[0].title, "Debug");
  EXPECT_TRUE(gui.windows[0].draggable);
  EXPECT_EQ(gui.LabelTexts(), (std::vector<std::string>{" i = 0 first", " i = 1 second"}));
  for (const auto& label : gui.labels) EXPECT_EQ(label.style.fontSize, 45);
  ASSERT_EQ(gui.buttons.size(), 3u);
  EXPECT_EQ(gui.buttons[0].text, "Clear");
  EXPECT_EQ(gui.buttons[1].text, "Close");
  EXPECT_EQ(gui.buttons[2].text, "Pause");
  for (const auto& button : gui.buttons) EXPECT_FLOAT_EQ(button.height, 105.0f);
  EXPECT_EQ(window.windowRect, engine::Rect(40, 30, 1920, 1080));
  EXPECT_EQ(window.scrollPosition, engine::Vector2(0, 200));
}

TEST_F(DebugToScreenTest, AnEmptyListDrawsNothing) {
  Window().OnGUI(gui);
  EXPECT_TRUE(gui.windows.empty());
}

TEST_F(DebugToScreenTest, ClearAndCloseEmptyTheListAndNumberingRestarts) {
  // Both buttons are held to the same result: the list is emptied, nothing is drawn, and the next
  // line is number 0 again.
  for (const char* button : {"Clear", "Close"}) {
    DebugToScreen::PostException("x");
    DebugToScreen::PostException("y");
    Press(button);
    EXPECT_TRUE(DebugToScreen::Lines().empty()) << button;
    Window().OnGUI(gui);
    EXPECT_TRUE(gui.windows.empty()) << button;
    DebugToScreen::PostException("z");
    EXPECT_EQ(DebugToScreen::Lines(), std::vector<std::string>{" i = 0 z"}) << button;
    // Removes the "z" line so that the next round also starts from an empty list.
    Press("Clear");
  }
}

TEST_F(DebugToScreenTest, PauseDropsLinesUntilPressedAgain) {
  DebugToScreen::PostException("before");
  Press("Pause");
  // A dropped line uses up no number, so "after" becomes 1 and not 2. The line "before" stays in
  // the list, which keeps the window and its Pause button drawn for the second press.
  DebugToScreen::PostException("during");
  Press("Pause");
  DebugToScreen::PostException("after");
  EXPECT_EQ(DebugToScreen::Lines(), (std::vector<std::string>{" i = 0 before", " i = 1 after"}));
}

TEST_F(DebugToScreenTest, BannedWindowDrawsNothing) {
  DebugToScreen& window = Window();
  DebugToScreen::PostException("x");
  // The window exists and has a line to show, so the flag alone is what keeps it from being drawn.
  DebugToScreen::banShowOnScreen = true;
  window.OnGUI(gui);
  EXPECT_TRUE(gui.windows.empty());
}

TEST_F(DebugToScreenTest, LinesAfterTheWindowIsDestroyedAreIgnoredUntilANewOneWakes) {
  DebugToScreen::PostException("old");
  // Only the component is destroyed. The boot object lives on and can take a new window below.
  engine::Object::DestroyImmediate(&Window());
  EXPECT_FALSE(DebugToScreen::instance);
  DebugToScreen::PostException("ignored");
  // Neither line is left: "old" went with the window and "ignored" was not accepted.
  EXPECT_TRUE(DebugToScreen::Lines().empty());

  DebugToScreen::Init(*boot);
  DebugToScreen::PostException("new");
  EXPECT_EQ(DebugToScreen::Lines(), std::vector<std::string>{" i = 0 new"});
}

TEST_F(DebugToScreenTest, InTheSceneTheWindowIsDrawnEachFrameThroughTheEnginesInterface) {
  Window();
  // A reference to the engine's own recording, so the checks below see the current frame after
  // each Step.
  const engine::RecordedGui& drawn = engine::GuiLayer::Recorded();
  Step();
  EXPECT_TRUE(drawn.windows.empty());
  DebugToScreen::PostException("boom");
  Step();
  ASSERT_EQ(drawn.windows.size(), 1u);
  EXPECT_EQ(drawn.windows[0].title, "Debug");
  EXPECT_EQ(drawn.LabelTexts(), std::vector<std::string>{" i = 0 boom"});
  ASSERT_EQ(drawn.buttons.size(), 3u);

  // The player presses Clear: the list empties and the next frame draws nothing.
  engine::GuiLayer::Recorded().pressButton = "Clear";
  Step();
  EXPECT_TRUE(DebugToScreen::Lines().empty());
  // The press is handled while the window is being drawn, so the drawing is checked one frame
  // later, although the list is already empty.
  Step();
  EXPECT_TRUE(drawn.windows.empty());
}

TEST_F(DebugToScreenTest, ConcurrentLinesAreAllKeptWithDistinctNumbersInPostingOrder) {
  constexpr int kThreads = 8;
  constexpr int kLinesEach = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLinesEach; ++i) {
        DebugToScreen::PostException("t" + std::to_string(t) + "#" + std::to_string(i));
      }
    });
  }
  // The main thread draws meanwhile, as the interface would.
  DebugToScreen& window = Window();
  // These draws read the list while the workers append to it, so the test covers reading against
  // writing as well as writers against each other.
  for (int i = 0; i < 50; ++i) {
    gui.Clear();
    window.OnGUI(gui);
  }
  // All workers are joined before the first assertion, so the count is final and an early return
  // leaves no running thread behind.
  for (auto& thread : threads) thread.join();

  const std::vector<std::string> lines = DebugToScreen::Lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  // Threads may interleave freely, but the lines of each one must keep their own order. This holds
  // the index expected next from each thread.
  std::vector<int> nextOfThread(kThreads, 0);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string prefix = " i = " + std::to_string(n) + " t";
    // A rfind limited to position 0 tests for a prefix. The number in the text must equal the
    // line's position, which fails if counting and appending are not one step under concurrency.
    ASSERT_EQ(lines[n].rfind(prefix, 0), 0u) << lines[n];
    const std::string rest = lines[n].substr(prefix.size());
    // For " i = 5 t3#17" the rest is "3#17", giving thread 3 and index 17.
    const int thread = std::stoi(rest.substr(0, rest.find('#')));
    const int index = std::stoi(rest.substr(rest.find('#') + 1));
    EXPECT_EQ(index, nextOfThread[thread]++) << "thread " << thread;
  }
}

}  // namespace
