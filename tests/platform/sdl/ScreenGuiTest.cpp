// The on-screen immediate-mode interface: windows, labels and buttons drawn over the scene,
// answers from the pointer and the wheel, text wrapping, and its place in the front end.
#include "sdl/ScreenGui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GuiLayer.h"
#include "engine/input/Input.h"
#include "encoding/Utf8.h"
#include "platform/sdl/OffscreenScene.h"

namespace {

using engine::ImmediateGui;
using engine::Input;
using engine::PointerState;
using engine::Rect;
using engine::Vector2;
using sdl::ScreenGui;
using sdl_test::kHeight;

// Draws whatever the test gives it.
class Panel : public engine::Component {
 public:
  // Runs on every OnGUI call. Tests store lambdas that hold references to their own locals, so a
  // lambda must be replaced before the next frame once its local is gone. While empty, the panel
  // draws nothing.
  std::function<void(ImmediateGui&)> draw;

 protected:
  void OnGUI(ImmediateGui& gui) override {
    if (draw) draw(gui);
  }
};

class ScreenGuiTest : public sdl_test::OffscreenScene {
 protected:
  void SetUp() override {
    if (!frontEnd->hasFonts()) GTEST_SKIP() << "fonts-noto-core and fonts-dejavu-core are needed";
    panel = &engine::GameObject::Create("Panel").AddComponent<Panel>();
  }

  // The pointer at interface pixels (origin top-left).
  static void Pointer(float x, float y, PointerState state) {
    // Interface rows count down from the top but the injected pointer counts up from the bottom,
    // so y = 0 becomes kHeight - 1, the topmost row.
    Input::InjectPointer({x, static_cast<float>(kHeight - 1) - y}, state);
  }
  // At interface pixels.
  SDL_Color At(float x, float y) const { return AtScreen(x, static_cast<float>(kHeight - 1) - y); }
  // The flip swaps the two edges: y1, the lower edge on screen, gives the smaller bound. Rows 40
  // to 80 become kHeight - 80 to kHeight - 40. It uses kHeight, not kHeight - 1, because these are
  // edges and not pixel rows.
  int BrightInRows(float x0, float y0, float x1, float y1, int level = 170) const {
    return BrightIn(x0, static_cast<float>(kHeight) - y1, x1, static_cast<float>(kHeight) - y0, level);
  }

  Panel* panel = nullptr;
};

SDL_Color Opaque(engine::Color c, SDL_Color under) {
  const auto mix = [&](float v, Uint8 u) { return static_cast<Uint8>(v * 255.0f * c.a + u * (1.0f - c.a)); };
  return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
}

TEST_F(ScreenGuiTest, FrontEndInstallsItAndTakesItOffWhenItGoes) {
  EXPECT_NE(engine::GuiLayer::Installed(), nullptr);
  frontEnd.reset();
  EXPECT_EQ(engine::GuiLayer::Installed(), nullptr);
}

TEST_F(ScreenGuiTest, AWindowWithItsLabelAndButtonIsDrawnOverTheScene) {
  panel->draw = [](ImmediateGui& gui) {
    gui.Window(1, Rect(20, 20, 300, 400), [&gui](int) {
      gui.Label("WWWWWW", {24});
      gui.Button("Go", 60.0f);
    }, "Debug");
  };
  Render();
  const SDL_Color window = Opaque(ScreenGui::kWindowColour, sdl_test::kBackground);
  // The window covers x 20 to 320 and y 20 to 420. This point is inside it, well below the label
  // and the button, so only the window's own colour shows; (10, 10) is outside.
  EXPECT_TRUE(sdl_test::Near(At(300, 380), window)) << sdl_test::Show(At(300, 380));
  EXPECT_TRUE(sdl_test::Near(At(10, 10), sdl_test::kBackground)) << sdl_test::Show(At(10, 10));
  // The label sits under the title bar; the button below it spans the window's inside.
  EXPECT_GT(BrightInRows(26, 40, 200, 80), 50);
  const SDL_Color button = Opaque(ScreenGui::kButtonColour, sdl_test::kBackground);
  bool buttonFound = false;
  // The button's top is not worked out here, so the loop walks down the column at x = 30 in steps
  // of 2 until a pixel matches the button's colour within 6.
  for (float y = 60; y < 140 && !buttonFound; y += 2) buttonFound = sdl_test::Near(At(30, y), button, 6);
  EXPECT_TRUE(buttonFound);
}

TEST_F(ScreenGuiTest, TheTintColoursWhatFollows) {
  panel->draw = [](ImmediateGui& gui) {
    gui.SetColor({1, 0, 0, 1});
    gui.Label(Rect(10, 70, 200, 60), "MMMM", {40});
  };
  Render();
  int red = 0;
  int white = 0;
  for (float y = 70; y < 130; ++y) {
    for (float x = 10; x < 200; ++x) {
      const SDL_Color c = At(x, y);
      // The limits leave blended glyph edges out of both counts. Untinted text would show up as
      // white, so zero white pixels proves the tint reached the whole label.
      if (c.r > 170 && c.g < 60 && c.b < 60) ++red;
      if (c.r > 170 && c.g > 170) ++white;
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_EQ(white, 0);
}

// A window at (20, 20) with a scroll view of `lines` labels and a button under it, keeping
// what the interface answers.
struct Answers {
  Rect window{20, 20, 300, 400};
  Vector2 scroll;
  int pressed = 0;
};

// The interface keeps neither the window's place nor the scroll for the caller: both go in with
// last frame's value and come back with the new one. Dropping either assignment would lose the
// movement.
void DrawList(ImmediateGui& gui, Answers& a, int lines) {
  a.window = gui.Window(1, a.window, [&](int) {
    a.scroll = gui.BeginScrollView(a.scroll);
    for (int i = 0; i < lines; ++i) gui.Label("line " + std::to_string(i), {20});
    gui.EndScrollView();
    if (gui.Button("Go", 60.0f)) ++a.pressed;
    gui.DragWindow();
  }, "Debug");
}

// The button is the last 60 pixels of the window's inside.
constexpr float kButtonX = 170;
// The middle of the button: window top 20 plus height 400, less the padding, less half the
// button's 60. The x of 170 is the window's middle, 20 + 150.
constexpr float kButtonY = 20 + 400 - ScreenGui::kPadding - 30;

TEST_F(ScreenGuiTest, AButtonFiresWhenReleasedOnItAfterBeingPressedOnIt) {
  struct Case {
    Vector2 down;
    Vector2 up;
    int pressed;
  };
  const Case cases[] = {
      {{kButtonX, kButtonY}, {kButtonX, kButtonY}, 1},
      {{kButtonX, kButtonY}, {kButtonX + 20, kButtonY + 10}, 1},  // still on it
      {{kButtonX, kButtonY}, {kButtonX, 60}, 0},                  // released off it
      {{kButtonX, 60}, {kButtonX, kButtonY}, 0},                  // pressed elsewhere
  };
  for (const Case& c : cases) {
    Answers a;
    // Each case starts from a fresh Answers, and the panel is pointed at it before the next frame
    // runs.
    panel->draw = [&a](ImmediateGui& gui) { DrawList(gui, a, 3); };
    Step();
    Pointer(c.down.x, c.down.y, PointerState::Down);
    Step();
    Pointer(c.up.x, c.up.y, PointerState::Up);
    // The second frame shows that one release counts once; a button that went on answering would
    // give 2.
    Step(2);
    EXPECT_EQ(a.pressed, c.pressed) << c.down.x << "," << c.down.y << " to " << c.up.x << "," << c.up.y;
  }
}

TEST_F(ScreenGuiTest, DraggingTheWindowOffItsControlsMovesIt) {
  Answers a;
  panel->draw = [&a](ImmediateGui& gui) { DrawList(gui, a, 3); };
  Step();
  // The title bar is neither the list nor the button.
  Pointer(100, 25, PointerState::Down);
  Step();
  Pointer(130, 65, PointerState::Held);
  Step();
  Pointer(140, 65, PointerState::Up);
  Step();
  // The press at (100, 25) is 5 pixels below the window's top. The held move adds (30, 40) and the
  // release a further (10, 0), so (20, 20) becomes (60, 60): movement in the releasing frame
  // counts too.
  EXPECT_EQ(a.window, Rect(60, 60, 300, 400));
  Step();
  EXPECT_EQ(a.window, Rect(60, 60, 300, 400));
}

TEST_F(ScreenGuiTest, TheWheelAndDragsScrollTheListWithinItsLength) {
  Answers a;
  panel->draw = [&a](ImmediateGui& gui) { DrawList(gui, a, 200); };
  Step();
  Pointer(100, 100, PointerState::Up);  // a pointer over the list, not pressed
  Input::InjectScroll({0, -1});
  Step();
  EXPECT_GT(a.scroll.y, 0.0f);
  // The distance of one wheel notch is measured, not assumed, so the checks below hold for any
  // step size.
  const float notch = a.scroll.y;
  // Dragging up shows what is below.
  Pointer(100, 200, PointerState::Down);
  Step();
  Pointer(100, 150, PointerState::Held);
  Step();
  // The pointer went from y = 200 to 150, and the list follows it one for one: 50 pixels up adds
  // 50 to the scroll.
  EXPECT_FLOAT_EQ(a.scroll.y, notch + 50.0f);
  Pointer(100, 150, PointerState::Up);
  // Far past either end: held at the ends.
  for (int i = 0; i < 200; ++i) Input::InjectScroll({0, -1});
  // Notches injected between frames add up, so the 200 above arrive together in this one frame.
  Step();
  const float end = a.scroll.y;
  EXPECT_GT(end, notch + 50.0f);
  Input::InjectScroll({0, -1});
  Step();
  EXPECT_FLOAT_EQ(a.scroll.y, end);
  // Twice as many notches back as went down, so the scroll would go below zero if it were not held
  // there.
  for (int i = 0; i < 400; ++i) Input::InjectScroll({0, 1});
  Step();
  EXPECT_FLOAT_EQ(a.scroll.y, 0.0f);
  // The drag over the list must scroll only; the window may not move with it.
  EXPECT_EQ(a.window, Rect(20, 20, 300, 400));
}

TEST_F(ScreenGuiTest, AShortListDoesNotScroll) {
  Answers a;
  // An offset the two-line list cannot have, on both axes, so the test sees it brought back to
  // zero and not merely left there.
  a.scroll = Vector2(75, 75);
  panel->draw = [&a](ImmediateGui& gui) { DrawList(gui, a, 2); };
  Step(2);
  EXPECT_EQ(a.scroll, Vector2(0, 0));
}

class ScreenGuiWrap : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto files = sdl::FontSet::FindFiles();
    if (!files) GTEST_SKIP() << "fonts-noto-core and fonts-dejavu-core are needed";
    fonts = sdl::FontSet::Open(*files);
    ASSERT_TRUE(fonts);
    painter = std::make_unique<sdl::TextPainter>(*fonts);
    // Built without a front end or a scene, since wrapping needs only the fonts.
    gui = std::make_unique<ScreenGui>(*fonts, *painter, std::make_shared<sdl::GuiFrame>(), 360, 640);
  }
  // Adds up single advances at size 20, the size given to Wrap below, so a case can set its limit
  // at exactly the width of a chosen text.
  float Width(std::u32string_view text) {
    float w = 0.0f;
    for (const char32_t c : text) w += fonts->Advance(c, sdl::FontWeight::Regular, 20.0f);
    return w;
  }

  // Members are destroyed in reverse order, so gui goes before the painter and fonts it was built
  // from.
  std::shared_ptr<sdl::FontSet> fonts;
  std::unique_ptr<sdl::TextPainter> painter;
  std::unique_ptr<ScreenGui> gui;
};

TEST_F(ScreenGuiWrap, LinesBreakAtLineBreaksThenSpacesThenInsideLongWords) {
  struct Case {
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
  };
  // Empty text still gives one empty line. A line exactly as wide as the limit fits. One letter
  // less room breaks "aaa bbb" at its space, which is dropped. In "aa aaaaaa" the long word starts
  // on a new line before it is cut into "aaaa" and "aa", instead of filling up the first line.
  const Case cases[] = {
      {U"", 100.0f, {U""}},
      {U"ab\ncd", 1000.0f, {U"ab", U"cd"}},
      {U"aaa bbb", Width(U"aaa bbb"), {U"aaa bbb"}},
      {U"aaa bbb", Width(U"aaa bb"), {U"aaa", U"bbb"}},
      {U"aaaaaa", Width(U"aaaa"), {U"aaaa", U"aa"}},
      {U"aa aaaaaa", Width(U"aaaa"), {U"aa", U"aaaa", U"aa"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui->Wrap(c.text, 20.0f, c.width), c.lines) << encoding::Utf8::Encode(c.text);
  }
}

}  // namespace
