// Test helper: a new player record for as long as it lives, whose last finished task a test
// sets.
#pragma once

#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"

namespace testing_support {

class FreshRecord {
 public:
  FreshRecord() {
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().SetUserData(game::UserData{});
  }
  ~FreshRecord() { game::UserDataManager::Reset(); }
  FreshRecord(const FreshRecord&) = delete;
  FreshRecord& operator=(const FreshRecord&) = delete;

  static void LastFinished(int stage, int task) {
    game::UserData& record = game::UserDataManager::Instance().userData();
    record.LastFinishTaskStage = stage;
    record.LastFinishTaskID = task;
  }
};

}  // namespace testing_support
