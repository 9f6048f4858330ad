// The tutorial table, the overlays' creation and what finishing them writes to the record.
#include "levelui/TutorialManager.h"

#include <array>
#include <cstddef>
#include <string>

#include "core/types/GameMode.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserData.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// Picks the overlay that the saved record calls for, creates it under the manager and writes the
// outcome back when it ends. A castle tutorial goes from ShowTutorial to FinishTutorial. A booster
// tutorial goes from ShowBoosterTutorial through ShowEnterGameBtnMask to FinishBoosterTutorial.
// The steps share the manager's first child, whose name is the tutorial's number, and the
// ShowingTutorial flag, raised on creation and lowered by the two finishing methods.
constexpr int kBoosterTutorials = 3;
// The first booster tutorial's number; the start button's is 7.
constexpr int kFirstBoosterTutorial = 4;
constexpr int kStartButtonTutorial = 7;

// The three public methods that show an overlay ask this first and do nothing in a tournament.
bool InTournament() { return GlobalVariables::CurrentGameMode == GameMode::Tournament; }

}  // namespace

void TutorialManager::RegisterPrefab() {
  engine::Prefabs::Register(std::string(kPrefabPath), [](engine::Transform& parent) -> engine::GameObject& {
    // Over the whole interface root, so the overlays' masks cover the screen.
    engine::RectTransform& rect = UiShapes::Rect("TutorialManager", parent);
    UiShapes::Stretch(rect);
    rect.gameObject().AddComponent<TutorialManager>();
    return rect.gameObject();
  });
}

std::string TutorialManager::TutorialPath(int number) {
  return std::string(kTutorialPrefabPath) + std::to_string(number);
}

engine::GameObject* TutorialManager::ShownTutorial() const {
  return transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
}

void TutorialManager::ShowTutorialObject(int number) {
  const std::string path = TutorialPath(number);
  engine::GameObject* shown = engine::Prefabs::Instantiate(path, &transform());
  if (shown == nullptr) {
    // Without its overlay nothing could end the tutorial, and the back key would stay off.
    engine::Debug::LogError("TutorialManager: no template " + path);
    return;
  }
  GlobalVariables::ShowingTutorial = true;
  currentTutorial = shown;
  shown->SetActive(true);
  // FinishTutorial compares this bare number to decide which progress to write, so the two must
  // stay in step.
  shown->SetName(std::to_string(number));
  engine::Debug::Log("TutorialManager: tutorial " + std::to_string(number) + " shown");
}

void TutorialManager::RemoveShownTutorial() {
  engine::GameObject* shown = ShownTutorial();
  if (shown == nullptr) return;
  shown->SetActive(false);
  shown->transform().SetParent(nullptr);
  engine::Object::Destroy(shown);
}

void TutorialManager::ShowTutorial() {
  if (InTournament()) return;
  RemoveShownTutorial();
  const UserData& record = UserDataManager::Instance().userData();
  // Overlay 1 shows at progress 3 and its finish writes 4, which calls for overlay 2 next time.
  // That one writes 5, which matches no branch. Overlay 3 needs progress 7 at whatever level and
  // writes 8, so a finished step is not shown again.
  if (record.level == 2 && record.tutorialProgress == 3) {
    ShowTutorialObject(1);
  } else if (record.level == 2 && record.tutorialProgress == 4) {
    ShowTutorialObject(2);
  } else if (record.tutorialProgress == 7) {
    ShowTutorialObject(3);
  }
}

void TutorialManager::FinishTutorial() {
  GlobalVariables::ShowingTutorial = false;
  UserDataManager& records = UserDataManager::Instance();
  const engine::GameObject* shown = ShownTutorial();
  // An empty name, or a booster overlay's "4" to "7", matches none of the steps below: progress
  // stays as it is, but the record is still saved and the overlay removed.
  const std::string name = shown != nullptr ? shown->name() : std::string();
  // Written straight into the record: the save below sends the whole record.
  if (name == "1") records.userData().tutorialProgress = 4;
  if (name == "2") records.userData().tutorialProgress = 5;
  if (name == "3") records.userData().tutorialProgress = 8;
  records.Save(true);
  if (!name.empty()) engine::Debug::Log("TutorialManager: tutorial " + name + " finished");
  RemoveShownTutorial();
}

void TutorialManager::ShowBoosterTutorial() {
  if (InTournament()) return;
  const int32_t level = UserDataManager::Instance().userData().level;
  for (int k = 0; k < kBoosterTutorials; ++k) {
    // The level must equal the unlock level, not merely reach it, and the first match wins. The
    // index also gives the overlay: a match at k = 1 shows tutorial 5.
    if (level == GeneralConfig::ItemUnlockLevel[static_cast<std::size_t>(k)]) {
      ShowTutorialObject(kFirstBoosterTutorial + k);
      return;
    }
  }
}

void TutorialManager::ShowEnterGameBtnMask() {
  if (InTournament()) return;
  // The booster's overlay has to leave first, or the new one would not be the first child that
  // ShownTutorial returns.
  RemoveShownTutorial();
  ShowTutorialObject(kStartButtonTutorial);
}

void TutorialManager::FinishBoosterTutorial() {
  GlobalVariables::ShowingTutorial = false;
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  // A record saved without the flags gets them, so the one seen can be kept.
  constexpr auto kFlags = static_cast<std::size_t>(kBoosterTutorials);
  // Only grows the list: a shorter one is filled up with false, and flags already stored are kept.
  if (record.boosterTutorialShow.size() < kFlags) record.boosterTutorialShow.resize(kFlags, false);
  for (int k = 0; k < kBoosterTutorials; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Marks at most one booster per call, the first unseen one whose unlock level is the record's
    // level. If none matches, the flags stay unchanged and the save still runs.
    if (!record.boosterTutorialShow[i] && GeneralConfig::ItemUnlockLevel[i] == record.level) {
      record.boosterTutorialShow[i] = true;
      break;
    }
  }
  records.Save(true);
  RemoveShownTutorial();
}

void TutorialManager::Awake() { ClaimInstance(); }

void TutorialManager::OnDestroy() {
  ReleaseInstance();
}

}  // namespace game
