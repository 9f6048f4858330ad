// The audio section: a music part and an effect part, each with its clip, loop, stop and time.
#pragma once

#include <string>
#include <vector>

#include "chapter/CDAction.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

// Holds the audio panel's controls in matching music and effect pairs. Flag and Time name the
// field a control edits, so two handlers serve six toggles and four time inputs.
class CDAudio : public engine::Component, public SingletonComponent<CDAudio> {
 public:
  static CDAudio* Instance() { return Current(); }
  static CDAudio* instance() { return Current(); }

  // Load refills the options of both dropdowns each time the panel is shown for an action.
  engine::Handle<engine::Dropdown> selectMusic;
  engine::Handle<engine::Dropdown> selectEffect;
  engine::Handle<engine::Toggle> musicToggle;
  engine::Handle<engine::Toggle> effectToggle;
  engine::Handle<engine::Toggle> musicLoopToggle;
  engine::Handle<engine::Toggle> effectLoopToggle;
  engine::Handle<engine::Toggle> musicStopToggle;
  engine::Handle<engine::Toggle> effectStopToggle;
  // The time inputs show -1 for a time stored as -1, which is also what clearing an input stores.
  engine::Handle<engine::InputField> musicTimeMinInput;
  engine::Handle<engine::InputField> effectTimeMinInput;
  engine::Handle<engine::InputField> musicTimeMaxInput;
  engine::Handle<engine::InputField> effectTimeMaxInput;

  // A new value here also needs a case in OnFlagChange, whose switch has no default and would
  // ignore it.
  enum class Flag { MusicSet, EffectSet, MusicLoop, EffectLoop, MusicStop, EffectStop };
  enum class Time { MusicMin, MusicMax, EffectMin, EffectMax };

  // The panel shows the action's section.
  void Load(CDAction& action);
  void OnFlagChange(Flag flag, bool on);
  // Text that is not a number is logged and the earlier time is kept.
  void OnTimeChange(Time time, const std::string& text);
  void OnMusicChange(int option);
  void OnEffectChange(int option);

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
