// The chest's stand-by effect.
#include "level/StandByTreasureItem.h"

#include <map>
#include <memory>

#include "core/app/ActionUpdate.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/system/Resources.h"

namespace game {

namespace {

// The chest figure's animations and their lengths in seconds.
const std::map<std::string, float, std::less<>>& ChestAnimations() {
  // Built on the first call and kept for the rest of the run. std::less<> lets a caller look up a
  // clip by string_view or literal without making a std::string.
  static const std::map<std::string, float, std::less<>> lengths{
      {"open1", 0.4f}, {"open2", 0.4f}, {"close1", 0.3f}, {"close2", 0.3f}};
  return lengths;
}

}  // namespace

void StandByTreasureItem::Play(const std::string& name, bool isLoop) {
  if (engine::SkeletonAnimation* figure = Ani.get()) {
    figure->SetAnimation(0, name, isLoop ? engine::AnimationWrap::Loop : engine::AnimationWrap::Once);
  }
}

// The scale goes to zero before the object is switched on, so the pearl is not seen at full size
// first. The growth runs as an update item that ends by returning true. It holds a handle to the
// pearl rather than to this component, so a pearl destroyed half way simply ends the item.
void StandByTreasureItem::ShowPearl() {
  engine::Transform* pearl = Peral.get();
  if (pearl == nullptr) return;
  pearl->SetLocalScale({0.0f, 0.0f, 0.0f});
  pearl->gameObject().SetActive(true);
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float t = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>([t, p = Peral](float dt) mutable {
    engine::Transform* shown = p.get();
    if (shown == nullptr) return true;
    // With 0.05 s on the clock the scale is 0.05 / 0.2 = 0.25. The first call uses t = 0, because
    // dt is added after the scale is set.
    const float s = t / kPearlGrowTime;
    shown->SetLocalScale({s, s, s});
    if (t > kPearlGrowTime) return true;
    t += dt;
    return false;
  }));
}

// Nothing moves here; the item just waits. With frames of 0.1 s three calls bring the clock to
// 0.3, and the fourth, now past 0.27, switches the pearl off.
void StandByTreasureItem::HidePearl() {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float clock = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>([clock, p = Peral](float dt) mutable {
    if (clock <= kPearlHideTime) {
      clock += dt;
      return false;
    }
    if (engine::Transform* pearl = p.get()) pearl->gameObject().SetActive(false);
    return true;
  }));
}

void StandByTreasureItem::PeralActive(bool flag) {
  if (engine::Transform* pearl = Peral.get()) pearl->gameObject().SetActive(flag);
}

// Calling this again on the same effect returns the component it already has, so there is no
// second pearl. A skeleton that is already on the effect keeps its own animations; ChestAnimations
// fills in for one added here.
StandByTreasureItem& StandByTreasureItem::On(engine::GameObject& effect) {
  if (auto* item = effect.GetComponent<StandByTreasureItem>()) return *item;
  auto& item = effect.AddComponent<StandByTreasureItem>();
  auto* figure = effect.GetComponent<engine::SkeletonAnimation>();
  if (figure == nullptr) {
    figure = &effect.AddComponent<engine::SkeletonAnimation>();
    figure->SetAnimations(ChestAnimations());
  }
  item.Ani = figure;
  engine::GameObject& pearl = engine::GameObject::Create("Peral", &effect.transform());
  pearl.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Resources::LoadSprite("Peral"));
  pearl.SetActive(false);
  item.Peral = &pearl.transform();
  return item;
}

}  // namespace game
