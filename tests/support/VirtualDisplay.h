// Test helper: an X server of its own (Xvfb) for tests that open the game's window; it stops
// with the object.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

class VirtualDisplay {
 public:
  // Starts Xvfb with one screen of `width` x `height`; waits at most `seconds` for it to say
  // which display it took.
  VirtualDisplay(int width, int height, int seconds = 20);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool running() const { return !name_.empty(); }
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  // Why the server did not start, when it did not.
  const std::string& whyNot() const { return whyNot_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string whyNot_;
};

}  // namespace testing_support
