// The wallpaper item kind.
#include "castle/items/ItemChangeWallPaper.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/WallPaperEffectChange.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

// Runs a wall whose strips are the item's direct children, from preview to finished build.
// PlayEffect opens the choice and starts BuildThenEffect, which waits until FinishBuild has set
// isBuildFinish, puts the plain look back and goes on to Effect. Effect adds a flag to
// animFinishCondition for each sprite it treats; FinishOneAni marks them off and, through
// FinishAnim, sets the isAnimFinish that Effect waits on. Look -1 is the plain one and sits at
// entry 0 of a strip's list, so choice k is entry k + 1.
std::vector<engine::SpriteRenderer*> ItemChangeWallPaper::StripSprites(int c) const {
  if (c < 0 || c >= transform().childCount()) return {};
  return transform().GetChild(c)->gameObject().GetComponentsInChildren<engine::SpriteRenderer>();
}

void ItemChangeWallPaper::ShowStrips(int k, bool pulse) {
  ItemLooks::KillAll(selectShowTweener);
  for (int c = 0; c < transform().childCount(); ++c) {
    if (static_cast<std::size_t>(c) >= changeSpriteArray.size()) {
      engine::Debug::LogWarning(gameObject().name() + ": strip " + std::to_string(c) + " has no look list");
      continue;
    }
    const std::optional<engine::SpriteRef> sprite =
        ItemLooks::At(changeSpriteArray[static_cast<std::size_t>(c)].changeSprite, k, gameObject().name());
    // Without a sprite for this look the strip keeps the one it already shows.
    if (!sprite) continue;
    for (engine::SpriteRenderer* renderer : StripSprites(c)) {
      renderer->SetSprite(sprite);
      renderer->SetColor(engine::Color::white());
      if (pulse) selectShowTweener.push_back(ItemLooks::Pulse(*renderer));
    }
  }
}

void ItemChangeWallPaper::DealItemUnlock() {
  selectImage = SavedChoice();
  // -1 means no saved choice, and the wall is then left as the scene has it.
  if (selectImage != -1) ShowImage(selectImage);
}

void ItemChangeWallPaper::ShowImage(int index) {
  ShowStrips(index + 1, false);
  DealHideGameObject(index != -1);
}

void ItemChangeWallPaper::SelectShowImage(int index, bool notShowSelectAnim) {
  (void)notShowSelectAnim;
  // Effect shows this index once the build has ended, so the last preview decides the final look.
  selectImage = index;
  ShowStrips(index + 1, true);
  DealHideGameObject(true);
}

void ItemChangeWallPaper::FinishOneAni() {
  if (ItemLooks::MarkOneEnded(animFinishCondition)) FinishAnim();
}

void ItemChangeWallPaper::PlayEffect(float roleAnimWaitEffectTime) {
  // Each build counts and clears its own effects: an earlier build's would end this one early.
  animFinishCondition.clear();
  creatEffectArray.clear();
  StartChoice(isBuildFinish);
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine ItemChangeWallPaper::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await WaitForChoice(isBuildFinish);
  // The preview left its look on the strips; the delay before the effects should show the plain
  // wall.
  ShowStrips(0, false);
  DealHideGameObject(false);
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  co_await Effect();
}

engine::Routine ItemChangeWallPaper::Effect() {
  // Set again because a preview may have changed the strips during the delay.
  ShowImage(-1);
  for (int c = 0; c < transform().childCount(); ++c) {
    // Cleared for each strip, so that the linked wait below does not pass on an earlier strip's
    // end.
    isAnimFinish = false;
    const std::size_t strip = static_cast<std::size_t>(c);
    const std::string path = strip < effectArray.size() ? effectArray[strip] : std::string();
    const engine::Vector3 at = strip < positionOffsetArray.size() ? positionOffsetArray[strip] : engine::Vector3{};
    // Handles, not raw pointers, because a renderer can be destroyed during the waits inside the
    // loop.
    std::vector<engine::Handle<engine::SpriteRenderer>> sprites;
    for (engine::SpriteRenderer* r : StripSprites(c)) sprites.emplace_back(r);
    for (const auto& handle : sprites) {
      engine::SpriteRenderer* r = handle.get();
      if (r == nullptr) continue;
      // Added before Enter, so that an effect reporting at once already has a flag to mark.
      animFinishCondition.push_back(false);
      engine::GameObject* effect = ItemLooks::CreateEffect(path, r->transform());
      WallPaperEffectChange* change = effect != nullptr ? effect->GetComponent<WallPaperEffectChange>() : nullptr;
      if (effect != nullptr) {
        effect->transform().SetLocalPosition(at);
        creatEffectArray.emplace_back(effect);
      }
      if (change != nullptr) {
        change->Enter(transform(), r->sortingOrder() + 2, c);
      } else {
        // An effect that cannot tell its end counts as ended, so the build still finishes.
        engine::Debug::LogWarning(gameObject().name() + ": wallpaper effect \"" + path + "\" cannot report its end");
        FinishOneAni();
      }
      co_await engine::WaitForSeconds{singleEffectWaitTime};
    }
    // Nothing left to report for this strip (no sprites, or effects that cannot tell).
    if (ItemLooks::AllEnded(animFinishCondition)) FinishAnim();
    // Linked strips hold the next one back until FinishAnim is called; otherwise it starts after
    // delayTime, even while effects still run.
    if (isLinkShow) {
      co_await engine::WaitUntil{[this] { return isAnimFinish; }};
    } else {
      co_await engine::WaitForSeconds{delayTime};
    }
  }
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  for (const auto& placed : creatEffectArray) {
    if (engine::GameObject* go = placed.get()) engine::Object::Destroy(go);
  }
  creatEffectArray.clear();
  // The chosen look is in place before the story hears of the end and moves on.
  ShowImage(selectImage);
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
