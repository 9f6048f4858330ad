// The companion of a button: after a click the button stays non-interactable for a while, so
// repeated taps do nothing, and a disabled button looks like an enabled one; it can also keep
// the image's material off until an effect is to show.
#pragma once

#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"

namespace game {

class ButtonUtilities : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  // Seconds of game time the button stays non-interactable after a click.
  float disableDuration = 2.0f;
  // True: every tap is accepted (read at each click, so it may be set after the object wakes).
  bool hasCustomCallback = false;
  bool playDefaultSound = false;
  // The image's own material while it is kept off (hidingMat).
  std::shared_ptr<engine::Material> mat;
  bool clicking = false;
  // Read when the object wakes: the image's material comes off and is kept in mat.
  bool hidingMat = false;
  engine::Handle<engine::Button> btn;
  engine::Handle<engine::Image> btnImage;

  // With colour-tint transitions, the disabled colour becomes opaque white.
  void ChangeBtnDisabledColor();
  // Non-interactable now; interactable again after disableDuration, even if the object is
  // deactivated meanwhile (a closed dialog must not keep a dead button).
  void PreventMultiTap();
  void ResumeClickable();
  // True puts mat back on the image (when there is one); false takes the image's material off.
  void ShowEffect(bool isShow);
  void AddClickAudioSource() {}

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
