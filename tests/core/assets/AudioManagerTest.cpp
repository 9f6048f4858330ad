// The sound service on virtual time: clips by folder, one-shots, loops and cool-downs, the
// music cross-fade and volume ramps, muting from the saved settings, and the story and idle rows.
#include "core/assets/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/TogglePlay.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "roles/IdleMusicManager.h"
#include "story/PlotMusicManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::AudioAction;
using engine::AudioLog;
using engine::AudioSource;
using engine::GameObject;
using game::AudioManager;
using game::EffectConfigData;
using game::MusicConfigData;
using game::UserDataManager;

// Frame time that adds up exactly in binary.
constexpr float kDt = 0.125f;

class AudioManagerTest : public testing_support::EngineFixture {
 protected:
  // The resource root must be set before a manager exists, because the manager takes its clips
  // from there. The play log and the user data are shared by the whole process, so both are
  // cleared to keep one test's plays and settings out of the next. Sound and music are enabled in
  // the record so that nothing is muted unless a test asks for it.
  explicit AudioManagerTest(const char* fixture = "audio") {
    engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/tests/fixtures/" + fixture);
    AudioLog::Clear();
    UserDataManager::Reset();
    GameObject& boot = GameObject::Create("InitGame");
    boot.AddComponent<game::UpdateManager>();
    game::UserData record;
    record.soundEnabled = true;
    record.musicEnabled = true;
    UserDataManager::Instance().SetUserData(record);
  }
  ~AudioManagerTest() override {
    UserDataManager::Reset();
    engine::Resources::SetRoot({});
  }

  // Kept out of the constructor so that derived fixtures can change the root or add other managers
  // first. Effect() and Music() go through the pointer set here, so a test must call this, or set
  // audio itself, before using them.
  AudioManager& Make() {
    audio = &GameObject::Create("AudioManager").AddComponent<AudioManager>();
    Step(1, kDt);  // the first frame applies the saved settings
    return *audio;
  }
  // at() throws for an unknown name, where operator[] would insert a null source and change the
  // sizes the tests compare.
  AudioSource& Effect(const std::string& name) { return *audio->soundDictionary.at(name); }
  AudioSource& Music(const std::string& name) { return *audio->musicDictionary.at(name); }

  testing_support::ScopedDataDir dataDir;
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EveryClipGetsASourceByName) {
  Make();
  ASSERT_EQ(audio->soundDictionary.size(), 3u);
  ASSERT_EQ(audio->musicDictionary.size(), 2u);
  for (const char* name : {"click", "boom", "knock"}) {
    EXPECT_FALSE(Effect(name).loop()) << name;
    EXPECT_FALSE(Effect(name).isPlaying()) << name;
    EXPECT_FLOAT_EQ(Effect(name).volume(), 1.0f);
  }
  for (const char* name : {"theme", "castle"}) {
    EXPECT_TRUE(Music(name).loop()) << name;
    EXPECT_FALSE(Music(name).isPlaying()) << name;
  }
  EXPECT_FLOAT_EQ(Effect("boom").clip()->length, 1.0f);
  EXPECT_EQ(AudioManager::Instance(), audio);
  EXPECT_TRUE(AudioLog::Events().empty()) << "nothing plays by itself";
}

TEST_F(AudioManagerTest, TheTemplateBuildsAManagerThatTakesTheReference) {
  Make();
  AudioManager::RegisterPrefab();
  // A second manager is built while the first is still alive. Instance() then moves to the new
  // one, which has loaded its own three effects rather than sharing the first one's sources.
  GameObject* built = engine::Prefabs::Instantiate(AudioManager::kPrefabPath);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name(), "AudioManager(Clone)");
  EXPECT_EQ(AudioManager::Instance(), built->GetComponent<AudioManager>()) << "the newest copy";
  EXPECT_EQ(built->GetComponent<AudioManager>()->soundDictionary.size(), 3u);
}

class DuplicateClips : public AudioManagerTest {
 protected:
  DuplicateClips() : AudioManagerTest("audio_duplicate") {}
};

TEST_F(DuplicateClips, AnEffectNameTakenTwiceKeepsTheFirstClip) {
  Make();
  EXPECT_EQ(audio->soundDictionary.size(), 2u);
  // The length tells which clip won: 0.5 s belongs to the one loaded first, and the later clip of
  // the same name is reported and dropped.
  EXPECT_FLOAT_EQ(Effect("click").clip()->length, 0.5f);
  EXPECT_TRUE(log.Contains("clip click of PlotSound is already loaded"));
}

TEST_F(AudioManagerTest, OneShotsOverlapAndALoopKeepsItsPitch) {
  Make();
  // Both shots are started in the same frame with no step between them, so two entries in
  // oneShots() mean that the second did not cut off the first.
  audio->PlayAudioEffect("click", false, 1.0f);
  audio->PlayAudioEffect("click", false, 1.0f);
  EXPECT_EQ(Effect("click").oneShots().size(), 2u);
  EXPECT_EQ(AudioLog::CountPlays("click"), 2u);

  audio->PlayAudioEffect("boom", true, 1.5f);
  EXPECT_TRUE(Effect("boom").loop());
  EXPECT_FLOAT_EQ(Effect("boom").pitch(), 1.5f);
  // Half a second passes so that the playback position has moved away from zero. Without it, the
  // check for a restart would pass even if the second call did nothing.
  Step(4, kDt);
  audio->PlayAudioEffect("boom", true, 1.5f);
  EXPECT_FLOAT_EQ(Effect("boom").time(), 0.0f) << "starts again from the beginning";
  audio->PlayAudioEffect("boom", false, 1.0f);
  EXPECT_FLOAT_EQ(Effect("boom").pitch(), 1.5f) << "a later shot keeps the looped pitch";
  EXPECT_EQ(AudioLog::Events().back().pitch, 1.5f);

  // An unknown name is ignored by both play overloads and by the stop. The log is asked for the
  // count because Effect("missing") would throw.
  audio->PlayAudioEffect("missing", false, 1.0f);
  audio->PlayAudioEffect("missing", 0.1f);
  audio->StopAudioEffect("missing", false);
  EXPECT_EQ(AudioLog::CountPlays("missing"), 0u);
}

struct CoolDownCase {
  float coolDown;
  int framesBlocked;  // whole frames after the first play during which replays play nothing
};

class CoolDown : public AudioManagerTest, public testing::WithParamInterface<CoolDownCase> {};

TEST_P(CoolDown, BlocksReplaysForItsTimePlusTheFrameItRunsOut) {
  const CoolDownCase c = GetParam();
  Make();
  audio->PlayAudioEffect("click", c.coolDown);
  audio->PlayAudioEffect("click", c.coolDown);
  EXPECT_EQ(AudioLog::CountPlays("click"), 1u);
  for (int frame = 1; frame <= c.framesBlocked; ++frame) {
    Step(1, kDt);
    // Replays are tried after every step but the last, and each must stay silent. The call after
    // the loop then has to be heard. The 5 s passed here would block for 40 more frames if a
    // refused replay restarted the count, so that last play would fail.
    if (frame < c.framesBlocked) {
      audio->PlayAudioEffect("click", 5.0f);  // does not extend the cool-down
      EXPECT_EQ(AudioLog::CountPlays("click"), 1u) << "frame " << frame;
    }
  }
  audio->PlayAudioEffect("click", c.coolDown);
  EXPECT_EQ(AudioLog::CountPlays("click"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoolDown,
                         testing::Values(CoolDownCase{0.0f, 1}, CoolDownCase{0.125f, 2},
                                         CoolDownCase{0.25f, 3}, CoolDownCase{0.3f, 4}));

TEST_F(AudioManagerTest, MusicCrossFadesOutOverHalfASecondAndInOverOne) {
  Make();
  audio->PlayAudioMusic("theme");
  // Thirteen frames are 1.625 s, just over the 0.5 s fade-out and 1 s fade-in together, so the
  // theme is at full volume before the change. Other tests use the same count to reach steady
  // music.
  Step(13, kDt);
  ASSERT_TRUE(Music("theme").isPlaying());
  ASSERT_FLOAT_EQ(Music("theme").volume(), 1.0f);

  // The name changes at once, while the sources follow over the next frames. Each fade-out step is
  // 0.125 / 0.5 = 0.25, and the first one is taken inside this call, so the theme is silent and
  // stopped after three more frames. The new music waits for that, so the two are not heard
  // together.
  audio->PlayAudioMusic("castle");
  EXPECT_EQ(audio->PlayingMusicName, "castle");
  // The fade-out takes its first step at once, with the last frame's time.
  const std::vector<float> outVolumes = {0.75f, 0.5f, 0.25f, 0.0f};
  EXPECT_FLOAT_EQ(Music("theme").volume(), outVolumes[0]);
  for (std::size_t frame = 1; frame < outVolumes.size(); ++frame) {
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Music("theme").volume(), outVolumes[frame]) << "frame " << frame;
    EXPECT_FALSE(Music("castle").isPlaying());
  }
  EXPECT_FALSE(Music("theme").isPlaying());

  Step(1, kDt);  // the new music starts silent
  EXPECT_TRUE(Music("castle").isPlaying());
  EXPECT_TRUE(Music("castle").loop());
  EXPECT_FLOAT_EQ(Music("castle").volume(), 0.0f);
  for (int frame = 1; frame <= 8; ++frame) {
    Step(1, kDt);
    // The fade-in lasts 1 s, so each frame adds 0.125 and the eighth reaches 1.0. The three frames
    // after the loop check that the volume stays there.
    EXPECT_FLOAT_EQ(Music("castle").volume(), frame * kDt) << "frame " << frame;
  }
  Step(3, kDt);
  EXPECT_FLOAT_EQ(Music("castle").volume(), 1.0f);
}

TEST_F(AudioManagerTest, TheSameMusicAgainRestartsFromTheBeginning) {
  Make();
  audio->PlayAudioMusic("theme");
  Step(20, kDt);
  ASSERT_GT(Music("theme").time(), 1.0f);
  audio->PlayAudioMusic("theme");
  // One fade step happens in the call and three in these frames, which brings the volume to zero
  // and stops the source. The fourth frame starts it again, and the time of that same frame is
  // already counted in its position.
  Step(3, kDt);
  EXPECT_FALSE(Music("theme").isPlaying()) << "faded out first";
  Step(1, kDt);
  EXPECT_TRUE(Music("theme").isPlaying());
  EXPECT_FLOAT_EQ(Music("theme").time(), kDt) << "started over in this frame";
}

TEST_F(AudioManagerTest, MusicWithoutAClipStopsAllMusicAndKeepsTheName) {
  Make();
  audio->PlayAudioMusic("theme");
  Step(13, kDt);
  // The request is recorded even though no source has this name, and the music that was playing
  // still fades out. PlayingMusicName therefore says what was asked for last, not what can be
  // heard.
  audio->PlayAudioMusic("nowhere");
  Step(10, kDt);
  EXPECT_FALSE(Music("theme").isPlaying());
  EXPECT_FALSE(Music("castle").isPlaying());
  EXPECT_EQ(audio->PlayingMusicName, "nowhere");

  audio->PlayAudioMusic("theme");
  Step(13, kDt);
  // Unlike a change of music, this stop has no fade: the source is silent with no frame stepped in
  // between, and the name is cleared.
  audio->StopAllBackgroundMusic();
  EXPECT_FALSE(Music("theme").isPlaying());
  EXPECT_EQ(audio->PlayingMusicName, "");
}

TEST_F(AudioManagerTest, MusicVolumeChangesAtOnceOrAlongARamp) {
  Make();
  audio->ChangeMusicVolume(0.1f, 1.0f);  // nothing asked for yet: nothing to ramp
  audio->PlayAudioMusic("theme");
  Step(13, kDt);
  audio->ChangeMusicVolume(0.1f);
  EXPECT_FLOAT_EQ(Music("theme").volume(), 0.1f);

  audio->ChangeMusicVolume(0.6f, 0.5f);  // from 0.1 to 0.6 over 0.5 s
  // The first frame still shows the starting volume. After that each frame adds 0.5 * 0.125 / 0.5
  // = 0.125, so the fifth frame reaches 0.6 and the sixth holds it. The comparison allows a small
  // error because 0.1 and 0.6 have no exact binary form.
  const std::vector<float> ramp = {0.1f, 0.225f, 0.35f, 0.475f, 0.6f, 0.6f};
  for (std::size_t frame = 0; frame < ramp.size(); ++frame) {
    Step(1, kDt);
    EXPECT_NEAR(Music("theme").volume(), ramp[frame], 1e-5f) << "frame " << frame + 1;
  }
  Step(1, kDt);
  // If the ramp's routine were still running, it would write 0.6 over this value during the next
  // two frames.
  audio->ChangeMusicVolume(0.9f);
  Step(2, kDt);
  EXPECT_FLOAT_EQ(Music("theme").volume(), 0.9f) << "the ramp has ended";
}

TEST_F(AudioManagerTest, MuteFollowsTheSavedSettingsFromTheFirstFrame) {
  game::UserData record;
  record.soundEnabled = false;
  record.musicEnabled = true;
  UserDataManager::Instance().SetUserData(record);
  // Make() is not used here because it steps a frame, and the state before that first frame is
  // what the next check looks at.
  audio = &GameObject::Create("AudioManager").AddComponent<AudioManager>();
  EXPECT_FALSE(Effect("click").mute()) << "not before the first frame";
  Step(1, kDt);
  EXPECT_TRUE(Effect("click").mute());
  EXPECT_TRUE(Effect("knock").mute());
  EXPECT_FALSE(Music("theme").mute());
  audio->PlayAudioEffect("click", false, 1.0f);
  // A muted shot is still logged as a play, with volume 0, so counting plays alone cannot tell
  // whether it was heard.
  EXPECT_EQ(AudioLog::Events().back().volume, 0.0f) << "a muted shot is not heard";

  // Later changes reach the sources inside the setter, with no frame stepped. Each setting touches
  // its own group: turning music off mutes "castle" and leaves "boom" audible.
  UserDataManager::Instance().SetSoundEnabled(true);
  EXPECT_FALSE(Effect("click").mute());
  UserDataManager::Instance().SetMusicEnabled(false);
  EXPECT_TRUE(Music("castle").mute());
  EXPECT_FALSE(Effect("boom").mute());
}

class Rows : public AudioManagerTest {
 protected:
  Rows() {
    plot = &GameObject::Create("PlotMusicManager").AddComponent<game::PlotMusicManager>();
    idle = &GameObject::Create("IdleMusicManager").AddComponent<game::IdleMusicManager>();
    // What the audio service itself reports; the story manager also ends rows that never end.
    AudioManager::plotEffectFinished = [this] { ++effectReports; };
  }
  // The callback is static and captures this fixture, so it has to be cleared here or a later
  // report would call into a destroyed object.
  ~Rows() override { AudioManager::plotEffectFinished = nullptr; }
  // Loop, Stop and Fade are used as 0 or 1 flags. At 0.125 s a frame, the fade-in takes four
  // frames and the fade-out two, and a repeating row stays silent for four frames between plays.
  static EffectConfigData EffectRow(const char* name, int loop, int stop, int fade = 0) {
    EffectConfigData row;
    row.EffectName = name;
    row.Loop = loop;
    row.Stop = stop;
    row.Fade = fade;
    row.LoopDelayTime = 0.5f;
    row.FadeInTime = 0.5f;
    row.FadeOutTime = 0.25f;
    return row;
  }
  static MusicConfigData MusicRow(const char* name, int loop, int stop, int fade = 0) {
    MusicConfigData row;
    row.MusicName = name;
    row.Loop = loop;
    row.Stop = stop;
    row.Fade = fade;
    row.LoopDelayTime = 1.0f;
    row.FadeInTime = 0.5f;
    row.FadeOutTime = 0.25f;
    return row;
  }
  game::PlotMusicManager* plot = nullptr;
  game::IdleMusicManager* idle = nullptr;
  int effectReports = 0;
};

TEST_F(Rows, APlainStoryEffectReportsAfterOneClipLength) {
  Make();
  plot->StartEffect(EffectRow("knock", 0, 0), 1);
  EXPECT_TRUE(Effect("knock").isPlaying());
  Step(6, kDt);  // 0.75 s of a 1 s clip
  EXPECT_EQ(effectReports, 0);
  // Ten frames make 1.25 s, past the end of the 1 s clip, and a count of exactly one shows that
  // the report is not repeated in the frames after it.
  Step(4, kDt);
  EXPECT_EQ(effectReports, 1);
  EXPECT_FALSE(Effect("knock").isPlaying());
}

TEST_F(Rows, ARepeatingStoryEffectPausesBetweenPlaysAndNeverReports) {
  Make();
  plot->StartEffect(EffectRow("knock", 1, 0), 1);
  Step(40, kDt);  // 5 s: plays of 1 s with 0.5 s of silence between them
  EXPECT_EQ(effectReports, 0);
  std::size_t plays = AudioLog::CountPlays("knock");
  // One cycle is 1 s of sound and 0.5 s of pause, so plays would start at 0, 1.5, 3 and 4.5 s. The
  // range allows for cycles that run a frame or so long and push the fourth start past 5 s.
  EXPECT_GE(plays, 3u);
  EXPECT_LE(plays, 4u);

  plot->StartEffect(EffectRow("knock", 0, 1), 1);
  EXPECT_FALSE(Effect("knock").isPlaying());
  plays = AudioLog::CountPlays("knock");
  Step(40, kDt);
  EXPECT_EQ(AudioLog::CountPlays("knock"), plays) << "the stop also ended its routine";
}

TEST_F(Rows, FadedRowsRampTheirSourceAndNeverReport) {
  Make();
  plot->StartEffect(EffectRow("boom", 0, 0, 1), 1);  // in over 0.5 s
  EXPECT_FLOAT_EQ(Effect("boom").volume(), 0.0f);
  Step(2, kDt);
  EXPECT_FLOAT_EQ(Effect("boom").volume(), 0.5f);
  Step(2, kDt);
  EXPECT_FLOAT_EQ(Effect("boom").volume(), 1.0f);

  // The fade-out takes two frames, so the volume is 0.5 after the first and the source stops on
  // the second. The volume then goes back to 1, since a later play without a fade would otherwise
  // be silent.
  plot->StartEffect(EffectRow("boom", 0, 1, 1), 1);  // out over 0.25 s
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Effect("boom").volume(), 0.5f);
  Step(1, kDt);
  EXPECT_FALSE(Effect("boom").isPlaying());
  EXPECT_FLOAT_EQ(Effect("boom").volume(), 1.0f) << "ready for the next play";
  // This is 2.5 s, longer than the clip, so a report tied to the clip's length would have arrived
  // by now.
  Step(20, kDt);
  EXPECT_EQ(effectReports, 0);
}

TEST_F(Rows, StoryMusicPlaysAndStopsAllMusic) {
  Make();
  audio->PlayAudioMusic("castle");
  Step(13, kDt);
  // A story row starts its source at once, without a cross-fade, and its Loop value of 0 replaces
  // the looping that music sources are created with. The stop row goes further than its own name:
  // it also silences "castle" and clears the playing name.
  plot->StartMusic(MusicRow("theme", 0, 0), 1);
  EXPECT_TRUE(Music("theme").isPlaying());
  EXPECT_FALSE(Music("theme").loop());
  EXPECT_EQ(audio->PlayingMusicName, "castle") << "story music leaves the name alone";
  plot->StartMusic(MusicRow("theme", 0, 1), 1);
  EXPECT_FALSE(Music("theme").isPlaying());
  EXPECT_FALSE(Music("castle").isPlaying());
  EXPECT_EQ(audio->PlayingMusicName, "");
}

TEST_F(Rows, StoppingUnderStoryControlEndsACrossFadeUnderWay) {
  Make();
  audio->PlayAudioMusic("theme");
  // Two frames are not enough for the music to start, since its source begins in the fourth frame
  // at the earliest. The stop therefore has to end the routine that would start it, not a source
  // that is already playing.
  Step(2, kDt);
  plot->currMusicData = MusicRow("theme", 0, 0);
  plot->StopStep();  // a music name: no effect source, yet every routine stops
  EXPECT_TRUE(plot->isStepFinished);
  Step(20, kDt);
  EXPECT_FALSE(Music("theme").isPlaying()) << "the cross-fade never got to start it";
}

TEST_F(Rows, AnIdleEffectReportsToItsRole) {
  Make();
  idle->currIdleEffectDataArray[3] = EffectRow("knock", 0, 0);
  idle->DealEffect(3);
  // The role number is the index into both arrays. After 1.25 s the 1 s clip is over, and role 2
  // is checked to show that the report reached role 3 alone. Role 7 lies outside the range and is
  // logged instead of indexed.
  Step(10, kDt);
  EXPECT_TRUE(idle->isIdleEffectStepFinishArray[3]);
  EXPECT_FALSE(idle->isIdleEffectStepFinishArray[2]);

  idle->DealEffect(7);
  EXPECT_TRUE(log.Contains("IdleMusicManager: no role 7"));
}

class TogglePlayTest : public AudioManagerTest {
 protected:
  // This runs after the base constructor has set the fixture folder and before Make() creates the
  // manager, so the manager loads the shipped clips instead.
  TogglePlayTest() {
    engine::Resources::SetRoot({});  // the shipped clips, "general_button" among them
  }
  static void Click(GameObject& go) {
    engine::PointerEventData data;
    engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
        &go, [&data](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
};

TEST_F(TogglePlayTest, AClickOnAnInteractableTogglePlaysTheButtonSound) {
  Make();
  GameObject& go = GameObject::Create<engine::RectTransform>("Toggle");
  auto& toggle = go.AddComponent<engine::Toggle>();
  go.AddComponent<game::TogglePlay>();
  Click(go);
  EXPECT_EQ(AudioLog::CountPlays("general_button"), 0u) << "not before its first frame";
  // Make() stepped its frame before the toggle existed, so the component needs a frame of its own
  // before it reacts to clicks.
  Step(1, kDt);
  Click(go);
  EXPECT_EQ(AudioLog::CountPlays("general_button"), 1u);
  toggle.SetInteractable(false);
  Click(go);
  EXPECT_EQ(AudioLog::CountPlays("general_button"), 1u);
}

TEST_F(TogglePlayTest, TheShippedClipsHoldEveryNameTheGameUses) {
  Make();
  for (const char* name : {"music_main", "music_castle", "music_game", "music_game_win", "sound_knock",
                           "sound_horn", "sound_cat"}) {
    EXPECT_TRUE(audio->musicDictionary.contains(name)) << name;
  }
  // Two of these names end in a space, which is part of the key: trimming them here would make the
  // lookup miss. The quotes in the failure message make such a space visible.
  for (const char* name :
       {"button", "general_button", "window_open", "window_close", "curtain_close", "curtain_open",
        "main_bubble", "new_task", "DailyBonus", "DoorOpen", "DoorClose", "CarpetMove", "KittyBankPurchase",
        "book_open", "book_close", "board_moving", "board_moving_up", "elements_match", "moving_fail",
        "cloud_spread", "collect_butterfly", "collect_ring", "collected_tick", "coin_collect", "coin_fly",
        "coins_buy_success", "scroll_collect", "scroll_fly", "comment_all", "congratulations", "level_fail",
        "music_game_reward", "gift_get", "gift_jump", "gift_open", "kuijia1", "moves_to_booster_fly",
        "to_boosters", "booster_to_coins", "boosters_collect", "boosters_rocket_bomb",
        "boosters_rocket_double", "booster3_double_bee", "booster6_gloves", "booster_crown",
        "booster_bee_fly", "wood_match_rope ", "JewelryBoxOpen ", "sound_knock", "sound_horn", "sound_cat"}) {
    // ASSERT rather than EXPECT, because Effect() would throw for a missing name and hide the
    // message.
    ASSERT_TRUE(audio->soundDictionary.contains(name)) << "'" << name << "'";
    EXPECT_GT(Effect(name).clip()->length, 0.0f) << name;
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
