// The test driver: its flags, the input script and the dumps at the end of a run.
#include "TestDriver.h"

#include "GameScenes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataFields.h"
#include "core/app/SceneTransManager.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/system/Application.h"
#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "engine/objects/EngineHooks.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/loop/Time.h"
#include "engine/loop/WallClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tools/boardsim/BoardSimulator.h"
#include "level/GameLogic/GameLogic.h"
#include "online/core/UserDeltaDTO.h"
#include "sdl/EventPump.h"
#include "startup/InitGame/InitGame.h"
#include "sdl/FrontEnd.h"
#include "savefile/NrbfJson.h"

namespace gildmere {
namespace {

// The boot has shown the start menu: the level can be opened as the level-start dialog would.
constexpr std::string_view kBootDone = "InitGame: start menu shown";
// The time a swipe takes from its first cell to its second, as the script gives none; at 60 frames
// a second that is about 12 moves.
constexpr float kSwipeSeconds = 0.2f;

// A new kind needs a branch in ParseLine and a case in RunSteps that returns or calls done.
// Without the case the loop there would run the same step again without end.
enum class Kind { Wait, Tap, Hold, Press, Release, Drag, Swipe, Key, Type, Until, Shot, Autoplay, TapCell, Quit, Dump, Pause, Resume };

// One flat record serves all kinds, and the members a kind does not use keep their zeros. seconds
// is a duration for wait, hold and drag but a time limit for until.
struct Step {
  Kind kind = Kind::Wait;
  int line = 0;
  std::string text;  // the line as written, for the reason of a failure
  std::string name;  // tap, hold: object; key: key; until: text; shot, dump: file
  float seconds = 0.0f;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
};

// A point in SDL's window pixels: origin at the top-left corner.
struct Pixel {
  float x = 0;
  float y = 0;
};

// Everything the driver keeps between Start, the frames and Finish. The log listener writes lines
// and bootDone, so those two and linesSeen are used under logMutex; the other members are used
// without it.
struct State {
  DriverFlags flags;
  sdl::FrontEnd* frontEnd = nullptr;
  std::vector<Step> steps;
  std::size_t next = 0;
  // The running step: when it began and, for moves, its end points.
  bool begun = false;
  // In seconds of unscaled game time, so a changed time scale does not stretch the script's waits.
  double startedAt = 0;
  Pixel from, to;
  // Set once the button went down for a tap, hold, drag or swipe; it tells the later frames of the
  // step to move or release instead of pressing again.
  bool pressed = false;
  std::optional<std::string> failure;
  // --level: 0 waiting for the boot, 1 the castle is loading, 2 the game scene asked for.
  int levelPhase = 0;

  std::mutex logMutex;
  std::vector<std::string> lines;
  std::size_t linesSeen = 0;  // lines before this were matched by an earlier until
  bool bootDone = false;
  // --record: the fields to write over the loaded record, until they are written.
  std::optional<nlohmann::json> recordFields;
};

// Built on first use and shared by the whole process, so there is one script and one run per
// process.
State& S() {
  static State state;
  return state;
}

// Fills step from one script line and returns the reason when the line is wrong, none when it is
// good. The first word picks the branch, which reads its arguments from the same stream, so the
// order of the reads is the order in the script. After a failure step may be half filled and must
// not be used.
std::optional<std::string> ParseLine(const std::string& raw, int number, Step& step) {
  std::istringstream in(raw);
  std::string word;
  in >> word;
  step.line = number;
  step.text = raw;
  const auto bad = [&](const std::string& why) {
    return "input line " + std::to_string(number) + " (" + raw + "): " + why;
  };
  // The whole word has to be a number: for "1.5s" the parse stops at the s, end is not at the
  // terminator and the word is refused.
  const auto number_of = [&](float& out) {
    std::string t;
    if (!(in >> t)) return false;
    char* end = nullptr;
    out = std::strtof(t.c_str(), &end);
    return end != t.c_str() && *end == '\0';
  };
  // A cell is one word without blanks: "3,4" gives row 3 and column 4, while "3, 4" is refused
  // because its first word holds only one number.
  const auto cell_of = [&](int& r, int& c) {
    std::string t;
    if (!(in >> t)) return false;
    return std::sscanf(t.c_str(), "%d,%d", &r, &c) == 2 && t.find(',') != std::string::npos;
  };
  // Takes the remainder of the line without its leading blanks, so a name may hold blanks: "tap
  // Play Button" gives "Play Button".
  const auto rest = [&] {
    std::string r;
    std::getline(in, r);
    const auto first = r.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : r.substr(first);
  };
  const auto nothing_left = [&] {
    std::string t;
    return !(in >> t);
  };
  if (word == "wait") {
    step.kind = Kind::Wait;
    if (!number_of(step.seconds) || step.seconds < 0 || !nothing_left()) return bad("wants: wait SECONDS");
  } else if (word == "tap") {
    step.kind = Kind::Tap;
    step.name = rest();
    if (step.name.empty()) return bad("wants: tap NAME");
  } else if (word == "hold") {
    // hold NAME SECONDS: the name may hold blanks, the seconds come last.
    step.kind = Kind::Hold;
    const std::string text = rest();
    // Splitting at the last blank turns "Play Button 1.5" into the name "Play Button" and the
    // limit "1.5". Without a blank both stay empty and the check below refuses the line.
    const auto space = text.find_last_of(' ');
    char* end = nullptr;
    const std::string limit = space == std::string::npos ? std::string() : text.substr(space + 1);
    step.seconds = std::strtof(limit.c_str(), &end);
    step.name = space == std::string::npos ? std::string() : text.substr(0, space);
    if (limit.empty() || end == limit.c_str() || *end != '\0' || step.seconds < 0 || step.name.empty()) {
      return bad("wants: hold NAME SECONDS");
    }
  } else if (word == "press" || word == "release") {
    step.kind = word == "press" ? Kind::Press : Kind::Release;
    if (!number_of(step.x1) || !number_of(step.y1) || !nothing_left()) return bad("wants: " + word + " X Y");
  } else if (word == "drag") {
    step.kind = Kind::Drag;
    if (!number_of(step.x1) || !number_of(step.y1) || !number_of(step.x2) || !number_of(step.y2) ||
        !number_of(step.seconds) || step.seconds < 0 || !nothing_left()) {
      return bad("wants: drag X1 Y1 X2 Y2 SECONDS");
    }
  } else if (word == "swipe") {
    step.kind = Kind::Swipe;
    if (!cell_of(step.r1, step.c1) || !cell_of(step.r2, step.c2) || !nothing_left()) {
      return bad("wants: swipe ROW,COL ROW,COL");
    }
    // Row and column distances must add up to 1: from 3,4 to 3,5 is 0 + 1 and passes, the diagonal
    // 4,5 gives 2 and the same cell gives 0.
    if (std::abs(step.r1 - step.r2) + std::abs(step.c1 - step.c2) != 1) return bad("the cells are not neighbours");
  } else if (word == "tapcell") {
    step.kind = Kind::TapCell;
    if (!cell_of(step.r1, step.c1) || !nothing_left()) return bad("wants: tapcell ROW,COL");
  } else if (word == "key") {
    step.kind = Kind::Key;
    step.name = rest();
    // The cast is needed because isalpha is undefined for negative values, which a byte of UTF-8
    // text can be where char is signed.
    const bool letter = step.name.size() == 1 && std::isalpha(static_cast<unsigned char>(step.name[0]));
    if (step.name != "Escape" && !letter) return bad("the keys are Escape and the letters A to Z");
  } else if (word == "type") {
    // type TEXT: UTF-8 text as the window's text input hands it over, to the focused field.
    step.kind = Kind::Type;
    step.name = rest();
    if (step.name.empty()) return bad("wants: type TEXT");
  } else if (word == "until") {
    step.kind = Kind::Until;
    std::string text = rest();
    // The limit is the last word, so "boot is ready 30" waits up to 30 seconds for "boot is
    // ready". A single word has no limit and is refused.
    const auto space = text.find_last_of(' ');
    if (space == std::string::npos) return bad("wants: until TEXT SECONDS");
    char* end = nullptr;
    const std::string limit = text.substr(space + 1);
    step.seconds = std::strtof(limit.c_str(), &end);
    step.name = text.substr(0, space);
    if (end == limit.c_str() || *end != '\0' || step.seconds < 0 || step.name.empty()) {
      return bad("wants: until TEXT SECONDS");
    }
  } else if (word == "autoplay") {
    // The level's own test auto-play: the hint's move (or a bomb) once the board settles.
    step.kind = Kind::Autoplay;
    step.name = rest();
    if (step.name != "on" && step.name != "off") return bad("wants: autoplay on|off");
  } else if (word == "quit") {
    step.kind = Kind::Quit;
    if (!nothing_left()) return bad("wants: quit");
  } else if (word == "pause" || word == "resume") {
    step.kind = word == "pause" ? Kind::Pause : Kind::Resume;
    if (!nothing_left()) return bad("wants: " + word);
  } else if (word == "shot") {
    step.kind = Kind::Shot;
    step.name = rest();
    if (step.name.empty()) return bad("wants: shot FILE.png");
  } else if (word == "dump") {
    step.kind = Kind::Dump;
    step.name = rest();
    if (step.name.empty()) return bad("wants: dump FILE");
  } else {
    return bad("unknown step \"" + word + "\"");
  }
  return std::nullopt;
}

// An include line names a script whose steps come in its place, its path relative to the
// including script's folder.
std::optional<std::string> ReadScript(const std::filesystem::path& path, std::vector<Step>& steps, int depth = 0) {
  // Steps are appended in reading order, and an include adds its own at the point where it stands.
  // On a failure the vector keeps those read so far, so the caller has to drop the script.
  std::ifstream in(path);
  if (!in) return "--input: cannot read " + path.string();
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Scripts with Windows line ends leave a carriage return here, which would otherwise become
    // part of the last name or number.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const auto first = raw.find_first_not_of(" \t");
    if (first == std::string::npos || raw[first] == '#') continue;
    const std::string line = raw.substr(first);
    if (line.rfind("include ", 0) == 0) {
      const std::string name = line.substr(8);
      // The outermost script has depth 0, so a file eight includes down may not include another.
      // This also stops a script that includes itself.
      if (depth >= 8) return path.string() + " line " + std::to_string(number) + ": includes nest too deep";
      if (auto why = ReadScript(path.parent_path() / name, steps, depth + 1)) return why;
      continue;
    }
    Step step;
    // Line numbers count within each file, so an error from an included script also names its
    // file.
    if (auto why = ParseLine(line, number, step)) return depth == 0 ? why : path.filename().string() + ": " + *why;
    steps.push_back(std::move(step));
  }
  return std::nullopt;
}

bool WriteJson(const std::string& path, const nlohmann::ordered_json& json) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << json.dump(2) << "\n";
  return static_cast<bool>(out);
}

// The player record as JSON, every field by name (--dump-record's form).
// Every field by name in its JSON form, the one --record (and the save sync) reads.
bool DumpRecord(const std::string& file) {
  std::vector<std::string> fields;
  // Naming every field as changed makes the delta below carry the full record instead of a part.
  game::UserDataFields::ForEach([&fields](const char* name, auto) { fields.emplace_back(name); });
  const game::UserDeltaDTO record =
      game::UserDeltaDTO::FromChangedFields(&game::UserDataManager::Instance().userData(), fields);
  return WriteJson(file, record.changes);
}

void Fail(const Step& step, const std::string& why) {
  State& s = S();
  // The first failure is kept, as later ones are often its result. It also stops the loop in
  // RunSteps, and Finish hands it to the caller once the run has ended.
  if (s.failure) return;
  s.failure = "input line " + std::to_string(step.line) + " (" + step.text + "): " + why;
  engine::Application::Quit();
}

// Through the same mapping the window's mouse takes.
void Mouse(Uint32 type, Pixel at) {
  SDL_Event event{};
  event.type = type;
  // Window events carry whole pixels, so the fractions of a position are cut off.
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    // Marks the left button as held during the move, which is what tells a drag from a hovering
    // mouse.
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
  }
  sdl::EventPump::Handle(event, engine::Screen::height());
}

// The window losing its focus to another and getting it back: the phone's home button and the
// return to the app.
void Focus(Uint8 change) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = change;
  sdl::EventPump::Handle(event, engine::Screen::height());
}

void Key(const std::string& name) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  // ParseLine let only Escape or a single letter through, so name[0] exists. Upper and lower case
  // give the same key: for "C" the offset is 2, which is SDLK_c.
  event.key.keysym.sym = name == "Escape" ? SDLK_ESCAPE
                                          : static_cast<SDL_Keycode>(SDLK_a + (std::tolower(name[0]) - 'a'));
  sdl::EventPump::Handle(event, engine::Screen::height());
}

// Text input carries at most 31 bytes an event: longer text goes in pieces cut between characters.
void TypeText(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // With 30 plain letters followed by a two-byte character, the cut at 31 would fall on that
    // character's second byte. The loop below steps back to 30, and the character starts the next
    // piece.
    std::size_t end = std::min(text.size(), at + 31);
    while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    const std::string piece = text.substr(at, end - at);
    // At most 31 bytes are copied into a zeroed event, so the terminating zero is already in
    // place.
    std::copy(piece.begin(), piece.end(), event.text.text);
    sdl::EventPump::Handle(event, engine::Screen::height());
    at = end;
  }
}

// Engine screen points count rows from the bottom; window pixels from the top.
Pixel FromScreen(engine::Vector2 p) { return {p.x, static_cast<float>(engine::Screen::height() - 1) - p.y}; }

// Gives the window pixel of a world point as the main camera sees it, none without such a camera.
// The rows are flipped on the way: in a window 720 high, screen row 0 becomes pixel row 719.
// Whether the point lies inside the window is not checked.
std::optional<Pixel> WorldPixel(engine::Vector3 world) {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return std::nullopt;
  const engine::Vector3 p = camera->WorldToScreenPoint(world);
  return FromScreen({p.x, p.y});
}

// Finds where to press an object by name, and sets why when it returns none. An interface element
// is pressed at the centre of its rectangle and needs no camera; another object is pressed at its
// position seen through the main camera.
std::optional<Pixel> CentreOf(const std::string& name, std::string& why) {
  engine::GameObject* go = engine::GameObject::Find(name);
  if (go == nullptr) {
    why = "no active object named " + name;
    return std::nullopt;
  }
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&go->transform())) {
    return FromScreen(engine::RectTransformUtility::ScreenCenter(*rect));
  }
  auto at = WorldPixel(go->transform().position());
  if (!at) why = "no main camera shows " + name;
  return at;
}

// The pixel of a cell on the board now in play, worked out anew at each call. Without a level, a
// board, such a cell or a camera it returns none and says in why which was lacking.
std::optional<Pixel> CellPixel(int row, int col, std::string& why) {
  const game::GameLogic* logic = game::GameLogic::Instance();
  const game::Board* board = logic != nullptr ? logic->currentBoard.get() : nullptr;
  if (board == nullptr) {
    why = "no board is in play";
    return std::nullopt;
  }
  const game::Cell* cell = board->CellAt(row, col);
  if (cell == nullptr) {
    why = "cell " + std::to_string(row) + "," + std::to_string(col) + " is not on the board of " +
          std::to_string(board->MaxRow) + " rows and " + std::to_string(board->MaxCol) + " columns";
    return std::nullopt;
  }
  auto at = WorldPixel(cell->transform().position());
  if (!at) why = "no main camera shows the board";
  return at;
}

// Looks for text from the first line no earlier until has used up. A match at index 4 moves
// linesSeen to 5, so two equal until steps need two log lines. Lines logged before the step began
// still count, and a miss leaves the mark where it was for the next frame.
bool FindLogLine(const std::string& text) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.logMutex);
  for (std::size_t i = s.linesSeen; i < s.lines.size(); ++i) {
    if (s.lines[i].find(text) != std::string::npos) {
      s.linesSeen = i + 1;
      return true;
    }
  }
  return false;
}

// As a player would: the start menu lets the preloaded scene in, then the level-start dialog
// switches to the game scene.
void OpenLevel() {
  State& s = S();
  if (!s.flags.level || s.levelPhase == 2) return;
  // Each phase is tried once a frame and returns while its condition is not met, so nothing here
  // blocks the game.
  if (s.levelPhase == 0) {
    {
      // The lock ends with this block: the log listener takes the same mutex, which is not
      // recursive, so no call that may log should run while it is held.
      std::lock_guard<std::mutex> lock(s.logMutex);
      if (!s.bootDone) return;
    }
    // The level goes into the record before any scene is let in, so that a scene starting up
    // afterwards finds it there.
    game::UserDataManager::Instance().SetLevel(static_cast<int32_t>(*s.flags.level));
    game::InitGame* boot = game::InitGame::Instance();
    // When the boot preloaded the game scene itself, letting it in is enough and the castle phase
    // is skipped.
    if (boot != nullptr && boot->asyncGameScene) {
      boot->asyncGameScene->SetAllowSceneActivation(true);
      s.levelPhase = 2;
      return;
    }
    if (boot != nullptr && boot->asyncMainScene) boot->asyncMainScene->SetAllowSceneActivation(true);
    s.levelPhase = 1;
    return;
  }
  // Switching has to wait until the castle is the active scene, which takes some frames after its
  // activation was allowed.
  if (engine::SceneManager::GetActiveScene().name() != gildmere::GameScenes::kCastleScene) return;
  s.levelPhase = 2;
  game::SceneTransManager* scenes = game::SceneTransManager::Instance();
  if (scenes == nullptr) {
    // Set directly because Fail needs a script step to name and there may be none.
    s.failure = "--level: the boot left no scene switcher";
    engine::Application::Quit();
    return;
  }
  scenes->TransTo(game::SceneType::GameScene);
}

// Runs the script; a step that emits input ends the frame's work.
void RunSteps() {
  State& s = S();
  // Read once, so all the steps finished within this frame share the same moment. In the switch,
  // continue goes on to the next step in the same frame and return waits for the next frame.
  const double now = engine::Time::unscaledTimeAsDouble();
  while (s.next < s.steps.size() && !s.failure) {
    const Step& step = s.steps[s.next];
    // A step's clock starts in the frame that first reaches it, so elapsed is 0 there and "wait 0"
    // passes at once. Time by which the step before overran is not carried over.
    if (!s.begun) {
      s.begun = true;
      s.startedAt = now;
      s.pressed = false;
    }
    const double elapsed = now - s.startedAt;
    // step still refers to the finished step after this, since the vector does not change during
    // the run.
    const auto done = [&] {
      ++s.next;
      s.begun = false;
    };
    std::string why;
    switch (step.kind) {
      case Kind::Wait:
        if (elapsed < step.seconds) return;
        done();
        continue;
      case Kind::Until:
        // The log is searched before the time is checked, so a line that came in the last frame
        // still counts.
        if (FindLogLine(step.name)) {
          done();
          continue;
        }
        if (elapsed >= step.seconds) Fail(step, "no log line held \"" + step.name + "\" within the time");
        return;
      case Kind::Press:
        Mouse(SDL_MOUSEBUTTONDOWN, {step.x1, step.y1});
        done();
        return;
      case Kind::Release:
        Mouse(SDL_MOUSEBUTTONUP, {step.x1, step.y1});
        done();
        return;
      case Kind::Key:
        Key(step.name);
        done();
        return;
      case Kind::Type:
        TypeText(step.name);
        done();
        return;
      case Kind::Pause:
        engine::Debug::Log("TestDriver: pause");
        Focus(SDL_WINDOWEVENT_FOCUS_LOST);
        done();
        return;
      case Kind::Resume:
        engine::Debug::Log("TestDriver: resume");
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        done();
        return;
      case Kind::Quit:
        // As the player closing the game: it saves and ends.
        done();
        // The step was marked done first; otherwise Finish would report the quit itself as
        // unfinished. Steps left over after it are still reported.
        engine::Application::Quit();
        return;
      case Kind::Autoplay:
        // The switch stays as set until another autoplay step changes it; the script goes on at
        // once.
        game::TestConfig::isAutoMatch = step.name == "on";
        done();
        continue;
      case Kind::Dump:
        if (!DumpRecord(step.name)) {
          Fail(step, "the record could not be written to " + step.name);
          return;
        }
        done();
        continue;
      case Kind::Shot:
        if (s.frontEnd == nullptr || !s.frontEnd->WriteFrame(step.name)) {
          Fail(step, "the frame could not be written to " + step.name);
          return;
        }
        done();
        continue;
      case Kind::Tap:
      case Kind::Hold:
      case Kind::TapCell: {
        // Press and release fall in different frames, so the game sees the button held for at
        // least one frame between them.
        if (!s.pressed) {
          const auto at = step.kind == Kind::TapCell ? CellPixel(step.r1, step.c1, why) : CentreOf(step.name, why);
          if (!at) {
            Fail(step, why);
            return;
          }
          s.from = *at;
          Mouse(SDL_MOUSEBUTTONDOWN, s.from);
          s.pressed = true;
          return;
        }
        // The time counts from the frame of the press, so "hold NAME 0" behaves like a tap.
        if (step.kind == Kind::Hold && elapsed < step.seconds) return;
        // The release uses the pixel saved at the press, so an object that moved or vanished
        // meanwhile does not matter.
        Mouse(SDL_MOUSEBUTTONUP, s.from);
        done();
        return;
      }
      case Kind::Drag:
      case Kind::Swipe: {
        float seconds = step.seconds;
        if (!s.pressed) {
          // Both ends are fixed at the press; a board that moves afterwards does not bend the
          // path.
          if (step.kind == Kind::Drag) {
            s.from = {step.x1, step.y1};
            s.to = {step.x2, step.y2};
          } else {
            const auto a = CellPixel(step.r1, step.c1, why);
            // The second cell is looked up only when the first was found, so why keeps the reason
            // for the first one that failed.
            const auto b = a ? CellPixel(step.r2, step.c2, why) : std::nullopt;
            if (!a || !b) {
              Fail(step, why);
              return;
            }
            s.from = *a;
            s.to = *b;
          }
          Mouse(SDL_MOUSEBUTTONDOWN, s.from);
          s.pressed = true;
          return;
        }
        if (step.kind == Kind::Swipe) seconds = kSwipeSeconds;
        // The share of the way covered, capped at 1: a swipe 0.05 seconds after its press has t =
        // 0.25, so between x 100 and x 180 the mouse is at 120. The cap puts the last move exactly
        // on the end point, and a drag of 0 seconds jumps there in one move.
        const float t = seconds <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(elapsed / seconds));
        const Pixel at{s.from.x + (s.to.x - s.from.x) * t, s.from.y + (s.to.y - s.from.y) * t};
        Mouse(SDL_MOUSEMOTION, at);
        if (t < 1.0f) return;
        // The release follows the last move in the same frame and at the same pixel.
        Mouse(SDL_MOUSEBUTTONUP, at);
        done();
        return;
      }
    }
  }
}

// Before any scene past the start menu reads the record.
void ApplyRecord() {
  State& s = S();
  if (!s.recordFields) return;
  {
    std::lock_guard<std::mutex> lock(s.logMutex);
    if (!s.bootDone) return;
  }
  // The delta holds just the fields named in the file, so the rest of the loaded record is left
  // alone.
  game::UserDeltaDTO delta;
  delta.changes = nlohmann::ordered_json(*s.recordFields);
  game::UserDataManager& records = game::UserDataManager::Instance();
  delta.ApplyToUserData(&records.userData());
  records.Save(false);
  // The texts took their language from the record at the boot: a language given here switches
  // them, as the language dialog does.
  if (s.recordFields->contains("language")) game::LanguageConfig::ChangeLangage(records.userData().language);
  // Clearing the fields makes this a single write; in later frames the function returns at its
  // first check.
  s.recordFields.reset();
}

// Runs once a frame, and the order matters: the record's fields are written before OpenLevel sets
// the level and lets a scene in, so --level wins over a level given in --record. The script does
// not wait for the boot; a script that needs the start menu has to wait for it with an until step.
void OnFrame() {
  ApplyRecord();
  OpenLevel();
  RunSteps();
}

}  // namespace

// The parser is given pointers into f, so f must stay alive and in place until the arguments are
// parsed.
void TestDriver::AddFlags(engine::CommandLine& cl, DriverFlags& f) {
  cl.AddInteger("level", "N", "open the game scene on level N once the boot is done (sets the record's level)",
                &f.level, 1, 100000);
  cl.AddText("input", "FILE", "play the input script FILE (see README: wait, tap, hold, press, release, drag, swipe, tapcell, key, until, autoplay, pause, resume, quit, shot, dump)",
             &f.input);
  cl.AddInteger("clock", "UNIX_SECONDS", "start the wall clock at that moment; it advances with game time",
                &f.clock, 0, 253402300799);
  cl.AddText("record", "FILE",
             "once the boot is done, set the record's fields named in the JSON object in FILE (names as --dump-record writes them)",
             &f.record);
  cl.AddText("dump-record", "FILE", "write the player record as JSON when the run ends", &f.dumpRecord);
  cl.AddText("dump-level", "FILE", "write the level's state (boardsim's report) when the run ends in the game scene",
             &f.dumpLevel);
}

// Tells before the run whether the script, its includes among it, takes a shot. It reads into a
// vector of its own, so the driver's state is not touched. A script with an error counts as
// needing none, since Start reads it again and reports the reason.
bool TestDriver::NeedsPictures(const DriverFlags& flags) {
  if (!flags.input) return false;
  std::vector<Step> steps;
  if (ReadScript(*flags.input, steps)) return false;
  return std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Kind::Shot; });
}

// Checks all the input files before the frame hook is added, so a bad script or record ends the
// run at its start with a reason. It has to be called before the boot logs its start menu line:
// the listener hears only what is logged after it was added.
std::optional<std::string> TestDriver::Start(const DriverFlags& flags, sdl::FrontEnd* frontEnd) {
  State& s = S();
  s.flags = flags;
  s.frontEnd = frontEnd;
  if (flags.input) {
    if (auto why = ReadScript(*flags.input, s.steps)) return why;
  }
  if (flags.clock) {
    const int64_t start = engine::WallClock::TicksFromUnixSeconds(*flags.clock);
    // The start moment is copied into the function and unscaled game time is added to it: 30
    // seconds into the run the clock stands at start plus 30 times kTicksPerSecond.
    engine::WallClock::SetOverride([start] {
      return start + static_cast<int64_t>(engine::Time::unscaledTimeAsDouble() *
                                          static_cast<double>(engine::WallClock::kTicksPerSecond));
    });
  }
  if (flags.record) {
    std::ifstream in(*flags.record, std::ios::binary);
    const bool opened = in.is_open();
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value,
    // which the next check refuses.
    nlohmann::json fields = opened ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!opened || fields.is_discarded() || !fields.is_object()) {
      return "--record: " + *flags.record + " is not a readable JSON object";
    }
    s.recordFields = std::move(fields);
  }
  // A run with just --clock or the dump flags needs no frame hook, and without the listener its
  // log lines are not collected.
  if (!flags.level && !flags.input && !flags.record) return std::nullopt;
  engine::Debug::AddLogListener([](const std::string& message, const std::string&, engine::LogType) {
    State& st = S();
    std::lock_guard<std::mutex> lock(st.logMutex);
    // Each message is kept, as a later until step may look for it.
    st.lines.push_back(message);
    if (message.find(kBootDone) != std::string::npos) st.bootDone = true;
  });
  engine::EngineHooks::Add(engine::FrameStage::Input, &OnFrame);
  return std::nullopt;
}

// Called when the run has ended, to write the dumps and give the reason of a failed run, none when
// it went well. A dump that cannot be written is only reported on stderr and does not change the
// returned reason.
std::optional<std::string> TestDriver::Finish() {
  State& s = S();
  // A headless run draws nothing, so the front end never says which pictures it lacked.
  const bool driven = s.flags.input || s.flags.level || s.flags.record;
  for (const std::string& path : driven ? engine::Resources::SpritesWithoutFile() : std::vector<std::string>{}) {
    engine::Debug::Log("TestDriver: sprite " + path + " has no picture, it would be drawn as a placeholder");
  }
  if (s.flags.dumpRecord) {
    if (!DumpRecord(*s.flags.dumpRecord)) {
      std::fprintf(stderr, "gildmere: --dump-record: cannot write %s\n", s.flags.dumpRecord->c_str());
    }
  }
  if (s.flags.dumpLevel) {
    const game::GameLogic* logic = game::GameLogic::Instance();
    // GameLogic exists only while a level does, so a run that ended in another scene has no board
    // to report.
    if (logic == nullptr) {
      std::fprintf(stderr, "gildmere: --dump-level: the run did not end in the game scene\n");
    } else if (!WriteJson(*s.flags.dumpLevel, game::BoardSimulator::StateReport(logic, logic->boardArray))) {
      std::fprintf(stderr, "gildmere: --dump-level: cannot write %s\n", s.flags.dumpLevel->c_str());
    }
  }
  // A run closed from outside in the middle of the script counts as failed, and the reason names
  // the step that was pending. A failure recorded earlier is kept, as it says more.
  if (!s.failure && s.next < s.steps.size()) {
    const Step& step = s.steps[s.next];
    s.failure = "input line " + std::to_string(step.line) + " (" + step.text + "): the run ended before it was done";
  }
  return s.failure;
}

}  // namespace gildmere
