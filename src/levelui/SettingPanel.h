// The level's small settings panel: music and sound switches and the way out of the level.
// Leaving before any move or booster gives the life back and returns to the castle; after one
// the quit-level dialog asks first; a tournament level reports a loss and returns.
#pragma once

#include <any>
#include <optional>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseUI.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Button.h"

namespace game {

class SettingPanel : public BaseUI, public SingletonComponent<SettingPanel> {
 public:
  static SettingPanel* Instance() { return Current(); }

  static constexpr const char* kSoundOnPath = "Textures/ButtonIcon/shezhi_sound_1";
  static constexpr const char* kSoundOffPath = "Textures/ButtonIcon/shezhi_sound_close_1";
  static constexpr const char* kMusicOnPath = "Textures/ButtonIcon/shezhi_music_1";
  static constexpr const char* kMusicOffPath = "Textures/ButtonIcon/shezhi_music_close_1";

  std::optional<engine::SpriteRef> soundOpen;
  std::optional<engine::SpriteRef> soundClose;
  std::optional<engine::SpriteRef> musicOpen;
  std::optional<engine::SpriteRef> musicClose;
  engine::Handle<engine::Button> musicBtn;
  engine::Handle<engine::Button> soundBtn;
  // A press outside the panel closes it.
  bool isClick = true;

  void MusicBtnClick();
  void SoundBtnClick();
  void ExitBtnClick();
  // The panel's own close button.
  void SettingBtnClick();
  void ClickMouse(MessageDispatcherType type, const BusMessage& arg);
  static void SubmitTournamentLoseOnExit();
  // A move made or a booster used in this level: leaving it then counts as giving up.
  static bool LevelTouched();
  // Back to the castle from a tournament level, its loss reported.
  static void LeaveTournamentLevel();
  // Back to the castle from a level nothing was done in: the life comes back.
  static void LeaveUntouchedLevel();
  void ShowSoundInfo();
  void ShowMusicInfo();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Hide();
  // Within the panel, or on the display's settings button, which opens and closes it.
  bool OwnsScreenPoint(engine::Vector2 point) const;
};

}  // namespace game
