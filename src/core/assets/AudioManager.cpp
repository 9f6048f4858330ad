// The sound service.
#include "core/assets/AudioManager.h"

#include <memory>
#include <utility>

#include "core/app/ActionUpdate.h"
#include "core/hooks/IdleEffectListener.h"
#include "core/hooks/PlotEffectListener.h"
#include "core/log/DebugUtils.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// Loads the clips of three folders at Awake into two dictionaries of sources, which the play,
// stop, fade and mute calls then work on. Two clocks move sound over time: coroutines of the
// manager run the cross-fade and the story and idle rows, while the frame loop runs cool-downs and
// volume ramps, so StopAllCoroutines leaves those going. Rows pass through PlayRow, which picks a
// routine by Stop and Fade and keeps a started one in its caller's slot for a later Stop row.
// Routines hold handles and test them before touching a source again after a wait, as it may be
// gone by then.
float ClipLength(const engine::AudioSource& source) {
  return source.clip() ? source.clip()->length : 0.0f;
}

// One frame's share of a fade lasting `time` seconds; a fade of no length is done at once.
float FadeStep(float time) { return time > 0.0f ? engine::Time::deltaTime() / time : 1.0f; }

}  // namespace

void AudioManager::RegisterPrefab() {
  if (engine::Prefabs::Exists(kPrefabPath)) return;
  engine::Prefabs::Register(std::string(kPrefabPath), [](engine::Transform& parent) -> engine::GameObject& {
    engine::GameObject& go = engine::GameObject::Create("AudioManager", &parent);
    go.AddComponent<AudioManager>();
    return go;
  });
}

void AudioManager::Awake() {
  // The newest copy takes the reference.
  ClaimInstance();
  // Both effect folders fill soundDictionary, so their clip names share one space: a plot clip
  // named like one from the first folder is logged and skipped, and the earlier one stays.
  LoadFolder(kSoundFolder, Kind::Effect);
  LoadFolder(kPlotSoundFolder, Kind::Effect);
  LoadFolder(kMusicFolder, Kind::Music);

  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) {
    DebugUtils::LogError(DebugType::Other, "AudioManager: no frame loop for the sound cool-downs");
    return;
  }
  // The frame loop can outlive this manager, so the callback holds a handle instead of `this` and
  // returns true, which ends it, once the manager is gone.
  const engine::Handle<AudioManager> self(this);
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([self](float deltaTime) {
    AudioManager* audio = self.get();
    if (audio == nullptr) return true;
    audio->CoolDownStep(deltaTime);
    return false;
  }));
}

void AudioManager::Start() {
  // The saved settings are applied here because muting walks the dictionaries, which Awake has
  // filled by now.
  const UserData& record = UserDataManager::Instance().userData();
  SetAudioEffectMute(!record.soundEnabled);
  SetAudioMusicMute(!record.musicEnabled);
}

void AudioManager::LoadFolder(std::string_view folder, Kind kind) {
  auto& dictionary = kind == Kind::Music ? musicDictionary : soundDictionary;
  for (engine::AudioClipRef& clip : engine::Resources::LoadAllAudioClips(folder)) {
    if (dictionary.contains(clip.name)) {
      DebugUtils::LogError(DebugType::Other, "AudioManager: clip " + clip.name + " of " +
                                                 std::string(folder) + " is already loaded");
      continue;
    }
    if (kind == Kind::Music) DebugUtils::Log(DebugType::Other, "load music " + clip.name);
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(kind == Kind::Music);
    source.SetVolume(1.0f);
    // The name is copied out first, because the move on the next line takes the clip's contents
    // with it.
    std::string name = clip.name;
    source.SetClip(std::move(clip));
    dictionary.emplace(std::move(name), engine::Handle<engine::AudioSource>(source));
  }
}

engine::AudioSource* AudioManager::Find(Kind kind, std::string_view name) const {
  const auto& dictionary = kind == Kind::Music ? musicDictionary : soundDictionary;
  const auto it = dictionary.find(name);
  return it != dictionary.end() ? it->second.get() : nullptr;
}

void AudioManager::PlayAudioEffect(const std::string& audioEffectName, bool loop, float speed) {
  engine::AudioSource* source = Find(Kind::Effect, audioEffectName);
  if (source == nullptr) return;
  if (!loop) {
    // LoadFolder gives a source its clip before filing it, so the clip is dereferenced here
    // without a test.
    source->PlayOneShot(*source->clip());
    return;
  }
  source->SetLoop(true);
  source->SetPitch(speed);
  source->Play();
}

void AudioManager::PlayAudioEffect(const std::string& audioEffectName, float time) {
  engine::AudioSource* source = Find(Kind::Effect, audioEffectName);
  // Presence in AudioEffectDic is what blocks a repeat, whatever time is left; the name is free
  // again once CoolDownStep erases it.
  if (source == nullptr || AudioEffectDic.contains(audioEffectName)) return;
  source->PlayOneShot(*source->clip());
  AudioEffectDic[audioEffectName] = time;
}

void AudioManager::CoolDownStep(float deltaTime) {
  if (AudioEffectDic.empty()) return;
  // Walks a copy while the real map is written to. A name is erased on the step after its time
  // runs out: with 0.1 s and steps of 0.04 s it goes 0.06, 0.02, -0.02, and the fourth step
  // removes it. A time of zero therefore still blocks the name until the next step.
  for (const auto& [name, left] : std::map<std::string, float, std::less<>>(AudioEffectDic)) {
    if (left <= 0.0f) {
      delList.push_back(name);
    } else {
      AudioEffectDic[name] = left - deltaTime;
    }
  }
  for (const std::string& name : delList) AudioEffectDic.erase(name);
  delList.clear();
}

void AudioManager::StopAudioEffect(const std::string& audioEffectName, bool underPlotControl) {
  if (engine::AudioSource* source = Find(Kind::Effect, audioEffectName)) source->Stop();
  if (underPlotControl) StopAllCoroutines();
}

void AudioManager::PlayAudioMusic(const std::string& musicName) {
  PlayingMusicName = musicName;
  StartCoroutine(MusicCrossFade(musicName));
}

// The name comes by value because the routine outlives the call that started it, and a reference
// could dangle after the first wait.
engine::Routine AudioManager::MusicCrossFade(std::string musicName) {
  float elapsed = 0.0f;
  while (elapsed < kMusicFadeOutTime) {
    const float deltaTime = engine::Time::deltaTime();
    elapsed += deltaTime;
    for (const auto& [name, handle] : musicDictionary) {
      engine::AudioSource* source = handle.get();
      if (source == nullptr || source->volume() <= 0.0f) continue;
      // Each source loses the same share per second, not a share of its own level: at 0.1 s a
      // frame it drops by 0.2, so a full one is silent after about five frames and one at 0.4
      // after two.
      source->SetVolume(source->volume() - deltaTime / kMusicFadeOutTime);
      if (source->volume() <= 0.0f) source->Stop();
    }
    co_await engine::NextFrame{};
  }

  // Looked up after the fade-out, so an unknown name still silences the old music and then ends
  // here. Naming the music already playing fades it out and starts it afresh.
  const engine::Handle<engine::AudioSource> music(Find(Kind::Music, musicName));
  if (!music) co_return;
  music->SetVolume(0.0f);
  music->Play();
  music->SetLoop(true);
  while (music && music->volume() < 1.0f) {
    co_await engine::NextFrame{};
    if (music) music->SetVolume(music->volume() + FadeStep(kMusicFadeInTime));
  }
}

void AudioManager::StopAllBackgroundMusic() {
  for (const auto& [name, handle] : musicDictionary) {
    if (engine::AudioSource* source = handle.get()) source->Stop();
  }
  // With the name cleared, a timed ChangeMusicVolume returns at once until PlayAudioMusic sets a
  // new one; the row routines do not set it.
  PlayingMusicName.clear();
}

void AudioManager::ChangeMusicVolume(float volume) {
  if (engine::AudioSource* source = Find(Kind::Music, PlayingMusicName)) source->SetVolume(volume);
}

void AudioManager::ChangeMusicVolume(float volume, float time) {
  if (PlayingMusicName.empty()) return;
  const engine::Handle<engine::AudioSource> music(Find(Kind::Music, PlayingMusicName));
  if (!music) return;
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) {
    DebugUtils::LogError(DebugType::Other, "AudioManager: no frame loop for the music volume ramp");
    return;
  }
  const float start = music->volume();
  float elapsed = 0.0f;
  // The lambda is mutable because it keeps its own elapsed time between frames. From 1 to 0 over 1
  // s with frames of 0.5 s it sets 1, 0.5 and 0, then finds 1.5 past the end, sets the exact
  // target and finishes. A time of zero reaches the target on its first call.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>(
      [music, start, volume, time, elapsed](float deltaTime) mutable {
        engine::AudioSource* source = music.get();
        if (source == nullptr) return true;
        if (elapsed > time) {
          source->SetVolume(volume);
          return true;
        }
        const float progress = time > 0.0f ? engine::Mathf::Clamp01(elapsed / time) : 1.0f;
        source->SetVolume(start + progress * (volume - start));
        elapsed += deltaTime;
        return false;
      }));
}

void AudioManager::SetAudioEffectMute(bool isMute) {
  effectMuted_ = isMute;
  for (const auto& [name, handle] : soundDictionary) {
    if (engine::AudioSource* source = handle.get()) source->SetMute(isMute);
  }
}

void AudioManager::SetAudioMusicMute(bool isMute) {
  musicMuted_ = isMute;
  for (const auto& [name, handle] : musicDictionary) {
    if (engine::AudioSource* source = handle.get()) source->SetMute(isMute);
  }
}

void AudioManager::PlotPlayMusic(const MusicConfigData& musicData) {
  // The -1 fills the role parameter, which PlainRow reads just when it reports to the idle
  // listener.
  PlayRow(Kind::Music, Row{{musicData}, musicData.MusicName},
          musicCoroutine, Reporter::Plot, -1);
}

void AudioManager::PlotPlayEffect(const EffectConfigData& effectData) {
  PlayRow(Kind::Effect, Row{{effectData}, effectData.EffectName},
          effectCoroutine, Reporter::Plot, -1);
}

void AudioManager::IdlePlayMusic(const MusicConfigData& musicData, int roleType) {
  PlayRow(Kind::Music, Row{{musicData}, musicData.MusicName},
          idleMusicCoroutine, Reporter::Idle, roleType);
}

void AudioManager::IdlePlayEffect(const EffectConfigData& effectData, int roleType) {
  PlayRow(Kind::Effect, Row{{effectData}, effectData.EffectName},
          idleEffectCoroutine, Reporter::Idle, roleType);
}

void AudioManager::PlayRow(Kind kind, const Row& row, engine::Coroutine& slot, Reporter reporter,
                           int roleType) {
  if (row.Stop == 0) {
    if (Find(kind, row.name) == nullptr) return;
    // A routine still in the slot goes on; the slot only forgets it.
    slot = StartCoroutine(row.Fade == 1 ? FadeInRow(kind, row) : PlainRow(kind, row, reporter, roleType));
    return;
  }
  // Values of Stop other than 0 and 1 do nothing.
  if (row.Stop != 1) return;
  // The running routine has to end before the sound does, or a fade-in would go on raising the
  // volume and a repeating row would start the clip again. This happens even when the row's name
  // has no clip.
  StopCoroutine(slot);
  slot = engine::Coroutine();
  if (row.Fade == 1) {
    // The fade-out is not kept in the slot, so a later Stop row does not cancel it.
    if (Find(kind, row.name) != nullptr) StartCoroutine(FadeOutRow(kind, row));
    return;
  }
  StopRowSound(kind, row.name);
}

void AudioManager::StopRowSound(Kind kind, const std::string& name) {
  if (kind == Kind::Music) {
    // Music rows silence all music, not just their own clip, and this also clears
    // PlayingMusicName.
    StopAllBackgroundMusic();
  } else if (engine::AudioSource* source = Find(kind, name)) {
    source->Stop();
  }
}

engine::Routine AudioManager::PlainRow(Kind kind, Row row, Reporter reporter, int roleType) {
  const engine::Handle<engine::AudioSource> source(Find(kind, row.name));
  if (!source) co_return;
  source->SetVolume(1.0f);
  source->Play();
  // Source looping stays off even for repeating rows, since RepeatRow has to put LoopDelayTime
  // between two plays. With a 3 s clip and a 2 s delay, plays start at about 0, 5 and 10 s.
  source->SetLoop(false);
  if (row.Loop == 1) {
    co_await engine::WaitForSeconds{ClipLength(*source)};
    co_await RepeatRow(kind, row);
    co_return;
  }
  // Music rows end here and report nothing, so the role passed to IdlePlayMusic has no effect.
  if (kind == Kind::Music) co_return;
  co_await engine::WaitForSeconds{ClipLength(*source)};
  // The story's and the idle routines' music managers hear that an effect row played out.
  if (reporter == Reporter::Plot) {
    if (PlotEffectListener* story = PlotEffectListener::Instance()) story->PlotEffectFinished();
  } else if (IdleEffectListener* idle = IdleEffectListener::Instance()) {
    idle->IdleEffectFinished(roleType);
  }
}

engine::Routine AudioManager::FadeInRow(Kind kind, Row row) {
  const engine::Handle<engine::AudioSource> source(Find(kind, row.name));
  if (!source) co_return;
  source->SetVolume(0.0f);
  source->Play();
  source->SetLoop(false);
  while (source && source->volume() < 1.0f) {
    co_await engine::NextFrame{};
    if (source) source->SetVolume(source->volume() + FadeStep(row.FadeInTime));
  }
  if (!source || row.Loop != 1) co_return;
  // The clip has been playing during the fade, so just its remainder is waited for: a 10 s clip
  // with a 2 s fade waits 8 s more. Later repeats start at full volume, as RepeatRow leaves the
  // volume alone.
  co_await engine::WaitForSeconds{ClipLength(*source) - row.FadeInTime};
  co_await RepeatRow(kind, row);
}

engine::Routine AudioManager::RepeatRow(Kind kind, Row row) {
  const engine::Handle<engine::AudioSource> source(Find(kind, row.name));
  // Has no end of its own while the source lives; it stops when its coroutine is stopped, by a
  // Stop row or by StopAudioEffect under plot control.
  while (source) {
    StopRowSound(kind, row.name);
    co_await engine::WaitForSeconds{row.LoopDelayTime};
    if (!source) co_return;
    source->Play();
    co_await engine::WaitForSeconds{ClipLength(*source)};
  }
}

engine::Routine AudioManager::FadeOutRow(Kind kind, Row row) {
  const engine::Handle<engine::AudioSource> source(Find(kind, row.name));
  if (!source) co_return;
  // Starting from full volume makes the fade last FadeOutTime whatever the level was; with 2 s and
  // frames of 0.5 s it goes 0.75, 0.5, 0.25, 0.
  source->SetVolume(1.0f);
  while (source) {
    co_await engine::NextFrame{};
    if (!source) co_return;
    source->SetVolume(source->volume() - FadeStep(row.FadeOutTime));
    if (source->volume() <= 0.0f) {
      StopRowSound(kind, row.name);
      // Restored after the stop, so nothing is heard at full volume, and needed because
      // PlayAudioEffect plays this source without setting its volume.
      source->SetVolume(1.0f);
      co_return;
    }
  }
}

}  // namespace game
