// The story step that plays music or a sound effect: hands the step's row to the audio service
// and takes the report that a story effect has played through.
#pragma once

#include <cstdint>

#include "core/EffectConfigData.h"
#include "core/MusicConfigData.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class PlotMusicManager : public engine::Component {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotMusicManager* Instance() { return instance.get(); }

  // Mark the music (effect) step running and hand the current row to the audio service.
  void DealMusic();
  void DealEffect();
  // The first call after DealEffect marks the effect step finished; later calls do nothing.
  void FinishEffectStep();
  // Marks the music step finished and stops every story and idle sound routine.
  void StopStep();

  MusicConfigData currMusicData;
  EffectConfigData currEffectData;
  int32_t currMusicPlotStep = -2;
  int32_t currEffectPlotStep = -2;
  bool isStepFinished = false;
  bool isEffectFinished = false;

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<PlotMusicManager> instance;
};

}  // namespace game
