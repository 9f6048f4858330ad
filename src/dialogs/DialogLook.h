// The one look every dialog is built with, in code: a panel over a dimmed screen with a title
// bar, a column of texts and pictures, a row of buttons, and the animator whose "show" and
// "hide" states (timed by the hide clip) pop the panel and fade the dialog. Laid out for a
// 1080 x 1920 portrait screen.
//
//   engine::GameObject& NoticeDlg::Build(engine::Transform& parent) {
//     DialogLook look(parent, DialogType::NoticeDlg);
//     NoticeDlg& dialog = look.AddDialog<NoticeDlg>();
//     look.title().SetText("...");
//     dialog._contentText = &look.AddText("");
//     engine::Button& ok = look.AddButton("تایید", ButtonStyle::Primary);
//     ok.onClick.AddListener([d = engine::Handle<NoticeDlg>(dialog)] { if (d) d->OnOk(); });
//     return look.root();
//   }
#pragma once

#include <optional>
#include <string>

#include "core/types/DialogType.h"
#include "dialogs/BaseDialog.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace game {

class LocalizationText;
class TextLabel;

enum class ButtonStyle { Primary, Secondary, Danger };
enum class TextRole { Body, Note };

class DialogLook {
 public:
  // Seconds of the hide clip, which times both the show and the close.
  static constexpr float kAnimationSeconds = 0.3f;
  static constexpr float kPanelWidth = 920.0f;
  static constexpr engine::Vector2 kButtonSize{380.0f, 136.0f};

  // Starts a dialog's tree under `parent`, its root named after the kind.
  DialogLook(engine::Transform& parent, DialogType type);
  DialogLook(engine::Transform& parent, std::string name);

  // The dialog component on the root, its animator and hide clip set. Add it once, first.
  template <class D>
  D& AddDialog() {
    D& dialog = root_->AddComponent<D>();
    dialog.anim = animator_;
    dialog.hidingAnimation = HideClip();
    return dialog;
  }

  engine::GameObject& root() const { return *root_; }
  engine::RectTransform& panel() const { return *panel_; }
  // Where texts and pictures go, one below another.
  engine::RectTransform& content() const { return *content_; }
  // Where buttons go, side by side.
  engine::RectTransform& buttonRow() const { return *buttons_; }
  TextLabel& title() const { return *title_; }

  // A text under the previous ones; it wraps and the panel grows to hold it.
  TextLabel& AddText(const std::string& text, TextRole role = TextRole::Body);
  // A picture of a fixed size, centred.
  engine::Image& AddIcon(engine::Vector2 size);
  // An empty strip of the content's width under the previous texts, for pieces the dialog
  // places itself (centred on the strip).
  engine::RectTransform& AddRow(const std::string& name, float height);
  // A one-line text field under the previous texts, showing `placeholder` while it is empty.
  engine::InputField& AddInputField(const std::string& placeholder);
  // A row under the previous texts: a background, its label reading from the right, and at its
  // left end a square button whose picture shows a setting's state (the caller sets it); both
  // sides swap in a left-to-right language.
  struct ToggleRow {
    engine::Image& background;
    TextLabel& label;
    engine::Button& button;
    engine::Image& picture;
  };
  ToggleRow AddToggleRow(const std::string& label);
  // A button after the others in the row, which reads in the language's order (right to left in
  // Persian), with its label; the dialog base adds its click sound on its first frame.
  engine::Button& AddButton(const std::string& label, ButtonStyle style);
  // The round close button at the title bar's left end (right end, left to right).
  engine::Button& AddCloseButton();

  // The label of a button made here.
  static TextLabel* LabelOf(const engine::Button& button);
  // Makes a label follow a text key and the language; in Persian it shrinks to fit, from the
  // size it was made with.
  static LocalizationText& Localize(TextLabel& label, const std::string& key);

  // A picture from the interface tables: drawn when its image file exists; without one the
  // element keeps its shape in `withoutFile` (a generated stand-in would hide what it is).
  static void ShowPicture(engine::Image& image, const std::optional<engine::SpriteRef>& picture,
                          engine::Color withoutFile);
  // The colour a difficulty (0 easy, 1 normal, 2 hard) stands for where its art is missing.
  static engine::Color DifficultyColor(int hard);

  // The animator description every dialog of this look runs.
  static std::shared_ptr<const engine::AnimatorController> Controller();
  static engine::AnimationClip HideClip();

  // The look's colours.
  static constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.62f};
  static constexpr engine::Color kPanel{0.99f, 0.95f, 0.86f, 1.0f};
  static constexpr engine::Color kTitleBar{0.55f, 0.31f, 0.16f, 1.0f};
  static constexpr engine::Color kTitleText{1.0f, 0.96f, 0.88f, 1.0f};
  static constexpr engine::Color kBodyText{0.30f, 0.18f, 0.10f, 1.0f};
  static constexpr engine::Color kPrimary{0.27f, 0.66f, 0.25f, 1.0f};
  static constexpr engine::Color kSecondary{0.93f, 0.62f, 0.16f, 1.0f};
  static constexpr engine::Color kDanger{0.82f, 0.24f, 0.20f, 1.0f};
  static constexpr engine::Color kButtonText{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  engine::GameObject* root_ = nullptr;
  engine::Animator* animator_ = nullptr;
  engine::RectTransform* panel_ = nullptr;
  engine::RectTransform* titleBar_ = nullptr;
  TextLabel* title_ = nullptr;
  engine::RectTransform* content_ = nullptr;
  engine::RectTransform* buttons_ = nullptr;
};

}  // namespace game
