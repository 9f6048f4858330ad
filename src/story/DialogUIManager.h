// The story's speech panel: a panel on each side of the screen with the speaker's portrait and
// name, the line revealed letter by letter (broken by hand so a word never jumps lines in the
// middle of the reveal), a tap that shows the whole line and the next that ends it. The other
// side's panel is dimmed while one side speaks; a new speaker on a side cross-fades in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "core/text/TextLabel.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "story/Dialog.h"
#include "tween/Tweener.h"

namespace game {

class DialogUIManager : public engine::Component, public SingletonComponent<DialogUIManager> {
 public:
  static constexpr std::string_view kPortraitFolder = "Textures/Role/";
  static constexpr std::string_view kShowSound = "new_task";
  static constexpr int kFontSize = 44;
  // Characters a second of the reveal in Chinese, Japanese and Korean, and in the others.
  static constexpr float kSlowShowSpeed = 70.0f;
  static constexpr float kShowSpeed = 200.0f;
  // A line breaks before the word that would bring it this close to the text's width.
  static constexpr int kWrapMargin = 10;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kSwapSeconds = 0.1f;
  static constexpr float kFadeInSeconds = 0.25f;
  static constexpr float kDimSeconds = 0.25f;
  static constexpr float kDimScale = 0.9f;
  static constexpr engine::Color kDimColor{0.8f, 0.8f, 0.8f, 1.0f};

  static DialogUIManager* Instance() { return Current(); }
  // The panel's tree under the castle display, hidden until a line is shown.
  static DialogUIManager& Build(engine::Transform& parent);

  engine::Handle<engine::GameObject> leftDialog;
  engine::Handle<engine::GameObject> rightDialog;
  engine::Handle<engine::GameObject> leftArrow;
  engine::Handle<engine::GameObject> rightArrow;
  engine::Handle<engine::Transform> leftStartPosition;
  engine::Handle<engine::Transform> leftEndPosition;
  engine::Handle<engine::Transform> rightStartPosition;
  engine::Handle<engine::Transform> rightEndPosition;
  engine::Handle<engine::Image> leftRoleImage;
  engine::Handle<engine::Image> rightRoleImage;
  engine::Handle<engine::Image> leftBg;
  engine::Handle<engine::Image> rightBg;
  engine::Handle<TextLabel> leftRoleName;
  engine::Handle<TextLabel> rightRoleName;
  engine::Handle<TextLabel> leftContent;
  engine::Handle<TextLabel> rightContent;

  float showSpeed = 1.0f;
  float offsetY = 20.0f;
  float animTime = 0.5f;

  Dialog currDialog;
  bool isDialogStart = false;
  bool underControl = false;
  bool isShowSkipButton = false;
  float showStringIndex = 0.0f;
  bool showStringFinish = false;
  bool isLeftDialogShow = false;
  bool isRightDialogShow = false;
  std::string leftImageName;
  std::string rightImageName;
  int32_t showType = 0;
  // The line in the current language, in reading order, with the breaks added while revealing.
  std::string currContent;
  float textMaxLenght = 0.0f;
  tween::TweenerPtr leftArrowTweener;
  tween::TweenerPtr rightArrowTweener;

  void ShowDialog(const Dialog& dialog);
  // The line was tapped away: the panels stay up when another line follows.
  void HideDialog();
  void ForceHide();
  void AdaptLanguage();
  // Breaks the last line of currContent once, before the first word that reaches the width,
  // looking no further than the first showIndex characters.
  void DealShowString(int showIndex);
  // Width of the text as drawn (shaped) in the left label's font, size and style.
  float GetContentLength(std::string_view text) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One side's parts and state, so both sides run the same code.
  struct Side {
    engine::Handle<engine::GameObject>& dialog;
    engine::Handle<engine::GameObject>& arrow;
    engine::Handle<engine::Transform>& startPosition;
    engine::Handle<engine::Transform>& endPosition;
    engine::Handle<engine::Image>& roleImage;
    engine::Handle<engine::Image>& bg;
    engine::Handle<TextLabel>& roleName;
    engine::Handle<TextLabel>& content;
    bool& isShow;
    std::string& imageName;
    tween::TweenerPtr& arrowTweener;
    engine::Vector3& portraitStart;
  };
  Side SideOf(int32_t side);
  engine::Routine ShowSide(int32_t side);
  engine::Routine DimSide(int32_t side);
  void ShowBackground(Side& s);
  void PutBack(Side& s);
  void ShowString();
  void ShowWholeLine();
  static bool ReleasedOutsideInterface();

  std::array<engine::Vector3, 2> arrowStart_{};
  std::array<engine::Vector3, 2> portraitStart_{};
};

}  // namespace game
