// The story step that plays music or a sound effect.
#include "story/PlotMusicManager.h"

#include "core/assets/AudioManager.h"
#include "story/PlotManager.h"

namespace game {

void PlotMusicManager::Awake() {
  ClaimInstance();
  // The provider looks the instance up at each call and holds no pointer to this object.
  PlotEffectListener::SetProvider([]() -> PlotEffectListener* { return PlotMusicManager::Instance(); });
}

void PlotMusicManager::OnDestroy() {
  // Only the current instance withdraws the provider, so a leftover one cannot remove its
  // successor's.
  if (IsInstance()) PlotEffectListener::SetProvider({});
}

void PlotMusicManager::StartMusic(const MusicConfigData& musicData, int32_t step) {
  BeginStep(step);
  currMusicData = musicData;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlotPlayMusic(currMusicData);
  FinishStep();
}

void PlotMusicManager::StartEffect(const EffectConfigData& effectData, int32_t step) {
  currEffectPlotStep = step;
  currEffectData = effectData;
  // Reset before playing, so a report during the call counts and the one below then does nothing.
  isEffectFinished = false;
  AudioManager* audio = AudioManager::Instance();
  if (audio != nullptr) audio->PlotPlayEffect(currEffectData);
  // Stop 0, Loop 1, Fade 0 gives false, so the step is reported at once. A missing service or
  // unknown clip does the same, as no end would follow.
  const bool reportsItsEnd = effectData.Stop == 0 && effectData.Loop == 0 && effectData.Fade == 0;
  if (!reportsItsEnd || audio == nullptr || !audio->HasEffect(effectData.EffectName)) FinishEffectStep();
}

void PlotMusicManager::FinishEffectStep() {
  if (isEffectFinished) return;
  isEffectFinished = true;
  if (PlotManager* plot = PlotManager::Instance()) plot->FinishOneCondition(currEffectPlotStep);
}

void PlotMusicManager::StopStep() {
  isStepFinished = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAudioEffect(currMusicData.MusicName, true);
}

void PlotMusicManager::RestortPlotStep() {
  // Steps count from 1 and -1 means the running step, so -2 matches neither.
  plotStep = -2;
  currEffectPlotStep = -2;
}

}  // namespace game
