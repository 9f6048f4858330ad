// An item's sounds by index.
#include "castle/items/ItemAnimAudioPlay.h"

#include <gtest/gtest.h>

#include <string>

#include "core/assets/AudioManager.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::AudioLog;
using engine::GameObject;

// Plays sounds through the real audio manager and reads the result from the audio log, which
// counts plays by clip name.
class ItemSounds : public testing_support::EngineFixture {
 protected:
  ItemSounds() {
    // The root must be set before the clips are loaded below, and sound is switched on in the
    // record before the audio manager is created.
    engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/tests/fixtures/items");
    AudioLog::Clear();
    game::UserDataManager::Reset();
    GameObject::Create("InitGame").AddComponent<game::UpdateManager>();
    game::UserData record;
    record.soundEnabled = true;
    game::UserDataManager::Instance().SetUserData(record);
    GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
    Step(1);
    player = &GameObject::Create("Chest").AddComponent<game::ItemAnimAudioPlay>();
    // The order of loading fixes the indices: creak is 0, chime 1 and thud 2.
    for (const char* name : {"creak", "chime", "thud"}) player->audioArray.push_back(*engine::Resources::LoadAudioClip(std::string("Sound/") + name));
  }
  // The user data and the resource root are shared by the whole process, so they are put back for
  // later tests.
  ~ItemSounds() override {
    game::UserDataManager::Reset();
    engine::Resources::SetRoot({});
  }

  testing_support::ScopedDataDir dataDir;
  game::ItemAnimAudioPlay* player = nullptr;
};

TEST_F(ItemSounds, PlaysTheClipOfTheIndexOnce) {
  player->PlayAudioClip(2);
  Step(1);
  EXPECT_EQ(AudioLog::CountPlays("thud"), 1u);
  EXPECT_EQ(AudioLog::CountPlays("creak"), 0u);
}

TEST_F(ItemSounds, AnIndexPastTheClipsPlaysNothing) {
  // 3 is the first index past the three clips; -1 covers the other side.
  player->PlayAudioClip(3);
  player->PlayAudioClip(-1);
  Step(1);
  for (const char* name : {"creak", "chime", "thud"}) EXPECT_EQ(AudioLog::CountPlays(name), 0u) << name;
  EXPECT_TRUE(log.Contains("no sound 3"));
}

}  // namespace
