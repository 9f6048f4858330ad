// The building step.
#include "castle/items/BuildManager.h"

#include <charconv>
#include <string>

#include "castle/scene/CameraHooks.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/items/ItemAnim.h"
#include "core/config/JsonAsset.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Runs one build step as a coroutine that waits on two flags: the camera has arrived, and the look
// is chosen. StartBuild stores the item and clears the flags, RunBuild waits for each in turn, and
// MoveFinish and SelectFinish set them from outside. Between steps isStepFinished is true, which
// makes late calls to those two do nothing. Awake publishes the instance and hooks the camera
// callback, and OnDestroy takes both back.
void BuildManager::Awake() {
  instance = this;
  if (auto rows = JsonAsset::LoadRecords<BuildConfigData>(kBuildConfigPath)) buildConfig = std::move(*rows);
  CameraHooks::SetBuildMoveFinish([] {
    if (BuildManager* build = Instance()) build->MoveFinish();
  });
}

void BuildManager::OnDestroy() {
  // A newer manager's Awake may have taken over the instance; the old one must then leave the
  // instance and the camera hook alone.
  if (instance.get() != this) return;
  instance = nullptr;
  CameraHooks::SetBuildMoveFinish(nullptr);
}

void BuildManager::StartBuild(engine::Transform& tempTransform) {
  currItemSelect = tempTransform.gameObject().GetComponent<ItemAnim>();
  isStepFinished = false;
  DealBuild();
}

void BuildManager::DealBuild() {
  isCameraMoveFinish = false;
  isSelectStepFinish = false;
  const ItemAnim* item = currItemSelect.get();
  // A missing item and the camera values 0 and 2 skip the camera wait; other values wait for
  // MoveFinish or the time limit.
  if (item == nullptr || item->cameraPositon == 0 || item->cameraPositon == 2) isCameraMoveFinish = true;
  StartCoroutine(RunBuild());
}

engine::Routine BuildManager::RunBuild() {
  float waited = 0;
  while (!isCameraMoveFinish) {
    if (waited >= kCameraWaitLimit) {
      // Left waiting, the story would never go on.
      engine::Debug::LogError("BuildManager: the building camera move never ended; the choice opens anyway");
      isCameraMoveFinish = true;
      break;
    }
    waited += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) {
    display->gameObject().SetActive(true);
    if (ItemAnim* item = currItemSelect.get()) display->ShowChangeItemUI(item->transform(), true);
  } else {
    engine::Debug::LogError("BuildManager: no castle display to choose the item's look; the build goes on");
    // With no display to offer the choice, the flag is set here so that the wait below can end.
    isSelectStepFinish = true;
  }
  co_await engine::WaitUntil{[this] { return isSelectStepFinish; }};
  FinishStep();
}

void BuildManager::MoveFinish() {
  if (!isStepFinished) isCameraMoveFinish = true;
}

void BuildManager::SelectFinish() {
  if (!isStepFinished) isSelectStepFinish = true;
}

void BuildManager::FinishStep() {
  // Makes a repeated call harmless: the item's FinishBuild runs at most once per step.
  if (isStepFinished) return;
  isStepFinished = true;
  if (ItemAnim* item = currItemSelect.get()) item->FinishBuild();
}

int BuildManager::GetAnimItemInfo(std::string_view idText) const {
  int id = 0;
  const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
  // The end check rejects text with a tail, such as "12a", which from_chars alone would read as
  // 12. Empty text fails with an error code.
  if (error != std::errc() || end != idText.data() + idText.size()) return -1;
  int found = -1;
  for (const BuildConfigData& row : buildConfig) {
    // The search goes on after a match: rows 7 to 101 and 7 to 205 give 205.
    if (row.ID == id) found = row.ItemID;
  }
  return found;
}

}  // namespace game
