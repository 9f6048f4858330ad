// The Myket back-end's store pages, opened through the device's address handler.
#include "store/MyketStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "support/EngineFixture.h"

namespace {

class MyketStoreTest : public testing_support::EngineFixture {
 protected:
  // The recorded addresses start empty.
  MyketStoreTest() {
    engine::Application::Reset();
    engine::Runtime::Reset();
  }
};

TEST_F(MyketStoreTest, RatingAndStorePagesAreTheGamesMyketPages) {
  auto& store = engine::GameObject::Create("Purchaser").AddComponent<game::MyketStore>();
  store.OpenStoreRate();
  store.OpenStorePage();
  EXPECT_EQ(engine::Application::OpenedURLs(),
            (std::vector<std::string>{"myket://comment?id=com.qemragames.gildmere",
                                      "myket://download/com.qemragames.gildmere"}));
}

}  // namespace
