// Audio sources heard through the mixer: plays, one-shots, stops, pauses and gone sources.
#include "sdl/AudioMirror.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "sdl/SceneScan.h"
#include "support/EngineFixture.h"

namespace {

// Drives engine audio sources frame by frame and counts the voices the mirror holds for them.
// Frame steps the engine first and then passes Sync a newly collected list of sources, so a call
// on a source shows in the count only after the next Frame. The tests that count live voices skip
// when the mixer has no device; the last one brings its own silent mixer.
class AudioMirrorTest : public testing_support::EngineFixture {
 protected:
  AudioMirrorTest() {
    mixer = sdl::MixerAudio::Open();  // the dummy driver under ctest
    mirror = std::make_unique<sdl::AudioMirror>(*mixer);
  }

  engine::AudioSource& MakeSource(const std::string& name, std::optional<engine::AudioClipRef> clip) {
    auto& source = engine::GameObject::Create(name).AddComponent<engine::AudioSource>();
    // Without this a source could start by itself, and the counts would no longer depend on the
    // test's own calls.
    source.SetPlayOnAwake(false);
    source.SetClip(std::move(clip));
    return source;
  }
  // One frame of the game, then what the front end does after it.
  void Frame() {
    Step();
    mirror->Sync(sdl::SceneScan::Collect().audioSources);
  }

  const engine::AudioClipRef click{"click", std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/sdl/click.wav", 0.1f};
  std::unique_ptr<sdl::MixerAudio> mixer;
  // Holds a reference to the mixer, so it is declared after it and destroyed before it.
  std::unique_ptr<sdl::AudioMirror> mirror;
};

TEST_F(AudioMirrorTest, PlayStopPauseAndOneShots) {
  if (mixer->output() != sdl::AudioOutput::Device) GTEST_SKIP() << "no audio driver at all here";
  auto& music = MakeSource("Music", click);
  // The clip's length is just 0.1, so without the loop the voice could run out between frames and
  // the count would fall by itself.
  music.SetLoop(true);
  music.Play();
  Frame();
  EXPECT_EQ(mirror->voiceCount(), 1u);
  music.Pause();
  Frame();
  EXPECT_EQ(mirror->voiceCount(), 1u);  // held, not dropped
  music.UnPause();
  music.PlayOneShot(click, 0.5f);
  Frame();
  // One voice for the looping clip and one for the one-shot; the Stop below has to end both.
  EXPECT_EQ(mirror->voiceCount(), 2u);
  music.Stop();
  Frame();
  EXPECT_EQ(mirror->voiceCount(), 0u);
}

TEST_F(AudioMirrorTest, ReplayingRestartsTheOneVoice) {
  if (mixer->output() != sdl::AudioOutput::Device) GTEST_SKIP() << "no audio driver at all here";
  auto& source = MakeSource("Sound", click);
  source.SetLoop(true);
  // Two plays inside one frame and another after a Sync cover both ways in which a second voice
  // could appear.
  source.Play();
  source.Play();
  Frame();
  source.Play();
  Frame();
  EXPECT_EQ(mirror->voiceCount(), 1u);
}

TEST_F(AudioMirrorTest, ClipsWithoutFilesAndGoneSourcesAreSilent) {
  if (mixer->output() != sdl::AudioOutput::Device) GTEST_SKIP() << "no audio driver at all here";
  auto& tableOnly = MakeSource("Music", engine::AudioClipRef{"music_main", std::nullopt, 30.0f});
  tableOnly.Play();
  auto& looping = MakeSource("Loop", click);
  looping.SetLoop(true);
  looping.Play();
  Frame();
  EXPECT_TRUE(tableOnly.isPlaying());  // the play-head runs on its table length
  EXPECT_EQ(mirror->voiceCount(), 1u);
  // The source is gone at once and missing from the next scan, so the mirror must drop the voice
  // because its source is absent. The looping reference must not be used after this.
  engine::Object::DestroyImmediate(&looping.gameObject());
  Frame();
  EXPECT_EQ(mirror->voiceCount(), 0u);
}

TEST_F(AudioMirrorTest, SilentOutputTakesEverythingQuietly) {
  auto silent = sdl::MixerAudio::Silent();
  sdl::AudioMirror quiet(*silent);
  auto& source = MakeSource("Music", click);
  source.Play();
  source.PlayOneShot(click);
  // Frame would sync the fixture's mirror, so the step and the sync are done by hand for the
  // silent one.
  Step();
  quiet.Sync(sdl::SceneScan::Collect().audioSources);
  EXPECT_EQ(quiet.voiceCount(), 0u);
  // The source still counts as playing, so game code that waits on it behaves the same without
  // sound.
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
