// Building the castle scene.
#include "castle/interface/CastleSceneLayout.h"

#include <string>

#include "castle/scene/CastleLand.h"
#include "castle/interface/CastleSceneManager.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/record/ProfileHandler.h"
#include "castle/items/SelectItemUIManager.h"
#include "core/text/TextLabel.h"
#include "progression/StageManage.h"
#include "progression/TaskManager.h"
#include "core/config/UIConfig.h"
#include "dialogs/DialogLook.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/system/Resources.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Builds the castle scene's object tree and hands its parts to the display through the display's
// own fields. The helpers stack up: MakeRect creates an object, Place anchors and sizes it, Fill
// and Label add a picture or a text, and SlidingButton and Counter combine these. Build keeps the
// display's object inactive while it fills the fields, then activates it and creates the scene
// manager last. The child name "EndPos" is a contract with the display, which looks it up by that
// name to learn where a button slides.
constexpr engine::Color kStoneDark{0.64f, 0.58f, 0.50f, 1.0f};
constexpr engine::Color kPanel{0.22f, 0.14f, 0.09f, 0.85f};
constexpr engine::Color kLife{0.86f, 0.20f, 0.27f, 1.0f};
constexpr engine::Color kCoin{0.98f, 0.77f, 0.18f, 1.0f};
constexpr engine::Color kScroll{0.93f, 0.86f, 0.67f, 1.0f};
constexpr engine::Color kSide{0.30f, 0.45f, 0.70f, 1.0f};
constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kBar{0.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
// How far a button travels when it slides out of the screen.
constexpr float kTopSlide = 320.0f;
// The play button rests with its centre 170 above the bottom edge and is 180 tall; moved down by
// 480, its centre is at -310 and its top at -220, fully below the screen.
constexpr float kBottomSlide = 480.0f;
// The chat button is centred at x 460 and 130 wide; moved by 360, its left edge is at 755, well
// past the half width of 540.
constexpr float kSideSlide = 360.0f;
// Half of this, 110, is the distance of a bar's centre from the screen edge, outside it when
// hidden and inside it when shown.
constexpr float kBarHeight = 220.0f;

// The template argument gives the new object a RectTransform, which is what makes the static_cast
// below valid.
engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent) {
  auto& go = engine::GameObject::Create<engine::RectTransform>(name, &parent);
  return static_cast<engine::RectTransform&>(go.transform());
}

// Anchors in opposite corners with zero offsets tie all four sides to the parent, so the rect
// follows when the parent changes size.
void Stretch(engine::RectTransform& rect) {
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
}

// Both anchors are the same point, so the size is taken as it stands and the position counts from
// that point of the parent. With anchor {0.5, 1} and position {0, -90} the rect is centred 90
// below the top edge.
engine::RectTransform& Place(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                             engine::Vector2 position, engine::Vector2 anchor = {0.5f, 0.5f}) {
  engine::RectTransform& rect = MakeRect(name, parent);
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// Touches pass through these pictures, so an icon laid over a button does not swallow its taps. A
// caller that wants to block touches has to turn the raycast target on again, as Build does for
// the mask. Without a picture the result is a plain area in the given colour.
engine::Image& Fill(engine::RectTransform& rect, engine::Color color, const char* picture = nullptr) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  if (picture != nullptr) image.SetSprite(engine::Resources::LoadSprite(picture));
  image.SetRaycastTarget(false);
  return image;
}

// The rounded face the dialogs' buttons use, in a colour, its corners kept at any size.
void RoundedFace(engine::Image& image, engine::Color color) {
  image.SetSprite(engine::Resources::LoadSprite("Textures/UI/dialog_button"));
  image.SetType(engine::Image::Type::Sliced);
  image.SetColor(color);
}

// The text gets its own child object stretched over the parent, so the parent decides where it is
// centred. To keep it off an icon, pass a smaller rect made with Place, as Counter does, and not
// the button itself.
TextLabel& Label(engine::RectTransform& parent, int fontSize) {
  engine::RectTransform& rect = MakeRect("Text", parent);
  Stretch(rect);
  auto& label = rect.gameObject().AddComponent<TextLabel>();
  label.SetFontSize(fontSize);
  label.SetColor(kText);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

// A button with its picture, a label and the point it slides out to.
// A picture is drawn in its own colours; without one the button is a rounded face in `color`.
engine::Button& SlidingButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 size,
                              engine::Vector2 position, engine::Vector2 anchor, engine::Color color,
                              engine::Vector2 slideOut, const char* picture = nullptr) {
  engine::RectTransform& rect = Place(name, parent, size, position, anchor);
  // Unlike in Fill, the raycast setting is left alone here: this image is the surface the button
  // is touched on.
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  if (picture != nullptr) {
    image.SetSprite(engine::Resources::LoadSprite(picture));
    image.SetPreserveAspect(true);
  } else {
    RoundedFace(image, color);
  }
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  // The marker is a child of the button, so slideOut counts from the button's resting place: {0,
  // 320} is 320 above it. Because it moves along with the button, the display has to read its
  // position before the first slide.
  engine::RectTransform& end = MakeRect("EndPos", rect);
  end.SetAnchoredPosition(slideOut);
  return button;
}

// A counter: an icon and a number on a dark panel.
engine::Button& Counter(engine::RectTransform& parent, const std::string& name, float x, const char* icon,
                        engine::Handle<engine::Text>& text, engine::Handle<engine::Image>* iconImage) {
  engine::Button& button =
      SlidingButton(parent, name, {280, 96}, {x, -90}, {0.5f, 1.0f}, kPanel, {0, kTopSlide});
  auto& rect = static_cast<engine::RectTransform&>(button.transform());
  // The icon covers -146 to -50 from the centre, and the number, 170 wide around 38, starts at
  // -47, so the two do not overlap.
  engine::Image& picture = Fill(Place("Icon", rect, {96, 96}, {-98, 0}), engine::Color::white(), icon);
  picture.SetPreserveAspect(true);
  // A null pointer means the caller keeps no hold of the icon, as with the scroll counter.
  if (iconImage != nullptr) *iconImage = &picture;
  engine::RectTransform& number = Place("Number", rect, {170, 90}, {38, 0});
  text = &Label(number, 52);
  return button;
}

// The bars and their markers need the same parent, because the display copies a marker's local y
// straight to the bar. The display's topMask must be set before the skip button is made, as the
// button becomes its child.
void Bars(CastleSceneUIManager& display, engine::RectTransform& root) {
  const auto bar = [&](const std::string& name, float anchorY, float hidden) -> engine::Image& {
    engine::RectTransform& rect = Place(name, root, {1080, kBarHeight}, {0, hidden}, {0.5f, anchorY});
    // Place has pinned the bar to one point. Once the anchors span the parent's width, the width
    // in the size delta is added to the parent's, so the 1080 has to go back to 0.
    rect.SetAnchors({0, anchorY}, {1, anchorY});
    rect.SetSizeDelta({0, kBarHeight});
    engine::Image& image = Fill(rect, kBar);
    rect.gameObject().SetActive(false);
    return image;
  };
  const auto marker = [&](const std::string& name, float y) -> engine::GameObject& {
    engine::RectTransform& rect = MakeRect(name, root);
    // Set as a local position, counted from the root and not from an anchor, since the display
    // compares and tweens local values.
    rect.SetLocalPosition({0, y, 0});
    return rect.gameObject();
  };
  // Half of the 1920 layout height. The top bar's centre waits at 960 + 110 = 1070, just outside,
  // and comes to rest at 960 - 110 = 850, where it covers 740 to 960. The bottom bar mirrors this.
  const float half = 960.0f;
  display.topMask = &bar("TopMask", 1.0f, kBarHeight / 2);
  display.bottomMask = &bar("BottomMask", 0.0f, -kBarHeight / 2);
  display.upStartPosition = &marker("UpStartPosition", half + kBarHeight / 2);
  display.upEndPosition = &marker("UpEndPosition", half - kBarHeight / 2);
  display.downStartPosition = &marker("DownStartPosition", -half - kBarHeight / 2);
  display.downEndPosition = &marker("DownEndPosition", -half + kBarHeight / 2);
  // The story's skip button rides on the top bar; it takes touches, so a tap on it is no tap on a line.
  engine::RectTransform& skip =
      Place("skipButton", static_cast<engine::RectTransform&>(display.topMask->transform()), {240, 100}, {-150, 0},
            {1.0f, 0.5f});
  RoundedFace(skip.gameObject().AddComponent<engine::Image>(), kPanel);
  display.skipButton = &skip.gameObject().AddComponent<engine::Button>();
  DialogLook::Localize(Label(skip, 44), "CastleScene_Skip");
  // Stays hidden until the display's ShowSkipButton; ShowMask hides it again whenever the bars
  // come in.
  skip.gameObject().SetActive(false);
}

}  // namespace

void CastleSceneLayout::Build(engine::Scene&) {
  CastleLand::Build();

  // The display wakes under "UI" once its parts exist; made there, it fills the screen.
  engine::GameObject* ui = engine::GameObject::Find("UI");
  // Without an object named "UI" the parent is null and the display is created with no parent.
  auto& displayGo =
      engine::GameObject::Create<engine::RectTransform>("CastleSceneUI", ui != nullptr ? &ui->transform() : nullptr);
  // While the object is inactive the display's Awake is held back. Awake hides and disables
  // buttons through the fields filled below; run earlier, it would find them empty and skip them.
  displayGo.SetActive(false);
  auto& root = static_cast<engine::RectTransform&>(displayGo.transform());
  Stretch(root);
  CastleSceneUIManager& display = displayGo.AddComponent<CastleSceneUIManager>();

  // The three counters are 280 wide and 300 apart, which leaves gaps of 20: they cover -500 to
  // -220, -200 to 80 and 100 to 380. The settings button then starts at 415.
  display.lifeBtn = &Counter(root, "lifeBtn", -360, "Textures/Elements2/heart", display.lifeText, &display.lifeImage);
  display.glodBtn = &Counter(root, "glodBtn", -60, "Textures/Elements2/icon-01jinbi", display.coinNumText,
                             &display.goldImage);
  display.scrollBtn = &Counter(root, "scrollBtn", 240, "Textures/UI/juanzhou", display.scrollNumText, nullptr);
  display.settingBtn = &SlidingButton(root, "settingBtn", {110, 110}, {470, -90}, {0.5f, 1.0f}, kSide,
                                      {0, kTopSlide}, "Textures/ButtonIcon/setting");
  // This button rests 140 lower than the counters, so it travels 140 further: -230 + 460 and -90 +
  // 320 both end 230 above the top edge.
  display.profileButton = &SlidingButton(root, "profileButton", {130, 130}, {-460, -230}, {0.5f, 1.0f},
                                         kStoneDark, {0, kTopSlide + 140}, "Textures/CastleUI/profile");
  {
    // The avatar in its frame on the profile button.
    auto& rect = static_cast<engine::RectTransform&>(display.profileButton->transform());
    ProfileHandler& profile = rect.gameObject().AddComponent<ProfileHandler>();
    profile.avatarImage = &Fill(Place("avatar", rect, {104, 104}, {0, 0}, {0.5f, 0.5f}), engine::Color::white());
    // Made after the avatar, so it is drawn on top of it.
    profile.frameImage = &Fill(Place("frame", rect, {130, 130}, {0, 0}, {0.5f, 0.5f}), engine::Color::white());
    // With no picture set yet, an enabled image would cover the avatar with a white square.
    profile.frameImage->SetEnabled(false);
  }
  display.eventButton = &SlidingButton(root, "eventButton", {130, 130}, {460, -230}, {0.5f, 1.0f}, kSide,
                                       {0, kTopSlide + 140}, "Textures/CastleUI/event");

  engine::Button& play = SlidingButton(root, "enterGameBtn", {440, 180}, {0, 170}, {0.5f, 0.0f},
                                       DialogLook::kPrimary, {0, -kBottomSlide});
  TextLabel& level = Label(static_cast<engine::RectTransform&>(play.transform()), 96);
  level.SetFontStyle(engine::FontStyle::Bold);
  display.levelNumText = &level;
  display.enterGameBtn = &play;
  display.taskBtn = &SlidingButton(root, "taskBtn", {190, 190}, {-390, 170}, {0.5f, 0.0f}, kScroll,
                                   {0, -kBottomSlide}, "Textures/CastleUI/task");
  // The listener holds a handle and not a reference, so a click that comes after the display is
  // destroyed does nothing.
  display.taskBtn->onClick.AddListener([handle = engine::Handle<CastleSceneUIManager>(display)] {
    if (handle) handle->TaskBtnClick();
  });
  display.inboxBtn = &SlidingButton(root, "inboxBtn", {150, 150}, {390, 170}, {0.5f, 0.0f}, kSide,
                                    {0, -kBottomSlide}, "Textures/CastleUI/inbox");
  // The click of this button is not bound here; the display adds it in its Start.
  display.GlobalChatBtn = &SlidingButton(root, "GlobalChatBtn", {130, 130}, {460, 400}, {0.5f, 0.0f}, kSide,
                                         {kSideSlide, 0}, "Textures/CastleUI/chat");
  // Shown while the game data's tournament entry is on and the game is online.
  display.tournamentButton = &SlidingButton(root, "tournamentButton", {130, 130}, {460, 720}, {0.5f, 0.0f}, kSide,
                                            {kSideSlide, 0}, "Textures/CastleUI/tournament");
  display.BankBtn = &SlidingButton(root, "BankBtn", {130, 130}, {460, 560}, {0.5f, 0.0f}, kCoin, {kSideSlide, 0},
                                   "Textures/CastleUI/bank");
  // An inactive button still has a position, so the display can record its resting place while it
  // is hidden.
  display.BankBtn->gameObject().SetActive(false);
  {
    // The number, the tip and the marker are children of the bank button, so they slide and hide
    // together with it.
    auto& bank = static_cast<engine::RectTransform&>(display.BankBtn->transform());
    display.BankNum = &Label(Place("BankNum", bank, {130, 40}, {0, -45}, {0.5f, 0.5f}), 28);
    engine::RectTransform& tip = Place("BankTip", bank, {160, 50}, {-150, 0}, {0.5f, 0.5f});
    display.BankTipText = &Label(tip, 30);
    tip.gameObject().SetActive(false);
    display.BankTip = &tip.gameObject();
    display.BankPos = &Place("BankPos", bank, {10, 10}, {0, 0}, {0.5f, 0.5f}).gameObject();
    display.EnterGamePos = &Place("EnterGamePos", static_cast<engine::RectTransform&>(play.transform()), {10, 10},
                                  {0, 0}, {0.5f, 0.5f}).gameObject();
  }

  // The left column slides as one.
  engine::RectTransform& left = Place("LeftGrid", root, {140, 460}, {-460, 0}, {0.5f, 0.5f});
  // Place makes no "EndPos", so the column gets its own here; without it the display would take
  // its resting place as the end and never slide it.
  MakeRect("EndPos", left).SetAnchoredPosition({-kSideSlide, 0});
  display.LeftGrid = &left.gameObject();
  // The slide distance is zero because the column carries its buttons along; the display moves the
  // column and not these two.
  display.saleBtn = &SlidingButton(left, "saleBtn", {130, 130}, {0, 160}, {0.5f, 0.5f}, kLife, {0, 0},
                                   "Textures/CastleUI/sale");
  display.ComboBtn = &SlidingButton(left, "ComboBtn", {130, 130}, {0, 0}, {0.5f, 0.5f}, kCoin, {0, 0},
                                    "Textures/CastleUI/combo");
  display.saleBtn->gameObject().SetActive(false);
  display.ComboBtn->gameObject().SetActive(false);
  // The offers' countdowns under their buttons.
  const auto countdown = [](const engine::Handle<engine::Button>& button) -> TextLabel* {
    auto& rect = static_cast<engine::RectTransform&>(button->transform());
    // The label is centred 80 below the middle of a 130 tall button, so it begins about at the
    // button's lower edge. As a child it disappears with the offer.
    return &Label(Place("Time", rect, {180, 40}, {0, -80}, {0.5f, 0.5f}), 28);
  };
  display.SaleTimeText = countdown(display.saleBtn);
  display.ComboTime = countdown(display.ComboBtn);
  display.BankTime = countdown(display.BankBtn);

  // The life timer in the life counter beside the count (clear of the profile picture under
  // it), and the unlimited-lives badge over its heart.
  auto& lifeRect = static_cast<engine::RectTransform&>(display.lifeBtn->transform());
  // Counter has made the number 170 wide around x 38. Here it is narrowed to 70 and moved to -25,
  // which frees the right side for the timer centred at 68. It is found by the name Counter gave
  // it.
  if (engine::Transform* count = lifeRect.Find("Number")) {
    auto& countRect = static_cast<engine::RectTransform&>(*count);
    countRect.SetSizeDelta({70, 90});
    countRect.SetAnchoredPosition({-25, 0});
  }
  display.lifeRecoveTimeText = &Label(Place("LifeTime", lifeRect, {150, 60}, {68, 0}), 34);
  // Same centre as the heart icon and made later, so the badge is drawn over it.
  engine::RectTransform& unlimited = Place("unlimitLifeImage", lifeRect, {84, 84}, {-98, 0});
  display.unlimitLifeImage = &Fill(unlimited, kCoin, "Textures/UI/badge");
  Label(unlimited, 56).SetText("∞");
  // The display's UpdateTimeText switches the badge on and off with the unlimited-lives flag.
  unlimited.gameObject().SetActive(false);

  engine::RectTransform& coming = Place("comingTip", root, {700, 120}, {0, 420}, {0.5f, 0.0f});
  Fill(coming, kPanel);
  DialogLook::Localize(Label(coming, 44), "CastleScene_ComingSoon");
  coming.gameObject().AddComponent<engine::Animation>().AddClip({"ComingTip", 2.0f, engine::AnimationWrap::Once});
  coming.gameObject().SetActive(false);
  display.comingTip = &coming.gameObject();

  const engine::Handle<CastleSceneUIManager> handle(display);
  // The listener outlives this function, so it takes its own copy of the handle and of the member
  // pointer. The buttons must already be assigned: an empty one is passed over without a message.
  const auto bind = [&handle](const engine::Handle<engine::Button>& button, void (CastleSceneUIManager::*click)()) {
    if (engine::Button* b = button.get()) {
      b->onClick.AddListener([handle, click] {
        if (CastleSceneUIManager* d = handle.get()) (d->*click)();
      });
    }
  };
  bind(display.enterGameBtn, &CastleSceneUIManager::TransBtnClick);
  bind(display.lifeBtn, &CastleSceneUIManager::LifeBtnClick);
  bind(display.glodBtn, &CastleSceneUIManager::GoldBtnClick);
  bind(display.scrollBtn, &CastleSceneUIManager::ScrollBtnClick);
  bind(display.settingBtn, &CastleSceneUIManager::SettingBtnClick);
  bind(display.inboxBtn, &CastleSceneUIManager::InboxBtnClick);
  bind(display.saleBtn, &CastleSceneUIManager::SaleBtnClick);
  bind(display.BankBtn, &CastleSceneUIManager::BankBtnClick);
  bind(display.ComboBtn, &CastleSceneUIManager::ComboBtnClick);

  // The stage gift, shown while it flies to the stage reward dialog.
  engine::RectTransform& gift = Place("stageRewardImage", root, {90, 90}, {0, 0}, {0.5f, 0.5f});
  gift.gameObject().AddComponent<engine::Image>().SetSprite(engine::Resources::LoadSprite("Textures/UI/stage_gift"));
  gift.gameObject().SetActive(false);
  display.stageRewardImage = gift.gameObject().GetComponent<engine::Image>();
  display.stageRewardMidPosition = &Place("stageRewardMidPosition", root, {10, 10}, {-200, 300}, {0.5f, 0.5f}).gameObject();

  display.SelectItemUI = &SelectItemUIManager::Build(root);
  Bars(display, root);
  // Created after the display's other parts, so it lies above them and receives touches first.
  engine::RectTransform& mask = MakeRect("Mask", root);
  Stretch(mask);
  // The colour is fully transparent, but as a raycast target the picture still catches the taps
  // meant for what lies under it.
  Fill(mask, kClear).SetRaycastTarget(true);
  mask.gameObject().SetActive(false);
  display.Mask = &mask.gameObject();

  // Awake runs from here on, so every field it reads has to be set above this line.
  displayGo.SetActive(true);

  // Comes after the activation because the manager's Awake stores the display's instance, which
  // exists only once the display has woken.
  engine::GameObject& managerGo = engine::GameObject::Create("CastleSceneManager");
  managerGo.AddComponent<CastleSceneManager>();
}

}  // namespace game
