// The music and sound-effect parts of the castle characters' idle routines: hands each owner's
// request to the audio service and takes the report that an idle effect has played through.
#pragma once

#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "core/config/EffectConfigData.h"
#include "core/config/MusicConfigData.h"
#include "core/hooks/IdleEffectListener.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/IdleManager.h"

namespace game {

class IdleMusicManager : public engine::Component,
                         public IdleEffectListener,
                         public SingletonComponent<IdleMusicManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static IdleMusicManager* Instance() { return Current(); }

  void IdleEffectFinished(int roleType) override { FinishEffectStep(roleType); }

  // Whether an effect request ends by itself and reports: music, a repeating effect and a
  // stopping one never do.
  static bool ReportsItsEnd(const EffectConfigData& effectData) {
    return effectData.Loop == 0 && effectData.Stop == 0 && effectData.Fade == 0;
  }

  // Record the owner's step and request and hand the request to the audio service. An owner
  // outside 0..RoleNumber-1 is logged and ignored.
  void StartMusic(const MusicConfigData& musicData, int step, int owner);
  // An effect that reports but has no clip to play reports one frame later.
  void StartEffect(const EffectConfigData& effectData, int step, int owner);
  // The first call after StartEffect reports the owner's effect part; later calls do nothing.
  void FinishEffectStep(int owner);
  // Stops a pending report; sounds already playing go on.
  void StopIdle() { StopAllCoroutines(); }

  IdleManager::PerRole<int32_t> idleMusicCurrStepArray{};
  IdleManager::PerRole<int32_t> idleEffectCurrStepArray{};
  IdleManager::PerRole<MusicConfigData> currIdleMusicDataArray{};
  IdleManager::PerRole<EffectConfigData> currIdleEffectDataArray{};
  IdleManager::PerRole<bool> isIdleMusicStepFinishArray{};
  IdleManager::PerRole<bool> isIdleEffectStepFinishArray{};

 protected:
  void Awake() override;

 private:
  engine::Routine ReportNextFrame(int owner);
};

}  // namespace game
