// SDL events reach the engine as the touch, the wheel, the back key, letters, typed text, the
// quit path and the application pause and resume.
#include "sdl/EventPump.h"

#include <gtest/gtest.h>

#include "engine/system/Application.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Runtime.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using sdl::EventPump;

// Passes hand-made SDL events to EventPump::Handle and reads the outcome from the engine's Input,
// Runtime and Application. Input is checked after a Step, which turns the events handled so far
// into one frame's state, while pause, focus and quit are checked straight after Handle. The
// engine state is reached through static calls and not through an object of the test, so a test
// that asks to quit also resets the application.
constexpr int kScreenHeight = 1920;

class EventPumpTest : public testing_support::EngineFixture {};

// SDL_Event is a union in which every event struct begins with the type, so filling the button
// fields leaves the type as set.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// `state` is the mask of buttons held during the move, and 0 means that none is.
SDL_Event Motion(int x, int y, Uint32 state) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

// A nonzero `repeat` marks the key-downs that SDL sends by itself while a key is held.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST_F(EventPumpTest, LeftButtonIsTheTouchWithTheOriginAtTheBottom) {
  EventPump::Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 0), kScreenHeight);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts rows from the top and the engine from the bottom, so y becomes height - 1 - y: row
  // 0 gives 1919, and row 10 further down gives 1909.
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(100, kScreenHeight - 1, 0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  EventPump::Handle(Motion(120, 10, SDL_BUTTON_LMASK), kScreenHeight);
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The press belongs to a single frame, while the held state lasts until the release.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(120, kScreenHeight - 11, 0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

  EventPump::Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 10), kScreenHeight);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A released touch is still listed for the frame in which it ends, so game code can see the
  // Ended phase.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(EventPumpTest, OtherButtonsAndUnpressedMovesAreNotTouches) {
  EventPump::Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), kScreenHeight);
  EventPump::Handle(Motion(50, 50, 0), kScreenHeight);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(EventPumpTest, KeysMapToTheBackKeyAndLettersOnce) {
  struct Case {
    SDL_Keycode sdlKey;
    KeyCode key;
  };
  // Escape and the phone's back key share one engine key, and keys without a mapping give None.
  const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
                        {SDLK_m, KeyCode::M},           {SDLK_1, KeyCode::None},
                        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
                        {SDLK_UP, KeyCode::None},       {SDLK_RETURN, KeyCode::None}};
  for (const Case& c : cases) EXPECT_EQ(EventPump::KeyFor(c.sdlKey), c.key) << c.sdlKey;

  EventPump::Handle(Key(SDLK_ESCAPE), kScreenHeight);
  EventPump::Handle(Key(SDLK_q, 1), kScreenHeight);  // a repeat of a held key
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
  Step();
  // No key-up was sent, so it is the new frame alone that ends the press.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(EventPumpTest, AnArrowIsHeldFromItsPressToItsRelease) {
  EventPump::Handle(Key(SDLK_LEFT), kScreenHeight);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  // SDL's repeats while it is held are no new presses.
  EventPump::Handle(Key(SDLK_LEFT, 1), kScreenHeight);
  Step();
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
  // Key builds a key-down, so just the type has to change to make it the release of the same key.
  SDL_Event up = Key(SDLK_LEFT);
  up.type = SDL_KEYUP;
  EventPump::Handle(up, kScreenHeight);
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

TEST_F(EventPumpTest, TypedTextWithHeldBackspaceAndReturnIsTheFramesTypedString) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The two bytes after the h are one letter in UTF-8 and must come through unsplit. SDL_strlcpy
  // keeps within the event's fixed array and ends it with a zero.
  SDL_strlcpy(text.text.text, "h\xD8\xB3", sizeof text.text.text);
  EventPump::Handle(text, kScreenHeight);
  EventPump::Handle(Key(SDLK_BACKSPACE), kScreenHeight);
  EventPump::Handle(Key(SDLK_BACKSPACE, 1), kScreenHeight);  // held: repeats
  EventPump::Handle(Key(SDLK_KP_ENTER), kScreenHeight);
  EventPump::Handle(Key(SDLK_RETURN), kScreenHeight);
  Step();
  // Text and keys are joined in the order they arrived. Here the repeated Backspace does count,
  // unlike the repeated letter key in the mapping test, and both Enter keys give a newline.
  EXPECT_EQ(Input::inputString(), "h\xD8\xB3\b\b\n\n");
}

TEST_F(EventPumpTest, TheWheelIsTheScrollEvenWhenFlipped) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  EventPump::Handle(wheel, kScreenHeight);
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EventPump::Handle(wheel, kScreenHeight);
  Step();
  // A flipped wheel reports its steps with the opposite sign, so the sum is 2 - 1 = 1. Both events
  // fall in one frame and are added up.
  EXPECT_EQ(Input::mouseScrollDelta(), engine::Vector2(0, 1));
}

TEST_F(EventPumpTest, ClosingTheWindowQuitsThroughTheApplication) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EventPump::Handle(quit, kScreenHeight);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_TRUE(engine::Runtime::isQuitting());
  // The quit request would otherwise stay set for tests that run later in the same process.
  engine::Application::Reset();
}

// Window events share one type, and the kind of change sits in the `event` field.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Counts the pause hooks the engine hands out, as the game's lifecycle manager receives them.
class PauseCounter : public engine::Component {
 public:
  int pauses = 0;
  int resumes = 0;

 protected:
  // The conditional gives the counter itself and not a copy, so the increment lands on the chosen
  // field.
  void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

TEST_F(EventPumpTest, HidingOrLeavingTheWindowPausesAndComingBackResumes) {
  // `focusFollows` marks the row in which the engine's focus changes too; in the others the game
  // pauses but still counts as focused.
  const struct {
    const char* what;
    SDL_Event away;
    SDL_Event back;
    bool focusFollows;
  } cases[] = {
      {"minimise and restore", Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED), false},
      {"hide and show", Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN), false},
      {"focus lost and gained", Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED), true},
      {"phone background and foreground", App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new counter for each row keeps the expected counts at 1, and it is destroyed at the end of
    // the row so it hears nothing of the next.
    auto& counter = engine::GameObject::Create("Counter").AddComponent<PauseCounter>();
    Step();
    EventPump::Handle(c.away, kScreenHeight);
    EXPECT_TRUE(engine::Runtime::isPaused());
    EXPECT_EQ(engine::Application::isFocused(), !c.focusFollows);
    // The second report of the same thing (minimising also takes the focus) pauses nothing more.
    EventPump::Handle(c.away, kScreenHeight);
    EXPECT_EQ(counter.pauses, 1);
    EventPump::Handle(c.back, kScreenHeight);
    EXPECT_FALSE(engine::Runtime::isPaused());
    EXPECT_TRUE(engine::Application::isFocused());
    EXPECT_EQ(counter.resumes, 1);
    engine::Object::DestroyImmediate(&counter.gameObject());
  }
}

TEST_F(EventPumpTest, MovingOrResizingTheWindowPausesNothing) {
  // These arrive with the same SDL type as the events that pause, so the pump has to go by the
  // kind of change. Enter and leave concern the mouse pointer, not the focus.
  for (const Uint8 what : {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_EXPOSED,
                           SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_LEAVE}) {
    EventPump::Handle(Window(what), kScreenHeight);
    EXPECT_FALSE(engine::Runtime::isPaused()) << static_cast<int>(what);
  }
}

TEST_F(EventPumpTest, WindowEventsAskForARedrawAndInputDoesNot) {
  EXPECT_TRUE(EventPump::Handle(Window(SDL_WINDOWEVENT_EXPOSED), kScreenHeight));
  // SDL sends this when the contents of render targets are lost, so the picture must be drawn
  // again though nothing happened to the window.
  EXPECT_TRUE(EventPump::Handle(App(SDL_RENDER_TARGETS_RESET), kScreenHeight));
  // Input changes the picture only through the game's own drawing, so Handle returns false for it.
  EXPECT_FALSE(EventPump::Handle(Motion(5, 5, 0), kScreenHeight));
  EXPECT_FALSE(EventPump::Handle(Key(SDLK_a), kScreenHeight));
}

}  // namespace
