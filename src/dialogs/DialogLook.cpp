// Building the shared dialog look.
#include "dialogs/DialogLook.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/ReadingOrder.h"
#include "core/ui/UiRects.h"
#include "dialogs/DialogMotion.h"
#include "dialogs/FixedLayoutSize.h"
#include "engine/system/Resources.h"
#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

namespace {

// Builds a dialog in code from one common look: a full-size root with a dim and a panel, and in
// the panel a title bar, a content column and a row of buttons. The constructor makes this frame
// and hands the animator, group and panel to DialogMotion; the Add methods then append to the
// content, the button row or the title bar, so the order of calls is the order on screen. Sizes
// follow the content through layout groups, except where FixedLayoutSize gives a row its height.
// All dialogs share one animator controller.
constexpr float kTitleBarHeight = 150.0f;
// White pictures the look's colours tint: rounded, shaded, their corners kept at any size.
constexpr const char* kPanelPicture = "Textures/UI/dialog_panel";
constexpr const char* kTitleBarPicture = "Textures/UI/dialog_title";
constexpr const char* kButtonPicture = "Textures/UI/dialog_button";
constexpr const char* kCloseButtonPicture = "Textures/UI/dialog_close";

// Returns the image it was given, so the caller can set the tint in the same expression; no colour
// is set here.
engine::Image& Sliced(engine::Image& image, const char* picture) {
  image.SetSprite(engine::Resources::LoadSprite(picture));
  image.SetType(engine::Image::Type::Sliced);
  return image;
}

constexpr float kCloseButtonSize = 96.0f;
constexpr int kTitleFontSize = 58;
constexpr int kBodyFontSize = 44;
constexpr int kNoteFontSize = 36;
constexpr int kButtonFontSize = 48;
constexpr float kToggleRowHeight = 120.0f;
constexpr float kToggleRowTint = 0.18f;
constexpr float kInputHeight = 120.0f;
constexpr engine::Color kInputBackground{1.0f, 1.0f, 1.0f, 1.0f};

// Lines wrap at the width and run on downwards, so a layout group can measure the height a text
// needs. Touches pass through the label, which lets the button or field beneath it take them.
TextLabel& MakeLabel(engine::GameObject& go, int fontSize, engine::Color color) {
  auto& label = go.AddComponent<TextLabel>();
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  label.SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  label.SetRaycastTarget(false);
  return label;
}

engine::Color StyleColor(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return DialogLook::kPrimary;
    case ButtonStyle::Secondary: return DialogLook::kSecondary;
    case ButtonStyle::Danger: return DialogLook::kDanger;
  }
  // Reached only by a value outside the enum, which gets the primary colour.
  return DialogLook::kPrimary;
}

}  // namespace

DialogLook::DialogLook(engine::Transform& parent, DialogType type) : DialogLook(parent, DialogTypeName(type)) {}

// Makes the frame from back to front: the dim comes before the panel and so lies behind it. The
// title bar, content and buttons are created in the order in which the panel's column stacks them.
DialogLook::DialogLook(engine::Transform& parent, std::string name) {
  engine::RectTransform& rootRect = MakeRect(name, parent);
  Stretch(rootRect);
  root_ = &rootRect.gameObject();
  auto& group = root_->AddComponent<engine::CanvasGroup>();
  animator_ = &root_->AddComponent<engine::Animator>();
  animator_->SetRuntimeAnimatorController(Controller());

  // The dim catches every touch meant for what lies below.
  engine::RectTransform& dim = MakeRect("Dim", rootRect);
  Stretch(dim);
  dim.gameObject().AddComponent<engine::Image>().SetColor(kDim);

  panel_ = &MakeRect("Panel", rootRect);
  // Only the width lasts: the fitter below replaces the height of 600 with what the column needs.
  panel_->SetSizeDelta({kPanelWidth, 600.0f});
  Sliced(panel_->gameObject().AddComponent<engine::Image>(), kPanelPicture).SetColor(kPanel);
  auto& column = panel_->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  // Space is left only at the bottom, so the title bar meets the panel's top edge. With a content
  // of 300 and a button row of 120 the panel is 150 + 40 + 300 + 40 + 120 + 52 = 702 high.
  column.SetPadding({0, 0, 0, 52});
  column.SetSpacing(40);
  column.SetChildControlWidth(true);
  column.SetChildControlHeight(true);
  column.SetChildForceExpandWidth(true);
  column.SetChildForceExpandHeight(false);
  panel_->gameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);

  titleBar_ = &MakeRect("TitleBar", *panel_);
  Sliced(titleBar_->gameObject().AddComponent<engine::Image>(), kTitleBarPicture).SetColor(kTitleBar);
  // The column controls its children's heights, so the bar states its own through this component;
  // a size set on the rectangle would be overwritten.
  titleBar_->gameObject().AddComponent<FixedLayoutSize>().height = kTitleBarHeight;
  engine::RectTransform& titleRect = MakeRect("Title", *titleBar_);
  // Both sides keep 96 + 40 = 136 free, though the close button stands on one side only, so the
  // title stays centred on the bar.
  Stretch(titleRect, kCloseButtonSize + 40, kCloseButtonSize + 40, 10, 10);
  title_ = &MakeLabel(titleRect.gameObject(), kTitleFontSize, kTitleText);
  title_->SetFontStyle(engine::FontStyle::Bold);

  content_ = &MakeRect("Content", *panel_);
  auto& texts = content_->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  texts.SetPadding({64, 64, 0, 0});
  texts.SetSpacing(28);
  texts.SetChildControlWidth(true);
  texts.SetChildControlHeight(true);
  texts.SetChildForceExpandWidth(true);
  texts.SetChildForceExpandHeight(false);

  buttons_ = &MakeRect("Buttons", *panel_);
  auto& row = buttons_->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.SetSpacing(44);
  row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  // Unlike the two columns, the row leaves its children's sizes alone, so each button keeps the
  // size AddButton gives it.
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  // Buttons are added in reading order: the first is read first.
  ReadingOrder::On(buttons_->gameObject(), ReadingOrder::Kind::Row);

  // Added last, when the animator, the group and the panel it works on all exist.
  auto& motion = root_->AddComponent<DialogMotion>();
  motion.animator = animator_;
  motion.group = &group;
  motion.panel = panel_;
}

TextLabel& DialogLook::AddText(const std::string& text, TextRole role) {
  engine::RectTransform& rect = MakeRect(role == TextRole::Body ? "Text" : "Note", *content_);
  // A note differs from a body text in its object name, its smaller font and its scaled colour.
  TextLabel& label = MakeLabel(rect.gameObject(), role == TextRole::Body ? kBodyFontSize : kNoteFontSize,
                               role == TextRole::Body ? kBodyText : kBodyText * 0.8f);
  label.SetLineSpacing(1.15f);
  label.SetText(text);
  return label;
}

engine::RectTransform& DialogLook::AddRow(const std::string& name, float height) {
  engine::RectTransform& row = MakeRect(name, *content_);
  // The content column sets the row's width and takes its height from here. Children of the row
  // are not laid out, so they keep the place the caller gives them.
  row.gameObject().AddComponent<FixedLayoutSize>().height = height;
  return row;
}

engine::Image& DialogLook::AddIcon(engine::Vector2 size) {
  // The holder takes the column's full width in the icon's place, so the icon is not stretched: at
  // 300 x 200 the row is 200 high and the icon stays 300 wide inside it.
  engine::RectTransform& holder = AddRow("IconRow", size.y);
  engine::RectTransform& icon = MakeRect("Icon", holder);
  icon.SetSizeDelta(size);
  auto& image = icon.gameObject().AddComponent<engine::Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

engine::InputField& DialogLook::AddInputField(const std::string& placeholder) {
  engine::RectTransform& rect = MakeRect("InputField", *content_);
  rect.gameObject().AddComponent<FixedLayoutSize>().height = kInputHeight;
  auto& background = rect.gameObject().AddComponent<engine::Image>();
  background.SetColor(kInputBackground);
  auto& field = rect.gameObject().AddComponent<engine::InputField>();
  // The background is also the part that takes the touch, as both labels inside the field let
  // touches through.
  field.SetTargetGraphic(&background);

  engine::RectTransform& hintRect = MakeRect("Placeholder", rect);
  Stretch(hintRect, 24, 24, 8, 8);
  TextLabel& hint = MakeLabel(hintRect.gameObject(), kBodyFontSize, kBodyText * 0.55f);
  // Overrides the wrapping from MakeLabel, so a long hint stays on one line; the typed text below
  // does the same and has the same insets, so it appears where the hint stood.
  hint.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  hint.SetText(placeholder);
  field.SetPlaceholder(&hint);

  engine::RectTransform& textRect = MakeRect("Text", rect);
  Stretch(textRect, 24, 24, 8, 8);
  TextLabel& text = MakeLabel(textRect.gameObject(), kBodyFontSize, kBodyText);
  text.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  field.SetTextComponent(&text);
  return field;
}

DialogLook::ToggleRow DialogLook::AddToggleRow(const std::string& label) {
  engine::RectTransform& rect = MakeRect("ToggleRow", *content_);
  rect.gameObject().AddComponent<FixedLayoutSize>().height = kToggleRowHeight;
  auto& background = rect.gameObject().AddComponent<engine::Image>();
  background.SetColor(kTitleBar * kToggleRowTint);
  // Only the switch takes touches; the background is returned for its looks.
  background.SetRaycastTarget(false);

  engine::RectTransform& labelRect = MakeRect("Label", rect);
  // The label starts at 120 + 24 = 144, which leaves 24 between it and the switch, whose right
  // edge is at 120.
  Stretch(labelRect, kToggleRowHeight + 24, 24, 0, 0);
  TextLabel& text = MakeLabel(labelRect.gameObject(), kBodyFontSize, kBodyText);
  text.SetAlignment(engine::TextAnchor::MiddleRight);
  text.SetText(label);

  engine::RectTransform& buttonRect = MakeRect("Switch", rect);
  buttonRect.SetAnchors({0, 0.5f}, {0, 0.5f});
  buttonRect.SetSizeDelta({kToggleRowHeight - 16, kToggleRowHeight - 16});
  // The switch is 120 - 16 = 104 wide and centred at 60 + 8 = 68 from the row's left edge, so it
  // covers 16 to 120.
  buttonRect.SetAnchoredPosition({kToggleRowHeight * 0.5f + 8, 0});
  auto& picture = buttonRect.gameObject().AddComponent<engine::Image>();
  picture.SetPreserveAspect(true);
  auto& button = buttonRect.gameObject().AddComponent<engine::Button>();
  ReadingOrder::On(rect.gameObject(), ReadingOrder::Kind::Mirror);
  // The switch has no sprite and no listener yet; the caller gets the parts to set them and to
  // change them with the state.
  return {background, text, button, picture};
}

// The size is set on the rectangle itself, as the button row does not control it. The label is
// made even for an empty text, so LabelOf finds one to localize afterwards.
engine::Button& DialogLook::AddButton(const std::string& label, ButtonStyle style) {
  engine::RectTransform& rect = MakeRect("Button", *buttons_);
  rect.SetSizeDelta(kButtonSize);
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  Sliced(image, kButtonPicture).SetColor(StyleColor(style));
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  engine::RectTransform& labelRect = MakeRect("Label", rect);
  Stretch(labelRect, 16, 16, 8, 8);
  TextLabel& text = MakeLabel(labelRect.gameObject(), kButtonFontSize, kButtonText);
  text.SetFontStyle(engine::FontStyle::Bold);
  text.SetText(label);
  return button;
}

void DialogLook::ShowPicture(engine::Image& image, const std::optional<engine::SpriteRef>& picture,
                             engine::Color withoutFile) {
  // A reference can be present without a file, and then counts as no picture. White leaves the
  // picture's own colours unchanged.
  if (picture && picture->file) {
    image.SetSprite(picture);
    image.SetColor(engine::Color::white());
    return;
  }
  // Takes away a picture from an earlier call, so an image that is used again shows only the plain
  // colour.
  image.SetSprite(std::nullopt);
  image.SetColor(withoutFile);
}

// 1 gives the secondary colour and 2 the danger colour; 0 and every other value give the primary
// one.
engine::Color DialogLook::DifficultyColor(int hard) {
  switch (hard) {
    case 1: return kSecondary;
    case 2: return kDanger;
    default: return kPrimary;
  }
}

engine::Button& DialogLook::AddCloseButton() {
  engine::RectTransform& rect = MakeRect("CloseButton", *titleBar_);
  rect.SetAnchors({0, 0.5f}, {0, 0.5f});
  rect.SetSizeDelta({kCloseButtonSize, kCloseButtonSize});
  // The centre lies at 48 + 28 = 76, so the button covers 28 to 124 and ends 12 before the title's
  // area, which begins at 136.
  rect.SetAnchoredPosition({kCloseButtonSize * 0.5f + 28, 0});
  auto& round = rect.gameObject().AddComponent<engine::Image>();
  round.SetSprite(engine::Resources::LoadSprite(kCloseButtonPicture));
  round.SetColor(kDanger);
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  engine::RectTransform& labelRect = MakeRect("Label", rect);
  Stretch(labelRect);
  MakeLabel(labelRect.gameObject(), kButtonFontSize, kButtonText).SetText("X");
  ReadingOrder::On(titleBar_->gameObject(), ReadingOrder::Kind::Mirror);
  // No listener is attached here; what closing means is left to the caller.
  return button;
}

// Looks through inactive children too, so the label is found while the dialog is still hidden;
// null when the button has none.
TextLabel* DialogLook::LabelOf(const engine::Button& button) {
  return button.GetComponentInChildren<TextLabel>(engine::Inactive::Include);
}

LocalizationText& DialogLook::Localize(TextLabel& label, const std::string& key) {
  // Persian labels fit their text by size; never above the size they were made with.
  label.SetResizeTextMaxSize(label.fontSize());
  // The lower bound is 36 or the label's own size if that is smaller, so it cannot pass the upper
  // one: a title of 58 may shrink to 36, while a note of 36 stays at 36.
  label.SetResizeTextMinSize(std::min(label.fontSize(), kNoteFontSize));
  // A second call on the same label reuses its component and only changes the key, so two
  // components do not compete for one text.
  auto* localized = label.GetComponent<LocalizationText>();
  if (localized == nullptr) {
    localized = &label.gameObject().AddComponent<LocalizationText>();
    localized->SetLabel(TextLabel::Adapter(label));
  }
  localized->SetKeyString(key);
  return *localized;
}

// The controller's hide state uses this same clip, so code that times a close by its length stays
// in step with the animation.
engine::AnimationClip DialogLook::HideClip() { return {"dialog_hide", kAnimationSeconds, engine::AnimationWrap::Once}; }

std::shared_ptr<const engine::AnimatorController> DialogLook::Controller() {
  // Built on the first call and then shared as a constant, so no dialog can change the states of
  // another.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Dialog";
    c->parameters = {{"show", engine::AnimatorParameterType::Trigger, 0.0f},
                     {"hide", engine::AnimatorParameterType::Trigger, 0.0f}};
    // The hidden and shown states have clips of no length: they hold a pose, while show and hide
    // take the animation's time.
    c->states = {{DialogMotion::kHidden, {"dialog_hidden", 0.0f, engine::AnimationWrap::Once}, 1.0f},
                 {DialogMotion::kShow, {"dialog_show", kAnimationSeconds, engine::AnimationWrap::Once}, 1.0f},
                 {DialogMotion::kShown, {"dialog_shown", 0.0f, engine::AnimationWrap::Once}, 1.0f},
                 {DialogMotion::kHide, HideClip(), 1.0f}};
    // Show and hide each start on their trigger, from a source left empty. The last transition has
    // no condition and an exit time of 1, so show passes into shown by itself when its clip has
    // played through.
    c->transitions = {{"", DialogMotion::kShow, {{"show", engine::AnimatorConditionMode::If, 0.0f}}, std::nullopt},
                      {"", DialogMotion::kHide, {{"hide", engine::AnimatorConditionMode::If, 0.0f}}, std::nullopt},
                      {DialogMotion::kShow, DialogMotion::kShown, {}, 1.0f}};
    c->defaultState = DialogMotion::kHidden;
    return c;
  }();
  return controller;
}

}  // namespace game
