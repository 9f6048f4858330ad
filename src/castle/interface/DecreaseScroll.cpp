// The spent-scroll indicator.
#include "castle/interface/DecreaseScroll.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tween/TransformTweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

// Null when the owner has no child of that name or the child lacks the component, so callers test
// the result before use.
template <class T>
T* Child(engine::Component& owner, const char* name) {
  engine::Transform* child = owner.transform().Find(name);
  return child != nullptr ? child->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void DecreaseScroll::Awake() {
  startPosition = transform().position();
  if (auto* text = Child<engine::Text>(*this, "Text")) textColor_ = text->color();
}

void DecreaseScroll::OnEnable() {
  auto* image = Child<engine::Image>(*this, "Image");
  auto* text = Child<engine::Text>(*this, "Text");
  // The last showing left the indicator raised and faded, so its colours and place are put back
  // before the new rise starts.
  if (image != nullptr) image->SetColor(engine::Color::white());
  if (text != nullptr) text->SetColor(textColor_);
  transform().SetPosition(startPosition);
  tween::DOLocalMoveY(transform(), kRiseY, kRiseSeconds);
  StartCoroutine(FadeLater());
}

engine::Routine DecreaseScroll::FadeLater() {
  // 0.5 s of waiting plus 0.5 s of fading ends together with the 1 s rise; the children are looked
  // up again after the wait.
  co_await engine::WaitForSeconds{kFadeDelay};
  if (auto* image = Child<engine::Image>(*this, "Image")) tween::DOFade(*image, 0.0f, kFadeSeconds);
  if (auto* text = Child<engine::Text>(*this, "Text")) tween::DOFade(*text, 0.0f, kFadeSeconds);
}

}  // namespace game
