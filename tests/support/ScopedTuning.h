// Test helper: the match-3 tuning changed for one test and put back afterwards.
#pragma once

#include "core/config/DemoConfig.h"

namespace testing_support {

class ScopedTuning {
 public:
  ScopedTuning();
  ~ScopedTuning();
  ScopedTuning(const ScopedTuning&) = delete;
  ScopedTuning& operator=(const ScopedTuning&) = delete;

  // The live tuning, to change.
  game::DemoConfig* operator->() const;

 private:
  game::DemoConfig saved_;
};

}  // namespace testing_support
