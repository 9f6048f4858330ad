// The item built by its motion script.
#include "castle/items/ItemDesignAnim.h"

#include <functional>
#include <optional>
#include <vector>

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemAnimScript.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// Plays an item's motion script on the item and its active descendants at once, once the wait for
// the role's animation is over. PlayEffect starts BuildEffect, which signs in with CastleStory,
// waits, then awaits PlayOnAllParts. That routine is static and takes any ItemAnim, so ItemFadeIn
// ends with it too. Parts are gathered by recursion, and an inactive object cuts off its whole
// subtree.
void ActiveParts(engine::Transform& t, std::vector<engine::Handle<engine::Transform>>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  out.emplace_back(&t);
  for (int i = 0; i < t.childCount(); ++i) ActiveParts(*t.GetChild(i), out);
}

}  // namespace

void ItemDesignAnim::PlayEffect(float roleAnimWaitEffectTime) { StartCoroutine(BuildEffect(roleAnimWaitEffectTime)); }

engine::Routine ItemDesignAnim::BuildEffect(float roleAnimWaitEffectTime) {
  CastleStory::InsertRoleAction();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  co_await PlayOnAllParts(*this, animStep);
}

engine::Routine ItemDesignAnim::PlayOnAllParts(ItemAnim& item, std::string script) {
  // The callbacks hold a handle because the item may be destroyed before they run. In that case no
  // part starts, but onEnd still reports the finish.
  const engine::Handle<ItemAnim> self = &item;
  std::function<void()> startParts = [self, script] {
    ItemAnim* owner = self.get();
    if (owner == nullptr) return;
    std::vector<engine::Handle<engine::Transform>> parts;
    ActiveParts(owner->transform(), parts);
    for (const auto& part : parts) owner->StartCoroutine(ItemAnimScript::PerPart(part, script, std::nullopt));
  };
  std::function<void()> onEnd = [self] {
    if (ItemAnim* owner = self.get()) owner->ActiveSelectObject(0);
    CastleStory::ReportItemAniFinish();
  };
  co_await ItemAnimScript::StepTimer(script, std::move(startParts), std::move(onEnd));
}

}  // namespace game
