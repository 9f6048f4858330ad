/*
 * Moves the audio section between the panel's controls and the current action. Load fills the
 * controls from the action it is given, and the change handlers write single values back to
 * whatever action CDActionManager::Edited returns at that moment. With no current action the
 * handlers store nothing.
 */
#include "tools/chapter/CDAudio.h"

#include "chapter/ChapterFormat.h"
#include "core/config/MathTool.h"
#include "engine/system/Debug.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDConfigManager.h"

namespace game {

namespace {

// Set without notifying, so showing a stored time does not run the change handler and write it
// back. An unassigned field is skipped.
void ShowTime(const engine::Handle<engine::InputField>& field, float value) {
  if (engine::InputField* f = field.get()) f->SetTextWithoutNotify(ChapterFormat::NumberText(value));
}

void ShowFlag(const engine::Handle<engine::Toggle>& toggle, bool on) {
  if (engine::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(on);
}

}  // namespace

void CDAudio::Load(CDAction& action) {
  const CDAudioConfig& audio = action.audioConfig;
  ShowFlag(musicToggle, audio.isMusicSet);
  ShowFlag(effectToggle, audio.isEffectSet);
  ShowFlag(musicLoopToggle, audio.isMusicLoop);
  ShowFlag(effectLoopToggle, audio.isEffectLoop);
  ShowFlag(musicStopToggle, audio.isMusicStop);
  ShowFlag(effectStopToggle, audio.isEffectStop);
  ShowTime(musicTimeMinInput, audio.musicMinTime);
  ShowTime(musicTimeMaxInput, audio.musicMaxTime);
  ShowTime(effectTimeMinInput, audio.effectMinTime);
  ShowTime(effectTimeMaxInput, audio.effectMaxTime);
  // Both lists are built from the same audioConfig table; the "Music" or "Effect" argument tells
  // Options which part is wanted.
  CDConfigManager::FillList(selectMusic.get(), CDConfigManager::Options(&CDConfigManager::audioConfig, "Music"));
  CDConfigManager::FillList(selectEffect.get(), CDConfigManager::Options(&CDConfigManager::audioConfig, "Effect"));
}

void CDAudio::OnFlagChange(Flag flag, bool on) {
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  CDAudioConfig& audio = action->audioConfig;
  switch (flag) {
    case Flag::MusicSet: audio.isMusicSet = on; break;
    case Flag::EffectSet: audio.isEffectSet = on; break;
    case Flag::MusicLoop: audio.isMusicLoop = on; break;
    case Flag::EffectLoop: audio.isEffectLoop = on; break;
    case Flag::MusicStop: audio.isMusicStop = on; break;
    case Flag::EffectStop: audio.isEffectStop = on; break;
  }
}

void CDAudio::OnTimeChange(Time time, const std::string& text) {
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  // Empty text and text with a leading minus keep this -1, so "-5" is stored as -1 and "0.5" as
  // 0.5.
  float value = -1.0f;
  if (!text.empty() && text[0] != '-') {
    const auto parsed = MathTool::ParseFloat(text);
    if (!parsed) {
      engine::Debug::LogError("time '" + text + "' is not a number");
      // Returning here leaves the stored time as it was, where falling through would replace it
      // with -1.
      return;
    }
    value = *parsed;
  }
  CDAudioConfig& audio = action->audioConfig;
  switch (time) {
    case Time::MusicMin: audio.musicMinTime = value; break;
    case Time::MusicMax: audio.musicMaxTime = value; break;
    case Time::EffectMin: audio.effectMinTime = value; break;
    case Time::EffectMax: audio.effectMaxTime = value; break;
  }
}

void CDAudio::OnMusicChange(int option) {
  engine::Debug::Log("New Value : " + std::to_string(option));
  // The option's position is cast straight to the clip, so the list order has to follow the values
  // of MusicClip.
  if (CDAction* action = CDActionManager::Edited()) action->audioConfig.musicName = static_cast<MusicClip>(option);
}

void CDAudio::OnEffectChange(int option) {
  engine::Debug::Log("New Value : " + std::to_string(option));
  // As with music, the option number becomes the EffectClip value unchanged.
  if (CDAction* action = CDActionManager::Edited()) action->audioConfig.effectName = static_cast<EffectClip>(option);
}

}  // namespace game
