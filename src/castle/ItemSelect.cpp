// The selectable sprite item.
#include "castle/ItemSelect.h"

#include "castle/BuildManager.h"
#include "castle/CastleStory.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Waits.h"
#include "tween/SpriteTweens.h"

namespace game {

namespace {

constexpr engine::Color kPulseLow{0.8f, 0.8f, 0.8f, 1.0f};
constexpr float kPulseTime = 0.6f;

}  // namespace

// The pulse loops without end, so it must be killed here. The reset makes a second call harmless.
void ItemSelect::KillPulse() {
  if (selectShowTweener) selectShowTweener->Kill();
  selectShowTweener.reset();
}

// An index of -1 brings back the plain look. Any other index outside the array changes no look,
// but the pulse still stops and the effect object is still destroyed.
void ItemSelect::ShowImage(int index) {
  KillPulse();
  if (index == -1) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(true);
    SetVariantsActive(false);
  } else if (index >= 0 && static_cast<std::size_t>(index) < imageArray.size()) {
    engine::GameObject* variant = imageArray[static_cast<std::size_t>(index)].get();
    if (variant != nullptr) {
      // A killed pulse can leave the sprite anywhere between white and the low grey, so the tint
      // is restored.
      if (auto* own = variant->GetComponent<engine::SpriteRenderer>()) own->SetColor(engine::Color::white());
    }
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
    SetVariantsActive(false);
    for (const auto& other : imageArray) {
      if (engine::GameObject* go = other.get()) {
        if (auto* animator = go->GetComponent<engine::Animator>(); animator != nullptr && animator->enabled()) {
          animator->SetEnabled(false);
        }
      }
    }
    // Comes after SetVariantsActive(false), which would otherwise hide the chosen variant again.
    if (variant != nullptr) variant->SetActive(true);
  }
  if (engine::GameObject* effect = effectGameObject.get()) engine::Object::Destroy(effect);
}

void ItemSelect::SelectShowImage(int index, bool notShowSelectAnim) {
  ShowImage(index);
  // Stored even when out of range: a negative value means no choice, which PlayEffect tests for.
  selectImage = index;
  KillPulse();
  if (index < 0 || static_cast<std::size_t>(index) >= imageArray.size()) return;
  engine::GameObject* variant = imageArray[static_cast<std::size_t>(index)].get();
  if (variant == nullptr) return;
  if (auto* own = variant->GetComponent<engine::SpriteRenderer>()) {
    own->SetColor(engine::Color::white());
    selectShowTweener = tween::DOColor(*own, kPulseLow, kPulseTime);
    // Yoyo with -1 loops runs white to grey in 0.6 s and back in another 0.6 s, until KillPulse.
    selectShowTweener->SetLoops(-1, tween::LoopType::Yoyo);
  }
  if (notShowSelectAnim || !isShake) return;
  // ShowImage has just switched the animators off; this turns on the chosen variant's alone.
  for (std::size_t k = 0; k < imageArray.size(); ++k) {
    if (engine::GameObject* go = imageArray[k].get()) {
      if (auto* animator = go->GetComponent<engine::Animator>()) animator->SetEnabled(static_cast<int>(k) == index);
    }
  }
}

void ItemSelect::FinishBuild() {
  KillPulse();
  isBuildFinish = true;
}

void ItemSelect::PlayEffect(float roleAnimWaitEffectTime) {
  // Cleared before StartBuild, so that a FinishBuild arriving during that call is not overwritten
  // and the coroutine cannot wait forever.
  isBuildFinish = false;
  if (BuildManager* build = BuildManager::Instance()) {
    build->StartBuild(transform());
  } else {
    // Without a building step there is no choice to wait for: the first look is built.
    if (selectImage < 0) selectImage = 0;
    isBuildFinish = true;
  }
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine ItemSelect::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await engine::WaitUntil{[this] { return isBuildFinish; }};
  CastleStory::InsertRoleAction();
  SetVariantsActive(false);
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  // The build effects' templates are not in this build: the chosen look shows at once.
  ShowImage(selectImage);
  CastleStory::ReportItemAniFinish();
}

engine::Routine ItemSelect::WaitForChangeImage() {
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  // The look changes before the report, so the story hears of the finish with the chosen object
  // already active.
  ActiveSelectObject(selectImage);
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
