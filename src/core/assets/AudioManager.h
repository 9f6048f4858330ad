// The sound service: effects by clip name (with an optional cool-down against bursts), music
// with a cross-fade, music volume ramps, muting from the saved settings, and the music and
// effect rows of the castle stories and idle routines.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/config/EffectConfigData.h"
#include "core/config/MusicConfigData.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace game {

// One source per clip on the manager's own object, keyed by clip name. Main thread only;
// timing runs on the scaled frame time. Names without a clip are ignored everywhere.
class AudioManager : public engine::Component, public SingletonComponent<AudioManager> {
 public:
  // The newest awake manager; null before one wakes.
  static AudioManager* Instance() { return Current(); }

  // The template the boot object builds the manager from.
  static constexpr std::string_view kPrefabPath = "Prefabs/Common/AudioManager";
  // Registers that template (an object "AudioManager" with the manager) unless one is there.
  static void RegisterPrefab();

  // Clip folders under the audio resources.
  static constexpr std::string_view kSoundFolder = "Sound";
  static constexpr std::string_view kPlotSoundFolder = "PlotSound";
  static constexpr std::string_view kMusicFolder = "Music";
  // The cross-fade of PlayAudioMusic.
  static constexpr float kMusicFadeOutTime = 0.5f;
  static constexpr float kMusicFadeInTime = 1.0f;

  // loop false: one more overlapping shot of the clip. loop true: the source loops at pitch
  // `speed` and starts again from the beginning; the pitch stays for later shots.
  void PlayAudioEffect(const std::string& audioEffectName, bool loop, float speed);
  // One shot unless the name is still cooling down; then it cools down for `time` seconds.
  void PlayAudioEffect(const std::string& audioEffectName, float time);
  // Stops the named effect; with underPlotControl also every routine of the manager (fades,
  // loops, a cross-fade under way, story and idle rows), whatever the name.
  void StopAudioEffect(const std::string& audioEffectName, bool underPlotControl);

  // Fades every music source out over 0.5 s, then starts the named music looping and fades it
  // in over 1 s. PlayingMusicName is set at once, even to a name without music.
  void PlayAudioMusic(const std::string& musicName);
  void StopAllBackgroundMusic();
  // The volume of the PlayingMusicName source, at once or linearly over `time` seconds on the
  // frame loop's normal list.
  void ChangeMusicVolume(float volume);
  void ChangeMusicVolume(float volume, float time);

  void SetAudioEffectMute(bool isMute);
  void SetAudioMusicMute(bool isMute);
  // The mute state last set.
  bool IsAudioEffectMute() const { return effectMuted_; }
  bool IsAudioMusicMute() const { return musicMuted_; }

  // A story row or an idle row: Stop 0 starts it (faded in when Fade is 1), Stop 1 stops the
  // routine of its slot and the sound (faded out when Fade is 1). Only plain, non-repeating
  // effect rows report their end, to PlotMusicManager or IdleMusicManager.
  void PlotPlayMusic(const MusicConfigData& musicData);
  void PlotPlayEffect(const EffectConfigData& effectData);
  void IdlePlayMusic(const MusicConfigData& musicData, int roleType);
  void IdlePlayEffect(const EffectConfigData& effectData, int roleType);
  // Whether an effect clip of that name is loaded.
  bool HasEffect(std::string_view name) const { return Find(Kind::Effect, name) != nullptr; }

  std::map<std::string, engine::Handle<engine::AudioSource>, std::less<>> soundDictionary;
  std::map<std::string, engine::Handle<engine::AudioSource>, std::less<>> musicDictionary;
  engine::Coroutine musicCoroutine;
  engine::Coroutine effectCoroutine;
  engine::Coroutine idleMusicCoroutine;
  engine::Coroutine idleEffectCoroutine;
  std::map<std::string, float, std::less<>> AudioEffectDic;
  std::vector<std::string> delList;
  std::string PlayingMusicName;

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Who hears of a plain effect row's end.
  enum class Reporter { Plot, Idle };

  struct Row : SoundPlayback {
    std::string name;
  };
  enum class Kind { Music, Effect };

  void LoadFolder(std::string_view folder, Kind kind);
  engine::AudioSource* Find(Kind kind, std::string_view name) const;
  // "Stop" as the row routines mean it: all music, or that one effect source.
  void StopRowSound(Kind kind, const std::string& name);
  void PlayRow(Kind kind, const Row& row, engine::Coroutine& slot, Reporter reporter, int roleType);

  engine::Routine MusicCrossFade(std::string musicName);
  engine::Routine PlainRow(Kind kind, Row row, Reporter reporter, int roleType);
  engine::Routine FadeInRow(Kind kind, Row row);
  engine::Routine FadeOutRow(Kind kind, Row row);
  // Repeats the row's clip forever: stop, wait LoopDelayTime, start, wait one clip length.
  engine::Routine RepeatRow(Kind kind, Row row);

  void CoolDownStep(float deltaTime);

    bool effectMuted_ = false;
  bool musicMuted_ = false;
};

}  // namespace game
