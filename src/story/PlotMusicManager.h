// The story step that plays music or a sound effect: hands the step's request to the audio
// service and takes the report that a story effect has played through.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/config/EffectConfigData.h"
#include "core/config/MusicConfigData.h"
#include "core/hooks/PlotEffectListener.h"
#include "engine/objects/Handle.h"
#include "story/PlotStepManager.h"

namespace game {

// plotStep and isStepFinished are the music part's; the effect part has its own pair.
class PlotMusicManager : public PlotStepManager,
                         public PlotEffectListener,
                         public SingletonComponent<PlotMusicManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotMusicManager* Instance() { return Current(); }

  void PlotEffectFinished() override { FinishEffectStep(); }

  // Music never reports its end by itself, so the music part reports as soon as it started.
  void StartMusic(const MusicConfigData& musicData, int32_t plotStep);
  // A plain effect reports one clip length later; a looping or stopping one, which never
  // ends by itself, reports as soon as it started.
  void StartEffect(const EffectConfigData& effectData, int32_t plotStep);
  // The first call after StartEffect reports the effect part; later calls do nothing.
  void FinishEffectStep();
  // Marks the music part finished and stops the current music's clip.
  void StopStep() override;
  void RestortPlotStep() override;

  MusicConfigData currMusicData;
  EffectConfigData currEffectData;
  int32_t& currMusicPlotStep = plotStep;
  int32_t currEffectPlotStep = -2;
  bool isEffectFinished = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
