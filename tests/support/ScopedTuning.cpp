// Test helper: the match-3 tuning changed for one test.
#include "support/ScopedTuning.h"

#include "core/config/PlayGameData.h"

namespace testing_support {

ScopedTuning::ScopedTuning() : saved_(game::PlayGameData::Instance().gameConfig) {}

ScopedTuning::~ScopedTuning() { game::PlayGameData::Instance().gameConfig = saved_; }

game::DemoConfig* ScopedTuning::operator->() const {
  return &game::PlayGameData::Instance().gameConfig;
}

}  // namespace testing_support
