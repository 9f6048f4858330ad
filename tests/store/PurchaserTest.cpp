// The purchase facade's start-up where this device has no store back-end.
#include "store/Purchaser.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/system/Application.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

class PurchaserTest : public testing_support::EngineFixture {
 protected:
  PurchaserTest() {
    engine::Application::Reset();
    engine::Runtime::Reset();
  }
};

// The boot retries every ten seconds for as long as the game runs.
TEST_F(PurchaserTest, AMissingStoreIsToldOnceAsAWarningHoweverOftenTheBootRetries) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  auto& purchaser = engine::GameObject::Create("Purchaser").AddComponent<game::Purchaser>();
  testing_support::LogCapture log;
  for (int i = 0; i < 5; ++i) purchaser.InitializePurchasing();
  EXPECT_FALSE(purchaser.IsInitialized());
  EXPECT_EQ(log.CountContaining("Purchaser: no store on this device"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(PurchaserTest, TriesWithoutInternetDoNotUseUpTheOneWarning) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  auto& purchaser = engine::GameObject::Create("Purchaser").AddComponent<game::Purchaser>();
  testing_support::LogCapture log;
  purchaser.InitializePurchasing();
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  purchaser.InitializePurchasing();
  EXPECT_EQ(log.CountContaining("Purchaser: no store on this device"), 1u);
}

}  // namespace
