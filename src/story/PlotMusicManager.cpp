// The story step that plays music or a sound effect.
#include "story/PlotMusicManager.h"

#include "core/AudioManager.h"

namespace game {

void PlotMusicManager::Awake() {
  instance = this;
  AudioManager::plotEffectFinished = [] {
    if (PlotMusicManager* plot = PlotMusicManager::Instance()) plot->FinishEffectStep();
  };
}

void PlotMusicManager::DealMusic() {
  isStepFinished = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlotPlayMusic(currMusicData);
}

void PlotMusicManager::DealEffect() {
  isEffectFinished = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlotPlayEffect(currEffectData);
}

void PlotMusicManager::FinishEffectStep() {
  if (isEffectFinished) return;
  // The story player is told once it counts the conditions of its steps.
  isEffectFinished = true;
}

void PlotMusicManager::StopStep() {
  isStepFinished = true;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->StopAudioEffect(currMusicData.MusicName, true);
  }
}

}  // namespace game
