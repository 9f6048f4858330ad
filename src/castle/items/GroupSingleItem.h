// One piece of a castle item made of several pieces that change together: its looks (one
// object per choice), its default look before any choice, the pulsing mark of a look being
// chosen, and its part of a story's build effect.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "tween/Tweener.h"

namespace engine {
class GameObject;
}

namespace game {

class GroupSingleItem : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> imageArray;
  engine::Handle<engine::Animator> effectAnimator;
  engine::Handle<engine::GameObject> effect;
  engine::Handle<engine::GameObject> originalImage;
  std::optional<engine::AudioClipRef> audioSource;
  bool isShake = false;
  int selectImage = -1;
  bool isEffectAlwayShow = false;
  bool isFadeIn = false;
  float fadeInTime = 1.5f;
  bool isNotHideSelectedImage = false;
  engine::Handle<engine::GameObject> effectGameObject;
  bool notHide = false;
  bool selectFinishNotShowOriginal = false;
  tween::TweenerPtr selectShowTweener;
  // The template the pieces that make copies of their effect build them from.
  std::string effectTemplate;

  virtual void Enter(int index, bool isSelect);
  virtual engine::Routine StartPlayEffect();

  void ShowImage(int index, bool isSelect);
  void ShowWithNotHide(int index);
  void HideImage();
  void PlaySelectAnim(int index);
  void PlayEffect();
  void DealImageFadeIn();

 protected:
  // Look k, or null (logged) when k is outside the looks; empty entries read as null quietly.
  engine::GameObject* Look(int k) const;
  // Hides every non-empty look.
  void HideLooks();
  void KillTint();
  // How long the animator's current state plays; 0 without one.
  static float StateLength(const engine::Animator* animator);
  engine::Animator* FirstLookAnimator() const;
};

}  // namespace game
