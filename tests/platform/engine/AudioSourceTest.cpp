// AudioSource: the play-head on the clock, loops, overlapping one-shots, and the audio record.
#include "engine/audio/AudioSource.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"

namespace {

using engine::AudioAction;
using engine::AudioClipRef;
using engine::AudioLog;
using engine::AudioSource;

// Drives one source on a "Music" object in frames of 0.1 s and compares its state and the audio
// log with the time that has passed. The song lasts 1 s and the click 0.25 s, so each end falls on
// a frame that can be worked out. The clip and the one-shots run side by side: Stop ends both,
// while a one-shot running out leaves the clip alone. Tests index the log from 0, so it has to be
// empty when each one starts.
class AudioSourceTest : public testing_support::EngineFixture {
 protected:
  static constexpr float kDt = 0.1f;
  AudioSourceTest() : source(engine::GameObject::Create("Music").AddComponent<AudioSource>()) {}
  AudioSource& source;
  const AudioClipRef song{"music_main", std::nullopt, 1.0f};
  const AudioClipRef click{"button", std::nullopt, 0.25f};
};

TEST_F(AudioSourceTest, ClipPlaysToItsEndThenStops) {
  source.SetClip(song);
  source.Play();
  // Five frames reach 0.5 s; the six that follow pass the 1 s length, and the log then shows End,
  // the action for a clip that ran out, not Stop.
  Step(5, kDt);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
  Step(6, kDt);
  EXPECT_FALSE(source.isPlaying());
  ASSERT_EQ(AudioLog::Events().size(), 2u);
  EXPECT_EQ(AudioLog::Events()[0].action, AudioAction::Play);
  EXPECT_EQ(AudioLog::Events()[1].action, AudioAction::End);
  EXPECT_EQ(AudioLog::Events()[1].clip, "music_main");
}

TEST_F(AudioSourceTest, LoopWrapsAndTimeScaleDoesNotSlowIt) {
  source.SetClip(song);
  source.SetLoop(true);
  source.SetPitch(2);
  engine::Time::SetTimeScale(0.1f);
  source.Play();
  // The play-head moves by real time times pitch: 7 x 0.1 x 2 = 1.4 s, which wraps to 0.4 s. Had
  // the time scale of 0.1 counted, it would stand at 0.14 s.
  Step(7, kDt);  // 1.4 s of clip
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.4f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  source.SetClip(song);
  source.Play();
  source.PlayOneShot(click);
  Step(1, kDt);
  source.PlayOneShot(click, 0.5f);
  EXPECT_EQ(source.oneShots().size(), 2u);
  // The first click is now 0.3 s old and over, the second only 0.2 s. One more frame takes the
  // second to 0.3 s and ends it as well.
  Step(2, kDt);
  EXPECT_EQ(source.oneShots().size(), 1u);  // the first ended after 0.25 s
  Step(1, kDt);
  EXPECT_TRUE(source.oneShots().empty());
  EXPECT_TRUE(source.isPlaying());  // the clip goes on
  EXPECT_EQ(AudioLog::CountPlays("button"), 2u);
  // Entry 0 is the song and entry 1 the first click, so entry 2 is the second click with the
  // volume scale it was given.
  EXPECT_FLOAT_EQ(AudioLog::Events()[2].volume, 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlayHead) {
  source.SetClip(song);
  source.Play();
  Step(2, kDt);
  source.Pause();
  Step(5, kDt);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.2f, 1e-4f);
  // UnPause carries on from the held 0.2 s, so one frame gives 0.3 s and not 0.1 s.
  source.UnPause();
  Step(1, kDt);
  EXPECT_NEAR(source.time(), 0.3f, 1e-4f);
}

TEST_F(AudioSourceTest, StopMuteAndDisableAreRecorded) {
  source.SetClip(song);
  source.SetVolume(0.8f);
  source.SetMute(true);
  source.Play();
  source.SetMute(false);
  source.PlayOneShot(click);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.oneShots().empty());
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();  // refused while inactive
  const auto& e = AudioLog::Events();
  // The five are Play while muted, the one-shot, a Stop covering both, Play again, and the Stop
  // caused by deactivation. The refused Play adds a log line but no event.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].volume, 0.0f);  // muted
  EXPECT_FLOAT_EQ(e[1].volume, 0.8f);
  EXPECT_EQ(e[2].action, AudioAction::Stop);
  EXPECT_EQ(e[4].action, AudioAction::Stop);
  EXPECT_TRUE(log.Contains("disabled audio source"));
}

TEST_F(AudioSourceTest, PlayOnAwakeAndPlayWithoutClip) {
  source.Play();
  EXPECT_TRUE(log.Contains("without a clip"));
  auto& go = engine::GameObject::Create("Fx");
  // The object is inactive while the component is added, which leaves time to set the clip;
  // activation then starts it without a call to Play.
  go.SetActive(false);
  auto& fx = go.AddComponent<AudioSource>();
  fx.SetClip(click);
  go.SetActive(true);
  EXPECT_TRUE(fx.isPlaying());
  EXPECT_EQ(AudioLog::Events().back().source, "Fx");
}

TEST_F(AudioSourceTest, ClipWithoutFileTakesItsLengthFromTheTable) {
  testing_support::ScopedTempDir root;
  std::filesystem::create_directories(root.path() / "Audio");
  // No sound file exists under this root, so the 0.3 s can only come from the table.
  std::ofstream(root.path() / "Audio" / "ClipLengths.json") << R"({"Sound/gift_open": 0.3})";
  engine::Resources::SetRoot(root.path());
  const auto clip = engine::Resources::LoadAudioClip("Sound/gift_open");
  // The root is shared state and is put back before the ASSERT, which would leave the test early
  // on failure.
  engine::Resources::SetRoot({});
  ASSERT_TRUE(clip);
  source.SetClip(*clip);
  source.Play();
  Step(2, kDt);
  EXPECT_TRUE(source.isPlaying());
  Step(1, kDt);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ZeroLengthClipEndsOnTheNextFrame) {
  source.SetClip(AudioClipRef{"silence", std::nullopt, 0.0f});
  source.Play();
  // Play doesn't end an empty clip on the spot; the end is noticed when a frame advances it.
  EXPECT_TRUE(source.isPlaying());
  Step(1, kDt);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
