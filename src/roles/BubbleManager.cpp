// Placing, sizing and timing the idle speech bubble.
#include "roles/BubbleManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "core/config/GeneralConfig.h"
#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "engine/loop/Waits.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/system/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "roles/IdleBubbleManager.h"
#include "roles/Role.h"

namespace game {

namespace {

// The template's sizes, in display units: the arrow's height is what the bubble keeps below
// its body (bubble height minus body height).
constexpr engine::Vector2 kArrowSize{26, 27};
constexpr float kTextHeight = BubbleManager::kFontSize + 10;
constexpr engine::Color kInk{0.2f, 0.2f, 0.2f, 1.0f};
constexpr engine::Color kPaper{1, 1, 1, 1};

// Does nothing for a null component or one whose transform is not an interface rectangle, so
// callers can pass unset handles.
void SetSize(engine::Component* c, engine::Vector2 size) {
  if (c == nullptr) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&c->transform())) rect->SetSizeDelta(size);
}

// The lower-left pivot makes a later size change grow the rectangle right and up while that corner
// stays put.
engine::RectTransform& Corner(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                              engine::Vector2 position) {
  engine::RectTransform& rect = UiShapes::Place(name, parent, size, position, {0, 0});
  rect.SetPivot({0, 0});
  return rect;
}

// One display button to keep clear of: which side of it the bubble overlaps, and whether a head
// far wider than high from the screen's middle moves the bubble up or down (else sideways).
struct ButtonRule {
  // A pointer to member lets the table be built at compile time while the button itself is read
  // from the live display at each placing.
  engine::Handle<engine::Button> CastleSceneUIManager::*button;
  bool leftOfIt;   // x < bx, else x + w > bx
  bool belowIt;    // y < by, else y + h > by
  bool acrossMovesY;
};

// Place takes a leading slice of this table, so the order decides which buttons a story bubble
// avoids. Keep one entry per kAllButtons: a missing one would leave a null member pointer that
// Place then follows.
constexpr std::array<ButtonRule, BubbleManager::kAllButtons> kButtons{{
    {&CastleSceneUIManager::taskBtn, true, true, true},
    {&CastleSceneUIManager::glodBtn, true, false, false},
    {&CastleSceneUIManager::scrollBtn, false, false, true},
    {&CastleSceneUIManager::enterGameBtn, false, true, true},
    {&CastleSceneUIManager::inboxBtn, false, false, true},
    {&CastleSceneUIManager::BankBtn, false, false, true},
    {&CastleSceneUIManager::saleBtn, true, false, false},
}};

}  // namespace

void BubbleManager::RegisterPrefab() {
  engine::Prefabs::Register(std::string(kPrefabPath), [](engine::Transform& parent) -> engine::GameObject& {
    engine::RectTransform& rect = UiShapes::Rect("IdleBubble", parent);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Placed by its lower-left corner, as the clamping measures it.
    rect.SetPivot({0, 0});
    // With a text height of 40 this gives 60 by 70: a body 43 high standing on an arrow 27 high.
    rect.SetSizeDelta({kTextHeight + 20, kTextHeight + 3 + kArrowSize.y});
    // Draws with the display; Enter puts it on the interface layer.
    rect.gameObject().AddComponent<engine::Canvas>();
    auto& bubble = rect.gameObject().AddComponent<BubbleManager>();

    // The body sits on the arrow; the text in the body's middle.
    engine::RectTransform& body = Corner("Body", rect, {kTextHeight + 20, kTextHeight + 3}, {0, kArrowSize.y});
    engine::Image& bodyImage = UiShapes::Fill(body, kPaper, engine::Resources::LoadSprite(std::string(kBodyPicture)));
    // Slicing keeps the picture's borders unstretched when DealSize changes the body's size.
    bodyImage.SetType(engine::Image::Type::Sliced);
    engine::RectTransform& text = UiShapes::Place("Text", body, {GeneralConfig::BubbleMaxLength, kTextHeight}, {0, 0});
    // On one line until it is sized: its preferred width is then that of the whole text.
    TextLabel& label = UiShapes::Label(text, kFontSize, kInk, TextWrap::Overflow);

    // The arrow's tip is its lower-left corner, the point it turns about.
    engine::RectTransform& arrow = Corner("Arrow", rect, kArrowSize, {bubble.arrowStartPosition.x, 0});
    engine::Image& arrowImage =
        UiShapes::Fill(arrow, kPaper, engine::Resources::LoadSprite(std::string(kArrowPicture)));
    // Covers the body's outline where the arrow joins it, turning with the arrow.
    engine::RectTransform& seam = Corner("Seam", arrow, {kArrowSize.x - 9, 6}, {7, kArrowSize.y - 1});
    UiShapes::Fill(seam, kPaper);

    bubble.contentText = &label;
    bubble.textImag = &bodyImage;
    bubble.arrowImg = &arrowImage;
    return rect.gameObject();
  });
}

// Sets up the label, places the bubble once so that it does not wait for LateUpdate, then starts
// sizing and the show timer together. With a null target the previous height and speaker stay and
// SetPosition leaves the bubble where it is.
void BubbleManager::Enter(Role* target, const std::string& content) {
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetSortingLayerName("UI");
  maxWidth = GeneralConfig::BubbleMaxLength;
  transform().SetAsFirstSibling();
  followTarget = target;
  if (target != nullptr) {
    roleHeight = target->roleHeight;
    roleType_ = target->roleType;
  }
  if (TextLabel* label = contentText.get()) {
    const auto font = LanguageConfig::FontCollect.find(LanguageConfig::GetCurrentLanguage());
    // A language without an entry keeps the label's present font.
    if (font != LanguageConfig::FontCollect.end()) label->SetFont(font->second);
    label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    label->SetText(content);
    // Drawn once it has its size.
    label->SetEnabled(false);
  }
  entered_ = true;
  // Position comes first, because SetArrowPosition reads the offset that SetPosition stores.
  SetPosition();
  SetArrowPosition();
  StartCoroutine(DealSize());
  StartCoroutine(DealBubbleHide());
}

void BubbleManager::LateUpdate() {
  if (!entered_) return;
  SetPosition();
  SetArrowPosition();
}

engine::Vector2 BubbleManager::SizeOf(const engine::Transform* t) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
  if (rect == nullptr) return {0, 0};
  return {rect->rect().width, rect->rect().height};
}

// Scales the point to the parent's size and moves the origin to its centre. On a 1920 by 1080
// screen with a 1280 by 720 parent, (1440, 270) becomes (960 - 640, 180 - 360) = (320, -180).
engine::Vector2 BubbleManager::CalculatePosition(engine::Vector3 screenPoint, engine::Vector2 parentSize) {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  return {parentSize.x * screenPoint.x / width - parentSize.x / 2,
          parentSize.y * screenPoint.y / height - parentSize.y / 2};
}

bool BubbleManager::HeadOnScreen(const Role& role, float height, engine::Vector3& screen,
                                 engine::Vector3& mainScreen) {
  const CameraControl* control = CameraControl::Instance();
  const engine::Camera* cam = control != nullptr && control->camera3D ? control->camera3D->cam.get() : nullptr;
  // Returns before either output is written, so callers must not read them after false.
  if (cam == nullptr) return false;
  const engine::Vector3 head = role.transform().position() + engine::Vector3{0, height, 0};
  screen = cam->WorldToScreenPoint(head);
  const engine::Camera* main = engine::Camera::main();
  // Without a main camera both outputs hold the same point.
  mainScreen = main != nullptr ? main->WorldToScreenPoint(head) : screen;
  return true;
}

engine::Vector2 BubbleManager::Place(engine::Vector3 screen, engine::Vector3 mainScreen, engine::Vector2 own,
                                     engine::Vector2 whole, std::size_t buttons) {
  const float w = own.x, h = own.y, W = whole.x, H = whole.y;
  engine::Vector2 at = CalculatePosition(screen, whole);
  float& x = at.x;
  float& y = at.y;
  // Keeps both side edges inside: with W 1000 and w 200, x 450 would end at 650, past 500, so it
  // becomes 300, and x -600 becomes -500.
  if (x + w > W / 2) x = W / 2 - w; else x = std::max(x, -W / 2);
  if (y + h > H / 2) y = H / 2 - h; else y = std::max(y, -H / 2);

  const CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display == nullptr) return at;
  // The W test avoids dividing by zero when the parent has no size; the rules then take their
  // other direction.
  const bool across = W > 0 && H * std::fabs(mainScreen.x) / W > std::fabs(mainScreen.y);
  // Each rule tests the position left by the rules before it, so the table order can change the
  // result.
  for (std::size_t i = 0; i < std::min(buttons, kButtons.size()); ++i) {
    const ButtonRule& rule = kButtons[i];
    const engine::Button* button = (display->*rule.button).get();
    // A hidden button takes no room, so the bubble may cover its place.
    if (button == nullptr || !button->gameObject().activeInHierarchy()) continue;
    const engine::Vector3 b = button->transform().localPosition();
    const bool sideways = rule.leftOfIt ? x < b.x : x + w > b.x;
    const bool upright = rule.belowIt ? y < b.y : y + h > b.y;
    // Both axes must overlap; clearing one of them is enough to part the bubble from the button.
    if (!sideways || !upright) continue;
    // Take taskBtn at (-400, -300) and a bubble corner at (-450, -350). With across true, y rises
    // to -300; otherwise x moves to -400. For glodBtn and saleBtn the choice of axis is reversed.
    if (across == rule.acrossMovesY) {
      y = rule.belowIt ? b.y : b.y - h;
    } else {
      x = rule.leftOfIt ? b.x : b.x - w;
    }
  }
  return at;
}

void BubbleManager::SetPosition() {
  const Role* target = followTarget.get();
  if (target == nullptr) return;
  engine::Vector3 screen, mainScreen;
  // Without a camera the bubble keeps its last position and offset.
  if (!HeadOnScreen(*target, roleHeight, screen, mainScreen)) return;
  const engine::Vector2 whole = SizeOf(transform().parent());
  const engine::Vector2 head = CalculatePosition(screen, whole);
  const engine::Vector2 at = Place(screen, mainScreen, SizeOf(&transform()), whole, kAllButtons);
  // Measured from the unclamped head point, so it is zero in an axis where nothing pushed the
  // bubble, and the arrow can still lean towards the head.
  positionOffest = {head.x - at.x, head.y - at.y};
  transform().SetLocalPosition({at.x, at.y, screen.z});
}

// Slides the arrow along the body towards the head and turns it about its tip, using the offset
// from SetPosition and the body's current size, so it follows later resizing too.
void BubbleManager::SetArrowPosition() {
  if (!arrowImg || !textImag) return;
  const float ox = positionOffest.x, oy = positionOffest.y;
  const engine::Vector2 body = SizeOf(&textImag->transform());
  const engine::Vector2 arrow = SizeOf(&arrowImg->transform());
  const float a = arrowStartPosition.x;
  float x = ox;
  // For a body 200 wide and an arrow 26 wide, x stays within 15 and 159: an offset of 10 gives 15
  // and one of 180 gives 159.
  if (ox < a) {
    x = a;
  } else if (ox > body.x - a - arrow.x) {
    x = body.x - a - arrow.x;
  }
  // A head at or beyond the body's height puts the arrow on top. For a body of 43 the tip goes to
  // 43 + 54 = 97, and the turned arrow reaches down 27 to the body's top edge at 70.
  const float y = oy < body.y ? 0.0f : body.y + 2 * arrow.y;
  engine::Transform& t = arrowImg->transform();
  t.SetLocalPosition({x, y, arrowStartPosition.z});
  // In the right half the arrow is mirrored to extend left from its tip, in the left half it
  // extends right, so it leans towards the body's middle.
  const bool right = x > body.x / 2;
  if (y == 0.0f) {
    t.SetLocalEulerAngles(right ? engine::Vector3{0, 180, 0} : engine::Vector3{0, 0, 0});
  } else {
    t.SetLocalEulerAngles(right ? engine::Vector3{0, 0, 180} : engine::Vector3{0, 180, 180});
  }
}

// Sizes in two passes: first an estimate from the preferred width, then, for wrapped text only,
// the measured height one frame later.
engine::Routine BubbleManager::DealSize() {
  co_await engine::NextFrame{};
  TextLabel* text = contentText.get();
  if (text == nullptr) co_return;
  text->SetEnabled(true);
  const float line = static_cast<float>(text->fontSize() + 2);
  const float p = text->preferredWidth();
  // A fractional estimate, not a whole line count. At maxWidth 250, a width of 100 gives 1.4 and a
  // width of 500 gives 3.
  const float lines = p / maxWidth + 1;
  // Right-to-left text is broken into lines at the label's width, so only a text wider than the
  // bubble may wrap.
  text->SetHorizontalOverflow(p < maxWidth ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap);
  if (p < maxWidth) {
    const float textHeight = SizeOf(&text->transform()).y;
    SetSize(text, {p, textHeight});
    SetSize(this, {p + 20, lines * line + 30});
    SetSize(textImag.get(), {p + 20, textHeight + 3});
  } else {
    // With a line of 32 and 3 lines, the text is 96 high, the body 99 and the bubble 126; the 27
    // between the last two is the arrow's height.
    SetSize(text, {maxWidth, lines * line});
    SetSize(this, {maxWidth + 20, lines * line + 30});
    SetSize(textImag.get(), {maxWidth + 20, lines * line + 3});
  }
  co_await engine::NextFrame{};
  // Text narrower than the limit was set on one line and already has its final size.
  if (SizeOf(&text->transform()).x < maxWidth) co_return;
  // Wrapped at the full width, the text now knows its real height.
  const float q = text->preferredHeight();
  // A measured height of 70 gives a text of 75, a body of 73 and a bubble of 100.
  SetSize(text, {maxWidth, q + 5});
  SetSize(this, {maxWidth + 20, q + 30});
  SetSize(textImag.get(), {maxWidth + 20, q + 3});
}

// The time runs from Enter, so the frames spent on sizing count towards it. The bubble is only
// deactivated here, not destroyed.
engine::Routine BubbleManager::DealBubbleHide() {
  co_await engine::WaitForSeconds{GeneralConfig::BubbleShowTime};
  // Copied to a local so that the closing report does not read the bubble's members after it has
  // been shut down.
  const RoleType speaker = roleType_;
  entered_ = false;
  gameObject().SetActive(false);
  StopAllCoroutines();
  if (IdleBubbleManager* bubbles = IdleBubbleManager::Instance()) bubbles->FinishStep(static_cast<int>(speaker));
}

// Stopping the coroutines also cancels the pending DealBubbleHide, which is why FinishStep is not
// called on this path.
void BubbleManager::Hide() {
  entered_ = false;
  gameObject().SetActive(false);
  StopAllCoroutines();
  DestoryBubble();
}

void BubbleManager::DestoryBubble() {
  // Repeats part of Hide because this can be called by itself; clearing the flag stops LateUpdate
  // from placing the bubble any more.
  entered_ = false;
  StopAllCoroutines();
  engine::Object::Destroy(&gameObject());
}

}  // namespace game
