// The music and sound-effect parts of the idle routines.
#include "roles/IdleMusicManager.h"

#include "core/assets/AudioManager.h"
#include "engine/loop/Waits.h"
#include "engine/system/Debug.h"

namespace game {

// Keeps each owner's latest music and effect request with its step, hands it to the audio service
// and turns an effect's end into one finished condition at the idle scheduler. The listener is
// registered as a function, so the current instance is looked up whenever it is asked for. Music
// is only recorded and started here; it never reports.
void IdleMusicManager::Awake() {
  ClaimInstance();
  IdleEffectListener::SetProvider([]() -> IdleEffectListener* { return IdleMusicManager::Instance(); });
}

void IdleMusicManager::StartMusic(const MusicConfigData& musicData, int step, int owner) {
  if (!IdleManager::IsRole(owner, "IdleMusicManager")) return;
  idleMusicCurrStepArray[owner] = step;
  currIdleMusicDataArray[owner] = musicData;
  isIdleMusicStepFinishArray[owner] = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->IdlePlayMusic(musicData, owner);
}

void IdleMusicManager::StartEffect(const EffectConfigData& effectData, int step, int owner) {
  if (!IdleManager::IsRole(owner, "IdleMusicManager")) return;
  idleEffectCurrStepArray[owner] = step;
  currIdleEffectDataArray[owner] = effectData;
  isIdleEffectStepFinishArray[owner] = false;
  AudioManager* audio = AudioManager::Instance();
  if (audio != nullptr) audio->IdlePlayEffect(effectData, owner);
  // With no audio service at all, a one-shot effect goes on to the delayed report just like one
  // whose clip is unknown.
  if (!ReportsItsEnd(effectData) || (audio != nullptr && audio->HasEffect(effectData.EffectName))) return;
  // Nothing plays, so nothing would ever report: the step would wait for ever.
  engine::Debug::LogWarning("IdleMusicManager: no effect \"" + effectData.EffectName + "\" to play");
  StartCoroutine(ReportNextFrame(owner));
}

engine::Routine IdleMusicManager::ReportNextFrame(int owner) {
  co_await engine::NextFrame{};
  FinishEffectStep(owner);
}

void IdleMusicManager::FinishEffectStep(int owner) {
  if (!IdleManager::IsRole(owner, "IdleMusicManager") || isIdleEffectStepFinishArray[owner]) return;
  // Set before the scheduler is told: a second report of this effect returns above and cannot
  // close another open condition of the step.
  isIdleEffectStepFinishArray[owner] = true;
  if (IdleManager* idle = IdleManager::Instance()) idle->FinishOneCondition(owner, idleEffectCurrStepArray[owner]);
}

}  // namespace game
