// The development switches, at the values of the shipped configuration.
#pragma once

#include <cstdint>

namespace game {

// Holds process-wide switches as mutable inline statics, so every source file that includes the
// header reads and writes the same variables. A change made at run time is seen by all later
// readers and lasts until it is overwritten or the process ends.
class TestConfig {
 public:
  static inline bool active = false;
  static inline int32_t startLevel = 1;
  static inline bool levelPlus = true;
  static inline int32_t scrollNum = 8888;
  static inline int32_t startStage = 8;
  static inline int32_t startTask = 1;
  static inline bool cinemaMode = false;
  static inline bool idleDirectorMode = false;
  static inline bool roleMoveTest = false;
  static inline bool isEnableDebug = false;
  static inline bool isCommitBugToServer = true;
  static inline bool isShowBugWindow = false;
  static inline bool isAutoMatch = false;
  static inline bool isEnableFrameAndMemoryInfo = false;
  static inline bool noCoin = false;
  static inline bool noLife = false;
};

}  // namespace game
