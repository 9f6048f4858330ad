// The music and sound-effect parts of the castle characters' idle routines: hands each role's
// current row to the audio service and takes the report that an idle effect has played through.
#pragma once

#include <array>

#include "core/app/SingletonComponent.h"
#include "core/config/EffectConfigData.h"
#include "core/config/GeneralConfig.h"
#include "core/config/MusicConfigData.h"
#include "core/hooks/IdleEffectListener.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class IdleMusicManager : public engine::Component,
                         public IdleEffectListener,
                         public SingletonComponent<IdleMusicManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static IdleMusicManager* Instance() { return Current(); }

  void IdleEffectFinished(int roleType) override { FinishEffectStep(roleType); }

  // Mark the role's music (effect) part running and hand its current row to the audio
  // service. A role type outside 0..RoleNumber-1 is logged and ignored.
  void DealMusic(int roleType);
  void DealEffect(int roleType);
  // The first call after DealEffect for the role marks its effect part finished; later calls
  // do nothing.
  void FinishEffectStep(int roleType);

  template <class T>
  using PerRole = std::array<T, GeneralConfig::RoleNumber>;
  PerRole<MusicConfigData> currIdleMusicDataArray{};
  PerRole<EffectConfigData> currIdleEffectDataArray{};
  PerRole<bool> isIdleMusicStepFinishArray{};
  PerRole<bool> isIdleEffectStepFinishArray{};

 protected:
  void Awake() override;

 private:
  static bool IsRole(int roleType);
};

}  // namespace game
