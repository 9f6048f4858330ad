// Sound with and without an audio device: never a failure, silence when there is none.
#include "sdl/MixerAudio.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/system/Resources.h"

#include "support/LogCapture.h"

namespace {

using sdl::AudioOutput;
using sdl::Looping;
using sdl::MixerAudio;

// Points SDL at an audio driver that does not exist, as on a machine without sound.
class NoAudioDevice {
 public:
  // The old value is copied into a string before setenv runs, since the pointer from getenv may no
  // longer be good once the environment changes.
  NoAudioDevice() {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  ~NoAudioDevice() {
    // With no earlier value kept, the variable is removed rather than left holding an empty driver
    // name, so later tests find the environment as it was.
    if (previous_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }
  }

 private:
  std::string previous_;
};

TEST(MixerAudio, NoDeviceMeansSilentPlaybackNotFailure) {
  testing_support::LogCapture log;
  // Declared after the log and before the mixer is opened: the message about the device is
  // captured, the missing driver is already in force when Open runs, and the environment is
  // restored only after the mixer is gone.
  NoAudioDevice none;
  const auto audio = MixerAudio::Open();
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->output(), AudioOutput::Silent);
  EXPECT_TRUE(log.Contains("no audio device"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

  engine::AudioClipRef clip{"click", std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/sdl/click.wav", 0.1f};
  // The clip names a sound file, so the -1 comes from the missing device and not from a clip
  // without a file. No voice was started, and the calls on voice 0 below must still do no harm.
  EXPECT_EQ(audio->Play(clip, 1.0f, Looping::Once), -1);
  EXPECT_FALSE(audio->IsPlaying(0));
  audio->SetVolume(0, 0.5f);
  audio->Stop(0);
  audio->StopAll();
}

TEST(MixerAudio, DeviceClipWithoutFileIsSilent) {
  testing_support::LogCapture log;
  const auto audio = MixerAudio::Open();  // the dummy driver under ctest
  ASSERT_TRUE(audio);
  // A length of 12 seconds but no file. Playing it gives -1, like the silent mixer, and must not
  // count as an error in the log.
  const engine::AudioClipRef tableOnly{"music_main", std::nullopt, 12.0f};
  EXPECT_EQ(audio->Play(tableOnly, 1.0f, Looping::Loop), -1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST(MixerAudio, DeviceDecodesAndPlaysAFileAndReportsABrokenOneOnce) {
  testing_support::LogCapture log;
  const auto audio = MixerAudio::Open();
  ASSERT_TRUE(audio);
  if (audio->output() != AudioOutput::Device) GTEST_SKIP() << "no audio driver at all here";
  const std::filesystem::path fixtures = std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/sdl";
  // Looping keeps the 0.1 second clip going, so it cannot run out between Play and the IsPlaying
  // check.
  const int voice = audio->Play({"click", fixtures / "click.wav", 0.1f}, 0.5f, Looping::Loop);
  EXPECT_GE(voice, 0);
  EXPECT_TRUE(audio->IsPlaying(voice));
  audio->Stop(voice);
  EXPECT_FALSE(audio->IsPlaying(voice));

  const engine::AudioClipRef broken{"broken", fixtures / "broken.ogg", 1.0f};
  EXPECT_EQ(audio->Play(broken, 1.0f, Looping::Once), -1);
  EXPECT_EQ(audio->Play(broken, 1.0f, Looping::Once), -1);
  // Both plays fail with -1, but only the first may write the message, or a clip played often
  // would flood the log.
  EXPECT_EQ(log.CountContaining("does not decode"), 1u);
}

// Every clip of the shipped length table has its sound file, the mixer decodes it, and it plays
// as long as the table says (the game times stories and screens by the table).
TEST(MixerAudio, EveryShippedClipDecodesToItsTableLength) {
  const auto audio = MixerAudio::Open();
  ASSERT_TRUE(audio);
  if (audio->output() != AudioOutput::Device) GTEST_SKIP() << "no audio driver at all here";
  // The root is shared by the whole process, so it is set back to empty at the end of the test.
  engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "resources");
  const auto table = engine::Resources::LoadText("Audio/ClipLengths.json");
  ASSERT_TRUE(table);
  const nlohmann::json lengths = nlohmann::json::parse(*table);
  ASSERT_TRUE(lengths.is_object());
  // Each key is a clip path under the resource root and each value its length in seconds. A length
  // of 12.0 accepts decoded sounds from 11.98 to 12.02.
  for (const auto& [path, seconds] : lengths.items()) {
    const auto clip = engine::Resources::LoadAudioClip(path);
    ASSERT_TRUE(clip) << path;
    ASSERT_TRUE(clip->file) << path << " has no sound file";
    const auto decoded = audio->DecodedSeconds(*clip->file);
    ASSERT_TRUE(decoded) << path << " does not decode";
    EXPECT_NEAR(*decoded, seconds.get<double>(), 0.02) << path;
  }
  engine::Resources::SetRoot({});
}

TEST(MixerAudio, ABrokenFileHasNoLength) {
  testing_support::LogCapture log;
  const auto audio = MixerAudio::Open();
  ASSERT_TRUE(audio);
  if (audio->output() != AudioOutput::Device) GTEST_SKIP() << "no audio driver at all here";
  const std::filesystem::path fixtures = std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/sdl";
  EXPECT_FALSE(audio->DecodedSeconds(fixtures / "broken.ogg"));
  // If nothing was decoded, value_or gives -1, which is outside the accepted 0.05 to 0.15 seconds,
  // so the check fails without reading an empty optional.
  EXPECT_NEAR(audio->DecodedSeconds(fixtures / "click.wav").value_or(-1), 0.1, 0.05);
}

}  // namespace
