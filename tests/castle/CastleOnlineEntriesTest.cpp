// The castle's online entries follow the connection and the server's settings.
#include <gtest/gtest.h>

#include "castle/CastleSceneUIManager.h"
#include "core/Config.h"
#include "core/GeneralConfig.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"
#include "support/OnlineFakes.h"

namespace {

// Checks which online entries the castle display shows as the connection and the chat bot's
// settings change. The fixture hangs three buttons on a display and switches the chat bot on in
// the shared configuration. The tests change one condition at a time, call RefreshLiveOps
// themselves and read the active state at once, so no frame has to pass.
class OnlineEntries : public testing_support::EngineFixture {
 protected:
  OnlineEntries() {
    display = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    // The loop runs over the addresses of the display's own fields, so each assignment fills the
    // display. The buttons share one name and are told apart only by field.
    for (auto* slot : {&display->chatBotBtn, &display->tournamentBtn, &display->luckyDrawBtn}) {
      *slot = &engine::GameObject::Create("entry", &display->transform()).AddComponent<engine::Button>();
    }
    // The configuration is static and one test leaves it without chat bot settings, so each test
    // sets it anew.
    game::GeneralConfig::GameConfig->ChatBot = game::ChatBotConfig{true};
  }
  bool Shown(const engine::Handle<engine::Button>& b) const { return b->gameObject().activeSelf(); }

  testing_support::OnlineWorld online;
  game::CastleSceneUIManager* display = nullptr;
};

TEST_F(OnlineEntries, OfflineEveryOnlineEntryIsHidden) {
  online.nakama->isOnline = false;
  display->RefreshLiveOps();
  EXPECT_FALSE(Shown(display->chatBotBtn));
  EXPECT_FALSE(Shown(display->tournamentBtn));
  EXPECT_FALSE(Shown(display->luckyDrawBtn));
}

TEST_F(OnlineEntries, TheChatBotShowsOnlineWhileItsSettingsAreActive) {
  online.nakama->isOnline = true;
  display->RefreshLiveOps();
  EXPECT_TRUE(Shown(display->chatBotBtn));
  game::GeneralConfig::GameConfig->ChatBot = game::ChatBotConfig{false};
  display->RefreshLiveOps();
  EXPECT_FALSE(Shown(display->chatBotBtn));
  // The third state: no settings at all must hide the entry just as inactive settings do.
  game::GeneralConfig::GameConfig->ChatBot.reset();
  display->RefreshLiveOps();
  EXPECT_FALSE(Shown(display->chatBotBtn));
}

}  // namespace
