// The in-level settings panel.
#include "levelui/SettingPanel.h"

#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/types/DialogType.h"
#include "core/config/GameConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/SceneTransManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/system/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "online/services/NakamaTournamentHandler.h"
#include "progression/LifeManager.h"

namespace game {

namespace {

// Without the icon's picture the switch shows its state by colour.
constexpr engine::Color kSwitchOn{0.62f, 0.38f, 0.18f, 1.0f};
constexpr engine::Color kSwitchOff{0.35f, 0.33f, 0.31f, 1.0f};

// Does nothing when the button is gone or has no Image. The on argument only picks the colour, so
// callers must pass the sprite that goes with it.
void SetButtonPicture(const engine::Handle<engine::Button>& button, const std::optional<engine::SpriteRef>& sprite,
                      bool on) {
  if (engine::Button* b = button.get()) {
    if (auto* image = b->gameObject().GetComponent<engine::Image>()) {
      DialogLook::ShowPicture(*image, sprite, on ? kSwitchOn : kSwitchOff);
    }
  }
}

// Without a scene switcher the error is logged and the level stays open.
void BackToCastle() {
  if (SceneTransManager* scenes = SceneTransManager::Instance()) {
    scenes->ChangeSceneWithEffect(SceneType::CastleScene);
  } else {
    DebugUtils::LogError(DebugType::UI, "SettingPanel: no scene switcher to leave the level");
  }
}

// A hidden object contains no point, even when only one of its parents is switched off.
bool Contains(const engine::GameObject* go, engine::Vector2 point) {
  if (go == nullptr || !go->activeInHierarchy()) return false;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&go->transform());
  return rect != nullptr && engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, point);
}

}  // namespace

// The pictures are loaded here because Start already draws both switches with them.
void SettingPanel::Awake() {
  ClaimInstance();
  soundOpen = engine::Resources::LoadSprite(kSoundOnPath);
  soundClose = engine::Resources::LoadSprite(kSoundOffPath);
  musicOpen = engine::Resources::LoadSprite(kMusicOnPath);
  musicClose = engine::Resources::LoadSprite(kMusicOffPath);
}

void SettingPanel::Start() {
  BaseUI::Start();
  ShowSoundInfo();
  ShowMusicInfo();
}

// Reads the state from the saved record, so the switch shows what was chosen in earlier sessions.
void SettingPanel::ShowSoundInfo() {
  const bool on = UserDataManager::Instance().userData().soundEnabled;
  SetButtonPicture(soundBtn, on ? soundOpen : soundClose, on);
}

void SettingPanel::ShowMusicInfo() {
  const bool on = UserDataManager::Instance().userData().musicEnabled;
  SetButtonPicture(musicBtn, on ? musicOpen : musicClose, on);
}

// Flips the saved setting and shows the new state directly, without going through ShowMusicInfo.
// The record is saved on every click.
void SettingPanel::MusicBtnClick() {
  UserDataManager& records = UserDataManager::Instance();
  if (records.userData().musicEnabled) {
    records.SetMusicEnabled(false);
    SetButtonPicture(musicBtn, musicClose, false);
  } else {
    SetButtonPicture(musicBtn, musicOpen, true);
    records.SetMusicEnabled(true);
  }
  PlayEffect("button");
  records.Save(true);
}

void SettingPanel::SoundBtnClick() {
  UserDataManager& records = UserDataManager::Instance();
  if (records.userData().soundEnabled) {
    records.SetSoundEnabled(false);
    SetButtonPicture(soundBtn, soundClose, false);
  } else {
    SetButtonPicture(soundBtn, soundOpen, true);
    records.SetSoundEnabled(true);
  }
  // Played after the switch, so the new setting is already in force when the click sound is asked
  // for.
  PlayEffect("button");
  records.Save(true);
}

void SettingPanel::Hide() { gameObject().SetActive(false); }

void SettingPanel::SettingBtnClick() { Hide(); }

// The activeSelf test makes a click message harmless when the panel is already hidden.
void SettingPanel::ClickMouse(MessageDispatcherType, const BusMessage&) {
  if (gameObject().activeSelf()) Hide();
}

// The settings button counts as part of the panel although it lies outside it. Otherwise Update
// would hide the panel on the press, and the button's own click would then find it already closed.
bool SettingPanel::OwnsScreenPoint(engine::Vector2 point) const {
  if (Contains(&gameObject(), point)) return true;
  const GameSceneUIManager* display = GameSceneUIManager::Instance();
  return display != nullptr && Contains(display->btnSetting.get(), point);
}

// Looks only at the frame in which the press begins, and only while isClick is set; a press
// outside the panel and its button closes it.
void SettingPanel::Update() {
  if (!isClick || !engine::Input::GetMouseButtonDown(0)) return;
  const engine::Vector3 pointer = engine::Input::mousePosition();
  if (!OwnsScreenPoint({pointer.x, pointer.y})) Hide();
}

// The tournament test comes first, so a tournament level is left without a question even after
// moves were made. In other modes a touched level asks through QuitLevelDlg, and an untouched one
// is left at once.
void SettingPanel::ExitBtnClick() {
  Hide();
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) {
    LeaveTournamentLevel();
    return;
  }
  if (LevelTouched()) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->ShowDialog(DialogType::QuitLevelDlg, {}, DialogType::None);
    }
    return;
  }
  LeaveUntouchedLevel();
}

// Either a move or a used booster is enough: no moves and one booster counts as touched. Without a
// GameLogic the level counts as untouched.
bool SettingPanel::LevelTouched() {
  const GameLogic* logic = GameLogic::Instance();
  return logic != nullptr && (logic->TotleMoveCount() != 0 || logic->DropUseNum != 0);
}

// The loss is submitted before the scene changes, because its figures are read from the level's
// GameLogic, which must still exist.
void SettingPanel::LeaveTournamentLevel() {
  SubmitTournamentLoseOnExit();
  BackToCastle();
}

void SettingPanel::LeaveUntouchedLevel() {
  // Nothing was done yet: the attempt does not count and the life comes back.
  GlobalVariables::ChallenageNum -= 1;
  // With unlimited lives there is none to give back.
  if (!UserDataManager::Instance().userData().unlimitedLife) LifeManager::AddUserLife(1, false);
  // These values are static and outlive the scene, so they are reset here; otherwise they would
  // carry over into the next level.
  GameConfig::CreateOneColorBoom = false;
  GameConfig::CreateOneAreaBoom = false;
  GameConfig::BeeLevel = 1;
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  BackToCastle();
}

// Sends nothing outside tournament mode or without a GameLogic to take the figures from.
void SettingPanel::SubmitTournamentLoseOnExit() {
  if (GlobalVariables::CurrentGameMode != GameMode::Tournament) return;
  GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr) return;
  // An override above zero names the level: 12 reports level 12, while 0 falls back to the
  // player's own progress.
  const int32_t levelId = GlobalVariables::TournamentLevelOverride > 0 ? GlobalVariables::TournamentLevelOverride
                                                                       : UserDataManager::Instance().GetProgress();
  // Not awaited: the way back to the castle does not wait for the server.
  NakamaTournamentHandler::CompleteTournamentPlayAsync(GlobalVariables::CurrentTournamentId, "lose",
                                                       logic->levelData.move, logic->TotleMoveCount(),
                                                       logic->levelData.hard, levelId);
}

}  // namespace game
