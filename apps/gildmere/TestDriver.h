// The game's test driver for headless and development runs: opens a level after the boot,
// plays a script of timed input through the front end's input path, fixes the wall clock and
// writes the player record and the level's state when the run ends. Nothing acts unless its
// flag is given.
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   wait S                  S seconds of game time
//   tap NAME                press and release at the centre of the active object NAME, or of
//                           the first NAME under the path "A/B/NAME"
//   press X Y / release X Y screen pixels from the top-left corner, as the window's mouse
//   drag X1 Y1 X2 Y2 S      press, move over S seconds, release
//   swipe R1,C1 R2,C2       cell to neighbouring cell of the current board, row 0 at the bottom
//   tapcell R,C             press and release on a cell of the current board
//   key NAME [SECONDS]      Escape (the back key), Left, Right or a letter, held SECONDS (default:
//                           one frame)
//   until TEXT S            until a log line (after the last one an earlier until matched)
//                           holds TEXT, at most S seconds
//   autoplay on|off         the level plays its hint's move itself once the board settles
//   pause / resume          the window loses its focus / gets it back: the app goes to the
//                           background (it saves and schedules the reminders) and returns
//   quit                    ends the run as closing the window does (the game saves)
//   shot FILE.png           writes the frame
//   include FILE            the steps of the script FILE (relative to this script's folder)
// A step that cannot be done stops the run with exit status 3 and one line naming the step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/system/CommandLine.h"

namespace sdl {
class FrontEnd;
}

namespace gildmere {

struct DriverFlags {
  std::optional<int64_t> level;
  std::optional<std::string> input;
  std::optional<int64_t> clock;
  std::optional<std::string> dumpRecord;
  std::optional<std::string> dumpLevel;
  std::optional<std::string> record;
};

class TestDriver {
 public:
  static constexpr int kStepFailed = 3;

  static void AddFlags(engine::CommandLine& commandLine, DriverFlags& flags);
  // Whether the script asks for frames to be drawn (a shot step).
  static bool NeedsPictures(const DriverFlags& flags);
  // Before the first scene: reads the script, fixes the clock, hooks into the frame. The reason
  // (naming the line) when the script cannot be read.
  static std::optional<std::string> Start(const DriverFlags& flags, sdl::FrontEnd* frontEnd);
  // After the loop: writes the dumps. The step failure's reason, when a step failed.
  static std::optional<std::string> Finish();
};

}  // namespace gildmere
