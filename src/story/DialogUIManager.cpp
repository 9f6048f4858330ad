// The story's speech panel.
#include "story/DialogUIManager.h"

#include <cmath>
#include <limits>
#include <vector>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/text/LanguageConfig.h"
#include "core/text/UIPersianUtils.h"
#include "core/ui/UiShapes.h"
#include "dialogs/BaseUI.h"
#include "engine/system/Debug.h"
#include "engine/input/Input.h"
#include "engine/system/Resources.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasurer.h"
#include "story/PlotDialogManager.h"
#include "story/PlotManager.h"
#include "text/Utf8.h"
#include "tween/TransformTweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

constexpr engine::Color kPanel{0.22f, 0.14f, 0.09f, 0.92f};
constexpr engine::Color kNamePlate{0.80f, 0.62f, 0.30f, 1.0f};
constexpr engine::Color kArrow{0.98f, 0.86f, 0.55f, 1.0f};
constexpr engine::Color kPortrait{0.85f, 0.78f, 0.70f, 1.0f};
constexpr engine::Vector2 kPortraitSize{420, 560};
constexpr float kPortraitY = -300.0f;
constexpr float kPortraitX = 290.0f;
// Positions are given for the right side and multiplied by the side's sign: the left portrait
// rests at x = -290 and enters from x = -900.
constexpr float kPortraitOffScreenX = 900.0f;

// Keeps empty words, so two spaces in a row survive a split and join: "a", two spaces, "b" gives
// "a", "" and "b". The result has at least one word, even for an empty line.
std::vector<std::u32string> SplitSpaces(const std::u32string& line) {
  std::vector<std::u32string> words;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = line.find(U' ', from);
    if (at == std::u32string::npos) {
      words.push_back(line.substr(from));
      return words;
    }
    words.push_back(line.substr(from, at - from));
    from = at + 1;
  }
}

// Joins the half-open range from..to, with no space at either end. DealShowString uses it for the
// parts before and after a new break.
std::u32string JoinSpaces(const std::vector<std::u32string>& words, std::size_t from, std::size_t to) {
  std::u32string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out.push_back(U' ');
    out += words[i];
  }
  return out;
}

// A rounded near-white interface picture in a colour, its corners kept at any size.
engine::Image& Rounded(engine::RectTransform& rect, engine::Color colour, const char* picture) {
  engine::Image& image = UiShapes::Fill(rect, colour, engine::Resources::LoadSprite(picture));
  image.SetType(engine::Image::Type::Sliced);
  return image;
}

engine::Image& Portrait(engine::RectTransform& panel, const std::string& name, float x) {
  return UiShapes::Fill(UiShapes::Place(name, panel, kPortraitSize, {x, kPortraitY}), kPortrait);
}

// One side of the panel: `sign` is -1 for the left, 1 for the right.
void BuildSide(DialogUIManager& ui, engine::RectTransform& root, float sign) {
  const bool left = sign < 0;
  engine::RectTransform& panel = UiShapes::Rect(left ? "LeftDialog" : "RightDialog", root);
  UiShapes::Stretch(panel);
  engine::Transform& start =
      UiShapes::Place(left ? "LeftStartPosition" : "RightStartPosition", panel, {10, 10}, {sign * kPortraitOffScreenX, kPortraitY});
  engine::Transform& end =
      UiShapes::Place(left ? "LeftEndPosition" : "RightEndPosition", panel, {10, 10}, {sign * kPortraitX, kPortraitY});
  engine::Image& portrait = Portrait(panel, left ? "LeftRoleImage" : "RightRoleImage", sign * kPortraitX);
  engine::RectTransform& bgRect = UiShapes::Place(left ? "LeftBg" : "RightBg", panel, {1000, 300}, {0, -560});
  engine::Image& bg = Rounded(bgRect, kPanel, "Textures/UI/dialog_button");
  engine::RectTransform& textRect = UiShapes::Rect(left ? "LeftContent" : "RightContent", bgRect);
  textRect.SetAnchors({0, 0}, {1, 1});
  textRect.SetOffsetMin({40, 30});
  textRect.SetOffsetMax({-40, -40});
  // The line is broken by hand while it is revealed (on the width it is drawn with), so the label
  // itself must not wrap it again.
  TextLabel& content = UiShapes::Label(textRect, DialogUIManager::kFontSize, engine::Color::white());
  engine::RectTransform& plate =
      UiShapes::Place(left ? "LeftNameHolder" : "RightNameHolder", panel, {340, 84}, {sign * 300, -390});
  Rounded(plate, kNamePlate, "Textures/UI/dialog_title");
  engine::RectTransform& nameRect = UiShapes::Rect(left ? "LeftRoleName" : "RightRoleName", plate);
  UiShapes::Stretch(nameRect);
  TextLabel& name = UiShapes::Label(nameRect, 44, engine::Color::white());
  // The arrow sits at the bar's inner end, away from the speaker: x = 440 on the left side and x =
  // -440 on the right.
  engine::RectTransform& arrow = UiShapes::Place(left ? "LeftArrow" : "RightArrow", bgRect, {44, 44}, {-sign * 440, -110});
  UiShapes::Fill(arrow, kArrow, engine::Resources::LoadSprite("Textures/UI/next"));
  // Both sides start hidden; ShowSide activates one when its first line comes.
  panel.gameObject().SetActive(false);

  (left ? ui.leftDialog : ui.rightDialog) = &panel.gameObject();
  (left ? ui.leftArrow : ui.rightArrow) = &arrow.gameObject();
  (left ? ui.leftStartPosition : ui.rightStartPosition) = &start;
  (left ? ui.leftEndPosition : ui.rightEndPosition) = &end;
  (left ? ui.leftRoleImage : ui.rightRoleImage) = &portrait;
  (left ? ui.leftBg : ui.rightBg) = &bg;
  (left ? ui.leftRoleName : ui.rightRoleName) = &name;
  (left ? ui.leftContent : ui.rightContent) = &content;
}

}  // namespace

DialogUIManager& DialogUIManager::Build(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Rect("DialogUI", parent);
  UiShapes::Stretch(root);
  // The root stays inactive while it is assembled, so that Awake runs only at the activation
  // below. Awake reads the arrows, portraits and text labels, which BuildSide has to store first.
  root.gameObject().SetActive(false);
  DialogUIManager& ui = root.gameObject().AddComponent<DialogUIManager>();
  BuildSide(ui, root, -1.0f);
  BuildSide(ui, root, 1.0f);
  root.gameObject().SetActive(true);
  return ui;
}

// Lets the code treat both sides alike. Writes through a Side reach the panel's own members: Awake
// stores the arrow tween through it, and OnDestroy kills the same tween through leftArrowTweener
// or rightArrowTweener. Any value but 0 selects the right side.
DialogUIManager::Side DialogUIManager::SideOf(int32_t side) {
  if (side == 0) {
    return {leftDialog, leftArrow, leftStartPosition, leftEndPosition, leftRoleImage, leftBg, leftRoleName,
            leftContent, isLeftDialogShow, leftImageName, leftArrowTweener, portraitStart_[0]};
  }
  return {rightDialog, rightArrow, rightStartPosition, rightEndPosition, rightRoleImage, rightBg, rightRoleName,
          rightContent, isRightDialogShow, rightImageName, rightArrowTweener, portraitStart_[1]};
}

void DialogUIManager::Awake() {
  instance = this;
  for (int32_t i = 0; i < 2; ++i) {
    Side s = SideOf(i);
    if (s.arrow) {
      engine::Transform& arrow = s.arrow->transform();
      arrowStart_[static_cast<std::size_t>(i)] = arrow.localPosition();
      // Each arrow gets one endless up-and-down tween, created paused. Auto-kill is off so that
      // ShowSide and PutBack can play and pause the same tween for as long as the panel lives.
      s.arrowTweener = tween::DOLocalMoveY(arrow, arrow.localPosition().y + offsetY, animTime);
      s.arrowTweener->SetLoops(-1, tween::LoopType::Yoyo);
      s.arrowTweener->SetAutoKill(tween::AutoKill::Off);
      s.arrowTweener->Pause();
    }
    // The resting place is remembered because the entry slide moves the portrait; PutBack restores
    // it.
    if (s.roleImage) s.portraitStart = s.roleImage->transform().localPosition();
    if (s.content) {
      s.content->SetFontSize(kFontSize);
      s.content->SetResizeTextForBestFit(false);
    }
  }
}

void DialogUIManager::OnDestroy() {
  // The arrow tweens loop without end, so they would outlive the arrows they move if they were not
  // killed here.
  if (leftArrowTweener) leftArrowTweener->Kill();
  if (rightArrowTweener) rightArrowTweener->Kill();
}

// Resets the reveal and keeps a copy of the line, because ShowSide reads it from currDialog a
// frame later. Revealing and tapping wait until ShowSide sets isDialogStart.
void DialogUIManager::ShowDialog(const Dialog& dialog) {
  underControl = true;
  showStringFinish = false;
  gameObject().SetActive(true);
  showStringIndex = 0.0f;
  currDialog = dialog;
  AdaptLanguage();
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->gameObject().SetActive(true);
  BaseUI::PlayEffect(kShowSound);
  // Only 1 means right here; any other value falls to the left. SideOf splits at 0 instead, so the
  // value is reduced to 0 or 1 before it is passed on.
  const int32_t side = dialog.leftOrRight == 1 ? 1 : 0;
  Side s = SideOf(side);
  // The wrap limit is the width of the label that will show the line. Without a label it is
  // infinite, which DealShowString handles apart.
  textMaxLenght = s.content ? s.content->rectTransform()->rect().width : std::numeric_limits<float>::infinity();
  StartCoroutine(ShowSide(side));
}

// Chinese, Japanese and Korean get the slow reveal, full line spacing and a fixed font size.
// Russian and an unknown language share the spacing and fixed size but keep the normal speed. The
// rest get 0.7 spacing and best fit. Runs for each line, so a language change applies from the
// next one.
void DialogUIManager::AdaptLanguage() {
  using engine::SystemLanguage;
  const SystemLanguage language = LanguageConfig::languageStr;
  const bool slow =
      language == SystemLanguage::Chinese || language == SystemLanguage::Japanese || language == SystemLanguage::Korean;
  showSpeed = slow ? kSlowShowSpeed : kShowSpeed;
  const bool tight = slow || language == SystemLanguage::Russian || language == SystemLanguage::Unknown;
  for (TextLabel* label : {leftContent.get(), rightContent.get()}) {
    if (label == nullptr) continue;
    label->SetLineSpacing(tight ? 1.0f : 0.7f);
    label->SetResizeTextForBestFit(!tight);
  }
}

// Sends the silent side to the back, hides its text bar and shrinks and darkens its portrait. The
// side keeps isShow, so its next line takes the restoring branch in ShowSide and not the entry
// slide.
engine::Routine DialogUIManager::DimSide(int32_t side) {
  co_await engine::NextFrame{};
  Side s = SideOf(side);
  if (s.dialog) s.dialog->transform().SetAsFirstSibling();
  if (s.bg) s.bg->gameObject().SetActive(false);
  if (engine::Image* portrait = s.roleImage.get()) {
    tween::DOScale(portrait->transform(), kDimScale, kDimSeconds);
    tween::DOColor(*portrait, kDimColor, kDimSeconds);
  }
}

void DialogUIManager::ShowBackground(Side& s) {
  if (!s.bg) return;
  engine::Transform& bg = s.bg->transform();
  s.bg->gameObject().SetActive(true);
  // Starting at zero width makes the bar unfold sideways. ShowSide waits the same kSlideSeconds
  // before it shows the name plate.
  bg.SetLocalScale({0.0f, 1.0f, 1.0f});
  tween::DOScaleX(bg, 1.0f, kSlideSeconds);
}

// Stages the entry of a line in one of three ways: a side not yet shown slides in, a shown side
// with the same portrait brightens again, and a shown side with another portrait cross-fades. The
// text is revealed by Update only after this routine has finished.
engine::Routine DialogUIManager::ShowSide(int32_t side) {
  co_await engine::NextFrame{};
  // The other side is dimmed only if it is on screen: for a left line that is the right side, and
  // the reverse.
  if (side == 0 ? isRightDialogShow : isLeftDialogShow) StartCoroutine(DimSide(1 - side));
  Side s = SideOf(side);
  Side other = SideOf(1 - side);
  if (s.dialog) s.dialog->SetActive(true);
  showType = side;
  if (s.arrowTweener) s.arrowTweener->Play();
  if (other.arrowTweener) other.arrowTweener->Pause();
  if (s.roleName) s.roleName->SetText(currDialog.roleName);
  // Holds the translated text, not the key. DealShowString later puts line breaks into this copy
  // while the line is revealed.
  currContent = LanguageConfig::GetString(currDialog.content);
  if (s.content) s.content->SetText("");
  // The plate is the name label's parent; switching it hides the label and its background
  // together.
  engine::GameObject* nameHolder =
      s.roleName && s.roleName->transform().parent() != nullptr ? &s.roleName->transform().parent()->gameObject() : nullptr;
  const std::optional<engine::SpriteRef> sprite =
      engine::Resources::LoadSprite(std::string(kPortraitFolder) + currDialog.Image);

  // The side already shows a portrait from an earlier line, so nothing slides in from off screen.
  if (s.isShow) {
    engine::Image* portrait = s.roleImage.get();
    if (portrait != nullptr && s.imageName != currDialog.Image) {
      // A new speaker on this side: the new portrait fades in behind the old one.
      auto& oldRect = *portrait->rectTransform();
      auto& parent = *oldRect.parent();
      // The clone takes over the old portrait's name, anchors, pivot and position, so it stands
      // exactly where the old one stood.
      engine::RectTransform& rect = UiShapes::Rect(oldRect.gameObject().name(), parent);
      rect.SetAnchors(oldRect.anchorMin(), oldRect.anchorMax());
      rect.SetPivot(oldRect.pivot());
      rect.SetSizeDelta(oldRect.sizeDelta());
      rect.SetAnchoredPosition(oldRect.anchoredPosition());
      rect.SetAsFirstSibling();
      engine::Image& clone = UiShapes::Fill(rect, portrait->color());
      clone.SetSprite(sprite);
      clone.SetNativeSize();
      rect.SetLocalScale({kDimScale, kDimScale, 1.0f});
      clone.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
      tween::DOFade(*portrait, 0.0f, kSwapSeconds);
      tween::DOScale(oldRect, kDimScale, kSwapSeconds);
      tween::DOScale(rect, 1.0f, kFadeInSeconds);
      tween::DOFade(clone, 1.0f, kFadeInSeconds);
      // The old portrait must finish fading before it is destroyed. The side then points at the
      // clone, so later dimming, swapping and putting back act on the new image.
      co_await engine::WaitForSeconds{kSwapSeconds};
      engine::Object::Destroy(&oldRect.gameObject());
      s.roleImage = &clone;
    } else if (portrait != nullptr) {
      tween::DOScale(portrait->transform(), 1.0f, kSwapSeconds);
      tween::DOColor(*portrait, engine::Color::white(), kSwapSeconds);
      co_await engine::WaitForSeconds{kSwapSeconds};
    }
    // The bar is inactive if DimSide hid it while the other side spoke, and then it unfolds again.
    // For a second line in a row on this side it is still open, and this step and its wait are
    // skipped.
    if (!(s.bg && s.bg->gameObject().activeSelf())) {
      ShowBackground(s);
      if (nameHolder != nullptr) nameHolder->SetActive(false);
      co_await engine::WaitForSeconds{kSlideSeconds};
    }
  } else {
    if (engine::Image* portrait = s.roleImage.get()) {
      portrait->SetSprite(sprite);
      portrait->SetNativeSize();
    }
    // The plate stays hidden during the slide and appears when the bar is fully open.
    if (nameHolder != nullptr) nameHolder->SetActive(false);
    ShowBackground(s);
    if (engine::Image* portrait = s.roleImage.get()) {
      engine::Transform& t = portrait->transform();
      portrait->SetColor(engine::Color::white());
      // Undoes the shrinking and tint a previous conversation may have left, since PutBack
      // restores only the position.
      t.SetLocalScale(engine::Vector3::one());
      if (s.startPosition) {
        engine::Vector3 p = t.position();
        // Only x changes, so the portrait keeps its height while it moves in from the start marker
        // to the end marker's local x.
        p.x = s.startPosition->position().x;
        t.SetPosition(p);
      }
      if (s.endPosition) tween::DOLocalMoveX(t, s.endPosition->localPosition().x, kSlideSeconds);
    }
    co_await engine::WaitForSeconds{kSlideSeconds};
  }
  if (nameHolder != nullptr) nameHolder->SetActive(true);
  s.isShow = true;
  // Remembered so that the next line on this side can tell a new portrait from the same one.
  s.imageName = currDialog.Image;
  // Opens the gate in Update: from now on the text is revealed and taps count. Set earlier, the
  // line would run while the portrait is still moving.
  isDialogStart = true;
  // Scripts wait for this line before they tap.
  engine::Debug::Log("DialogUIManager: line " + currDialog.content + " shown");
}

// True in the frame a mouse button or the first touch is released with no interface element under
// it. Releases on buttons such as the skip button therefore do not advance the story. Without an
// event system any release counts.
bool DialogUIManager::ReleasedOutsideInterface() {
  engine::Vector2 at;
  if (engine::Input::GetMouseButtonUp(0)) {
    const engine::Vector3 mouse = engine::Input::mousePosition();
    at = {mouse.x, mouse.y};
  } else if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended) {
    at = engine::Input::GetTouch(0).position;
  } else {
    return false;
  }
  const engine::EventSystem* events = engine::EventSystem::current();
  return events == nullptr || events->RaycastAll(at).empty();
}

void DialogUIManager::Update() {
  if (isDialogStart && underControl && ReleasedOutsideInterface()) {
    // The first tap completes a line still being revealed, and a tap on a complete line ends it.
    if (showStringFinish) {
      HideDialog();
      isDialogStart = false;
      // Control is given up before FinishStep. If that call starts the next line at once, the
      // underControl set by ShowDialog is not overwritten here.
      underControl = false;
      if (PlotDialogManager* dialogs = PlotDialogManager::Instance()) dialogs->FinishStep();
    } else {
      ShowWholeLine();
    }
  }
  if (!showStringFinish && isDialogStart) ShowString();
  // The skip button comes up once per conversation, after its first complete line. The flag falls
  // back only when the panel is really put away, in HideDialog or ForceHide.
  if (showStringFinish && isDialogStart && !isShowSkipButton) {
    isShowSkipButton = true;
    if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowSkipButton();
  }
}

void DialogUIManager::ShowWholeLine() {
  showStringFinish = true;
  // The labels do not wrap by themselves: the rest of the line is broken as the reveal would have.
  for (std::string before; before != currContent;) {
    before = currContent;
    DealShowString(std::numeric_limits<int>::max());
  }
  if (TextLabel* label = SideOf(showType).content.get()) label->SetText(currContent);
}

// Reveals the text by elapsed time, counted in decoded characters and not bytes, so a multi-byte
// letter is not cut. An index of 7.9 shows 7 characters.
void DialogUIManager::ShowString() {
  showStringIndex += showSpeed * engine::Time::deltaTime();
  const int shown = static_cast<int>(showStringIndex);
  DealShowString(shown);
  // Decoded after DealShowString, which may just have added a break. A break replaces one space,
  // so the length and the meaning of the index do not change.
  const std::u32string content = text::Utf8::Decode(currContent);
  const std::size_t n = std::min(content.size(), static_cast<std::size_t>(std::max(shown, 0)));
  // The label shapes what it is given for display: the prefix stays in reading order here.
  if (TextLabel* label = SideOf(showType).content.get()) label->SetText(text::Utf8::Encode(content.substr(0, n)));
  // The line is complete only once the index passes the length: with 10 characters, 10.0 shows
  // them all and 10.2 finishes.
  if (showStringIndex > static_cast<float>(content.size())) showStringFinish = true;
}

// Breaks the last line of currContent before the word that would overflow it. It measures whole
// words ahead of the reveal, so a word goes to the next line before its letters appear and does
// not jump there half written. With "one two three" and index 5, "one two" is measured and fits;
// its 7 characters cover the index, so "three" waits.
void DialogUIManager::DealShowString(int showIndex) {
  const std::u32string content = text::Utf8::Decode(currContent);
  // Lines before the last break are settled and are put back unchanged; only the part after it is
  // measured.
  const std::size_t lastBreak = content.rfind(U'\n');
  const bool hasHead = lastBreak != std::u32string::npos;
  const std::u32string head = hasHead ? content.substr(0, lastBreak) : std::u32string();
  const std::u32string last = hasHead ? content.substr(lastBreak + 1) : content;
  const std::vector<std::u32string> words = SplitSpaces(last);
  // A single word is left whole, however wide it is, because breaks go only at spaces.
  if (words.size() < 2) return;
  // An infinite width cannot be converted to an integer, so it gets a huge fixed limit. A real
  // width loses its fraction and then the margin.
  const float limit = std::isinf(textMaxLenght) ? 2147483648.0f
                                                : static_cast<float>(static_cast<int64_t>(textMaxLenght) - kWrapMargin);
  std::u32string acc = words[0];
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::u32string candidate = acc + U" " + words[k];
    if (GetContentLength(text::Utf8::Encode(candidate)) >= limit) {
      // The space before word k becomes the break: if "a b c" overflows at k = 2, the result is "a
      // b\nc". The next call then measures from "c".
      std::u32string rebuilt = JoinSpaces(words, 0, k) + U"\n" + JoinSpaces(words, k, words.size());
      if (hasHead) rebuilt = head + U"\n" + rebuilt;
      currContent = text::Utf8::Encode(rebuilt);
      return;
    }
    // Stops when the measured words cover the shown part or no word is left. A negative index
    // counts as 0, so at least the second word is still measured.
    if (candidate.size() >= static_cast<std::size_t>(std::max(showIndex, 0)) || k + 1 == words.size()) return;
    acc = candidate;
  }
}

// Both sides are measured with the left label's font, size and style, so the right label has to
// use the same ones for its breaks to fit.
float DialogUIManager::GetContentLength(std::string_view text) const {
  const TextLabel* label = leftContent.get();
  engine::FontFace face;
  if (label != nullptr) face = {label->font(), label->fontSize(), label->fontStyle()};
  // Persian letters are measured in the joined forms they are drawn in.
  const std::u32string shaped = text::Utf8::Decode(UIPersianUtils::ToPersian(text));
  return engine::TextMeasurer::Get().Advance(shaped, face);
}

// Returns a side to its state before the first line. With isShow cleared, the next line there
// slides in anew; the portrait's colour and scale are reset at that entry.
void DialogUIManager::PutBack(Side& s) {
  s.isShow = false;
  s.imageName.clear();
  if (s.roleImage) s.roleImage->transform().SetLocalPosition(s.portraitStart);
  if (s.dialog) s.dialog->SetActive(false);
  if (s.arrowTweener) s.arrowTweener->Pause();
}

// Closes the panel at once and, unlike a tap, does not report the step as finished.
void DialogUIManager::ForceHide() {
  // Must come first: a ShowSide still waiting would otherwise resume later and set isShow and
  // isDialogStart again on the hidden panel.
  StopAllCoroutines();
  isDialogStart = false;
  underControl = false;
  isShowSkipButton = false;
  for (int32_t i = 0; i < 2; ++i) {
    Side s = SideOf(i);
    PutBack(s);
  }
}

void DialogUIManager::HideDialog() {
  isDialogStart = false;
  const PlotDialogManager* dialogs = PlotDialogManager::Instance();
  const PlotManager* plot = PlotManager::Instance();
  // When another spoken line follows, in this step or the next, the sides stay on screen. ShowSide
  // can then reuse or dim the portraits instead of sliding them in again for each line.
  if ((dialogs != nullptr && dialogs->JudgeNextHaveDialog()) || (plot != nullptr && plot->JudgeNextStepHaveDialog())) {
    return;
  }
  isShowSkipButton = false;
  for (int32_t i = 0; i < 2; ++i) {
    Side s = SideOf(i);
    PutBack(s);
  }
  // Reached only at the end of a conversation, so the castle display's mask stays up between its
  // lines.
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->HideMask();
}

}  // namespace game
