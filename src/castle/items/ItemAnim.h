// The castle item base: shows a piece of furniture as the record says (not built, or built in
// one of its variants), lets the player press and hold a built item to restyle it, orders its
// sprites by screen height, and plays its build effect for a story step with one end report.
// The item kinds override the virtual operations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chapter/BuildType.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/input/MouseHandler.h"
#include "engine/loop/Routine.h"
#include "engine/render/SpriteRef.h"
#include "engine/math/Vector3.h"
#include "tween/Tweener.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class SelectItemLoading;

class ItemAnim : public engine::Component, public engine::MouseHandler {
 public:
  static constexpr std::string_view kLoadingPrefabPath = "Prefabs/UI/SelectItemLoading";
  // A press that wanders this many screen pixels from where it began no longer counts.
  static constexpr float kPressTolerance = 20.0f;
  // The ring sits this far above the finger, in display units.
  static constexpr float kRingLift = 100.0f;
  // A placed build effect that has not ended by then ends its step anyway.
  static constexpr float kEffectEndLimit = 5.0f;
  // A press meant for the castle itself: no dialog is open and the pointer is on no part of the
  // interface (a tap on a dialog reaches nothing behind it).
  static bool PressOnCastle();

  std::string effectObj;  // template path of the build effect
  engine::Handle<engine::GameObject> originalImage;
  engine::Handle<engine::GameObject> hideGameObject;
  std::vector<engine::Handle<engine::GameObject>> imageArray;
  engine::Handle<engine::BoxCollider2D> specialBoxCollider;
  int itemType = 0;
  std::vector<std::optional<engine::SpriteRef>> iconImageArray;
  std::vector<std::optional<engine::SpriteRef>> changeTextureImageArray1;
  std::vector<std::optional<engine::SpriteRef>> changeTextureImageArray2;
  std::vector<std::optional<engine::SpriteRef>> changeTextureMeshArray1;
  std::vector<std::optional<engine::SpriteRef>> changeTextureMeshArray2;
  int cameraPositon = 0;
  float cameraMoveTime = 0;
  int selectImage = -1;
  int tempSelectIndex = -1;
  bool clearFlag = false;
  bool isShake = false;
  bool isChangeSortIndex = false;
  bool isPlaySingleAnim = false;
  bool isFirstHideOriginal = false;
  bool isImageAfterEffectShow = false;
  bool isEffectNotInOriginal = false;
  int sortIndexOffset = 0;
  engine::Vector3 effectPositionOffset;
  engine::Handle<engine::GameObject> effectGameObject;
  bool effectIsChild = false;
  bool isAnimFinish = false;
  BuildType buileType = BuildType::Build;
  engine::Vector3 mouseStartPosition;
  engine::Vector3 startPosition;
  engine::Vector3 StartScale;
  bool itemPress = false;
  engine::Handle<SelectItemLoading> UpArrow;
  float pressTimer = 0;
  float pressTime = 0.7f;
  float showArrowTime = 0.3f;
  engine::Handle<engine::SpriteRenderer> sprite;
  int roomID = 0;
  int itemID = 0;

  // The creation hook: the kind says whether its build is a choice.
  virtual void OnCreated() { buileType = BuildType::Build; }
  virtual bool JudgeIsSelectItem() const { return buileType != BuildType::Build; }
  virtual void DealItemUnlock();
  virtual void PlayEffect(float roleAnimWaitEffectTime);
  virtual engine::Routine WaitForChangeImage();
  virtual void DealHideGameObject(bool isHide);
  virtual void StopAllAni() { StopAllCoroutines(); }
  virtual void ShowImage(int index) { (void)index; }
  virtual void SelectShowImage(int index, bool notShowSelectAnim) {
    (void)index;
    (void)notShowSelectAnim;
  }
  virtual void FinishBuild() {}
  virtual void PlayStageEffect(int stage, float roleAnimWaitEffectTime) {
    (void)stage;
    (void)roleAnimWaitEffectTime;
  }

  // The room's numbering at scene start, then the look the record says.
  void Enter(int roomIndex, int itemIndex);
  void ActiveSelectObject(int index);
  void FinishAnim() { isAnimFinish = true; }
  void DealSpecialBoxColliderEnable();
  void DealSpecialBoxColliderDisable();
  void MouseDownEvent();
  void MouseUp();
  // Orders the sprites below trans by their screen height (lower in front).
  void ChangeLayerWithTransform(engine::Transform& trans);
  // The depth order of a sprite at screen height y for this item.
  int SortingOrderFor(int pixelHeight, float screenY) const;

 protected:
  void Awake() override { OnCreated(); }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnMouseDown() override { MouseDownEvent(); }
  void OnMouseUp() override { MouseUp(); }

  int SavedChoice() const;
  // Shows every variant or none.
  void SetVariantsActive(bool active);

  // The selectable kinds' build: the building step opens the choice and, on confirm, calls
  // FinishBuild; without a building step the first look is taken at once.
  void StartChoice(bool& isBuildFinish);
  // Waits for the confirmed choice, then lets the story's held-back character actions go.
  static engine::Routine WaitForChoice(const bool& isBuildFinish);
  // The sprite kinds: the confirmed choice, the variants hidden, the step's delay, and the
  // variants hidden again (a preview may have shown one meanwhile).
  engine::Routine ChoiceThenDelay(const bool& isBuildFinish, float roleAnimWaitEffectTime);
  // Ends the effect at once (logged) when no placed effect will tell its end.
  void EndAtOnceUnless(bool effectReports);
  // Hands a placed effect the item: the texture change (reporting the end when asked), or
  // the particle end timer; true when the effect will tell the item it has ended.
  bool HandEffectTheItem(engine::GameObject& effect, bool reportEnd);

  // Variant k, or null (logged) when k is outside the variants.
  engine::GameObject* Variant(int k) const;
  // The previewed variant's animator runs, the other variants' animators stop.
  void RunSelectAnimation(int k);
  // Every sprite of variant k and its parts white, and pulsing when asked.
  void WhitenVariant(int k, std::vector<tween::TweenerPtr>* pulses);
  // Hides every variant and stops the animators on them.
  void HideVariantsAndAnimators();
  // The kinds whose variants pulse in every part: -1 shows the plain look (pulses left
  // running); k stops the pulses and shows variant k white.
  void ShowWholeVariant(int index, std::vector<tween::TweenerPtr>& pulses);
  // ShowImage(index), then every part of the variant pulses; true when the select animation
  // is due as well.
  bool PreviewWholeVariant(int index, bool notShowSelectAnim, std::vector<tween::TweenerPtr>& pulses);

 private:
  void MouseDown();
  bool Moved() const;
  void ShowRing();
  void HideRing();
  engine::Routine PlayBaseEffect(float roleAnimWaitEffectTime);
  engine::Routine EndEffectLate();
};

}  // namespace game
