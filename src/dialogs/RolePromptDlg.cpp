// The rating and feedback prompts' shared presenter.
#include "dialogs/RolePromptDlg.h"

#include "core/ui/UiRects.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

#include "core/hooks/CastleScreen.h"
#include "core/hooks/RoleView.h"
#include "core/text/TextLabel.h"
#include "core/config/UIConfig.h"
#include "dialogs/DialogLook.h"
#include "engine/system/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Lays out a speaking character with the look's panel and plays the opening, in which the panel
// grows sideways while the character slides in. BuildPresenter creates the parts and stores them
// in the dialog's fields. Show cancels an opening still under way, puts those parts back to their
// start state and starts SlideIn, which reveals name plate, detail and icon at the end. The close
// button goes through the dialog manager and then restores the castle's mask, roles and canvas
// order.
constexpr const char* kSpeakerSprite = "Textures/RoleHead/Brena";
constexpr engine::Vector2 kSpeakerSize{360.0f, 520.0f};
constexpr engine::Color kNamePlate{0.55f, 0.31f, 0.16f, 1.0f};

// A marker at a local position under `parent`.
engine::GameObject& Marker(const std::string& name, engine::Transform& parent, engine::Vector2 at) {
  engine::RectTransform& rect = MakeRect(name, parent);
  rect.SetAnchoredPosition(at);
  return rect.gameObject();
}

}  // namespace

// Moves the look's existing panel and button row under new parents instead of creating its own.
void RolePromptDlg::BuildPresenter(DialogLook& look, RolePromptDlg& dialog, const std::string& title,
                                   const std::string& speakerName) {
  engine::Transform& root = look.root().transform();
  DialogLook::Localize(look.title(), title);

  // The look's panel sits in the speech panel, so its own pop and the sideways growth combine.
  engine::RectTransform& speech = MakeRect("ContentBg", root);
  speech.SetAnchors({0, 0}, {1, 1});
  speech.SetOffsetMin({0, 0});
  speech.SetOffsetMax({0, 0});
  auto& speechImage = speech.gameObject().AddComponent<engine::Image>();
  // Invisible and deaf to taps: the image is there so that contentBg can refer to the object whose
  // scale is animated.
  speechImage.SetColor(engine::Color::clear());
  speechImage.SetRaycastTarget(false);
  look.panel().SetParent(&speech, engine::Reparent::KeepLocal);
  dialog.contentBg = &speechImage;

  // The buttons belong to the content, which appears only when the slide is over.
  look.buttonRow().SetParent(&look.content(), engine::Reparent::KeepLocal);
  dialog.detail = &look.content().gameObject();

  // The character stands at the panel's lower left corner and comes in from off screen.
  const engine::Vector2 end{-330.0f, -640.0f};
  // Shares the end's y because SlideIn moves only x, here from -900 to -330, 570 units to the
  // right.
  const engine::Vector2 start{-900.0f, end.y};
  dialog.leftStartPosition = &Marker("LeftStartPosition", root, start);
  dialog.leftEndPosition = &Marker("LeftEndPosition", root, end);

  engine::RectTransform& speaker = MakeRect("LeftRole", root);
  speaker.SetSizeDelta(kSpeakerSize);
  // The resting place; ResetPresenter moves the character to the start marker at each showing.
  speaker.SetAnchoredPosition(end);
  auto& speakerImage = speaker.gameObject().AddComponent<engine::Image>();
  speakerImage.SetSprite(engine::Resources::LoadSprite(kSpeakerSprite));
  speakerImage.SetPreserveAspect(true);
  speakerImage.SetRaycastTarget(false);
  dialog.leftRoleImage = &speakerImage;

  // A child of the character, so the plate travels and scales with it.
  engine::RectTransform& plate = MakeRect("NamePlate", speaker);
  plate.SetAnchors({0.5f, 0}, {0.5f, 0});
  plate.SetSizeDelta({300, 90});
  plate.SetAnchoredPosition({0, 20});
  auto& plateImage = plate.gameObject().AddComponent<engine::Image>();
  plateImage.SetColor(kNamePlate);
  plateImage.SetRaycastTarget(false);
  engine::RectTransform& nameRect = MakeRect("LeftRoleName", plate);
  nameRect.SetAnchors({0, 0}, {1, 1});
  // Inset from the plate's edges: 300 by 90 leaves 284 by 82 for the name.
  nameRect.SetOffsetMin({8, 4});
  nameRect.SetOffsetMax({-8, -4});
  auto& name = nameRect.gameObject().AddComponent<TextLabel>();
  name.SetFontSize(44);
  name.SetColor(DialogLook::kTitleText);
  name.SetAlignment(engine::TextAnchor::MiddleCenter);
  name.SetRaycastTarget(false);
  DialogLook::Localize(name, speakerName);
  dialog.leftRoleName = &name;
}

void RolePromptDlg::Show() { Show(std::any{}); }

void RolePromptDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  if (anim) anim->SetEnabled(false);
  // An opening still waiting from an earlier showing would otherwise reveal the detail in the
  // middle of the new slide.
  StopOpening();
  const engine::Handle<engine::GameObject> icon = SlideIcon();
  ResetPresenter(icon.get());
  StartOpening(SlideIn(icon));
}

void RolePromptDlg::BtnCloseClick() {
  Close(true);
  RestoreCastle();
  HideIfClosed();
}

void RolePromptDlg::PressEsc(MessageDispatcherType, const std::any&) { BtnCloseClick(); }

// Closes by the dialog's own type, so derived prompts share this one method.
void RolePromptDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) manager->CloseDialog(type, true, true);
}

// The canvas is looked for exactly two levels above the dialog; when a level or the canvas is
// missing, the order stays unchanged.
void RolePromptDlg::SetHoldingCanvasOrder(int order) {
  engine::Transform* parent = transform().parent();
  engine::Transform* holder = parent != nullptr ? parent->parent() : nullptr;
  if (holder == nullptr) return;
  if (auto* canvas = holder->gameObject().GetComponent<engine::Canvas>()) canvas->SetSortingOrder(order);
}

void RolePromptDlg::RestoreCastle() {
  SetHoldingCanvasOrder(UIConfig::DialogSortingOrder);
  if (CastleScreen* castle = CastleScreen::Instance()) castle->HideMask();
  if (RoleView* roles = RoleView::Instance()) roles->ShowAllRoles();
}

// Keeps the started coroutine, since StopOpening needs it to cancel the opening.
void RolePromptDlg::StartOpening(engine::Routine routine) { opening_.push_back(StartCoroutine(std::move(routine))); }

void RolePromptDlg::StopOpening() {
  for (const engine::Coroutine& routine : opening_) StopCoroutine(routine);
  opening_.clear();
}

// Meant for after Close: a dialog whose isOpenning is still set at that point stays visible.
void RolePromptDlg::HideIfClosed() {
  if (!isOpenning) Hide();
}

// The plate is found as the label's parent, so the label has to remain its direct child.
void RolePromptDlg::ShowNamePlate(bool show) {
  if (!leftRoleName) return;
  if (engine::Transform* plate = leftRoleName->transform().parent()) plate->gameObject().SetActive(show);
}

void RolePromptDlg::ResetPresenter(engine::GameObject* icon) {
  ShowNamePlate(false);
  if (detail) detail->SetActive(false);
  if (icon != nullptr) icon->SetActive(false);
  if (leftRoleImage && leftStartPosition) {
    leftRoleImage->transform().SetLocalPosition(leftStartPosition->transform().localPosition());
  }
  // Zero width but full height, the state from which SlideIn grows the panel to 1.
  if (contentBg) contentBg->transform().SetLocalScale({0, 1, 1});
}

engine::Routine RolePromptDlg::SlideIn(engine::Handle<engine::GameObject> icon) {
  if (contentBg) tween::DOScaleX(contentBg->transform(), 1.0f, kSlideSeconds);
  if (leftRoleImage) {
    leftRoleImage->transform().SetLocalScale({1, 1, 1});
    if (leftEndPosition) {
      tween::DOLocalMoveX(leftRoleImage->transform(), leftEndPosition->transform().localPosition().x,
                          kSlideSeconds);
    }
  }
  // Waits as long as both tweens run, so the rest appears when the movement ends. The fields and
  // the icon are tested again afterwards because objects may have gone during the wait.
  co_await engine::WaitForSeconds{kSlideSeconds};
  ShowNamePlate(true);
  if (detail) detail->SetActive(true);
  if (icon) icon->SetActive(true);
}

}  // namespace game
