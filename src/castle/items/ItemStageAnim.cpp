// The staged item.
#include "castle/items/ItemStageAnim.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemLooks.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// Shows the look of the saved stage and builds a stage by hiding the parts of its look and placing
// effects where they stood. PlayStageEffect checks the stage and starts StageEffect, which takes
// its templates from StageTemplate and then waits in WaitForChangeImage until isAnimFinish is set.
// Looks are numbered one above stages, so code that goes from a stage to a variant adds 1.
const std::string* Entry(const std::vector<std::string>& list, std::size_t k) {
  return k < list.size() ? &list[k] : nullptr;
}

}  // namespace

void ItemStageAnim::DealItemUnlock() {
  selectImage = SavedChoice();
  // A saved stage 1 shows variant 2. With nothing saved (-1) the item keeps the look it has.
  if (selectImage != -1) ShowImage(selectImage + 1);
}

void ItemStageAnim::ShowImage(int index) {
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  SetVariantsActive(false);
  if (engine::GameObject* look = Variant(index)) look->SetActive(true);
}

std::string ItemStageAnim::StageTemplate(int stage, int p) const {
  const std::string* path = nullptr;
  // Stage 0 has two templates: part 1 takes entry 1, while parts 0, 2 and later share entry 0. The
  // other stages use one template for every part.
  if (stage == 0) path = Entry(effectObjArray1, p == 1 ? 1 : 0);
  if (stage == 1) path = Entry(effectObjArray2, 0);
  if (stage == 2) path = Entry(effectObjArray3, 0);
  return path != nullptr ? *path : std::string();
}

void ItemStageAnim::PlayStageEffect(int stage, float roleAnimWaitEffectTime) {
  if (stage < 0 || stage >= kStages) {
    // A stage the item does not have would leave the story step waiting.
    engine::Debug::LogError(gameObject().name() + ": no stage " + std::to_string(stage) + "; the step ends");
    CastleStory::ReportItemAniFinish();
    return;
  }
  StartCoroutine(StageEffect(stage, roleAnimWaitEffectTime));
}

engine::Routine ItemStageAnim::StageEffect(int stage, float roleAnimWaitEffectTime) {
  CastleStory::InsertRoleAction();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  effectIsChild = true;
  isAnimFinish = false;
  selectImage = stage;
  ActiveSelectObject(stage + 1);
  engine::GameObject* look = Variant(stage + 1);
  bool reports = false;
  if (look != nullptr) {
    const int n = look->transform().childCount();
    // The parts are gathered before the first effect is created under the same look, so the loop
    // below does not depend on a child list that changes while it runs.
    std::vector<engine::Handle<engine::Transform>> parts;
    for (int p = 0; p < n; ++p) parts.emplace_back(look->transform().GetChild(p));
    const std::size_t s = static_cast<std::size_t>(stage);
    for (int p = 0; p < n; ++p) {
      engine::Transform* part = parts[static_cast<std::size_t>(p)].get();
      if (part == nullptr) continue;
      engine::Vector3 offset{0, 0, 0};
      if (s < positionOffset.size() && static_cast<std::size_t>(p) < positionOffset[s].offset.size()) {
        offset = positionOffset[s].offset[static_cast<std::size_t>(p)];
      }
      engine::GameObject* effect = ItemLooks::CreateEffect(StageTemplate(stage, p), look->transform());
      // The part is hidden even when no effect could be made for it.
      part->gameObject().SetActive(false);
      if (effect == nullptr) continue;
      effect->transform().SetLocalPosition(part->localPosition() + offset);
      // Every effect is handed the item, but only the one for part 0 decides whether the build
      // waits for a report.
      if (HandEffectTheItem(*effect, p == 0) && p == 0) reports = true;
    }
  }
  EndAtOnceUnless(reports);
  co_await WaitForChangeImage();
}

engine::Routine ItemStageAnim::WaitForChangeImage() {
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
