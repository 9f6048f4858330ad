// Building the guide's objects.
#include "levelui/GuideLayout.h"

#include <iterator>
#include <string>

#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "dialogs/DialogLook.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/StandByTreasureItem.h"
#include "levelui/GongGe_Treasure.h"
#include "levelui/Guide.h"
#include "levelui/TutorialOverlay.h"

namespace game {

namespace {

using U = UiShapes;

constexpr engine::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
constexpr engine::Color kRim{0.62f, 0.38f, 0.18f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vector2 kBottom{0.5f, 0.0f};
constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};
constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
// A cell of the board in the pictures' own units.
constexpr float kCell = 78.0f;

// The speech box's places, as heights from the bottom of the screen: under the board's middle
// when the step's cells are high, over it when they are low, in the middle for the pointers and
// the booster buttons.
constexpr float kLow = 560.0f;
constexpr float kHigh = 1330.0f;
constexpr float kMiddle = 960.0f;
constexpr float kBoxHeights[] = {kLow,  kHigh, kMiddle, kMiddle, kLow,  kLow,    kHigh, kHigh,
                                 kLow,  kLow,  kHigh,   kHigh,   kLow,  kLow,    kHigh, kLow,
                                 kLow,  kHigh, kMiddle, kLow,    kMiddle, kLow,  kMiddle, kHigh};

// A gold frame that leaves what it surrounds in view.
engine::GameObject& Frame(const std::string& name, engine::Transform& parent, engine::Vector2 size) {
  engine::RectTransform& root = U::Place(name, parent, size, {0.0f, 0.0f});
  constexpr float kLine = 8.0f;
  U::Fill(U::Place("Top", root, {size.x, kLine}, {0.0f, (size.y - kLine) / 2.0f}), kGold);
  U::Fill(U::Place("Bottom", root, {size.x, kLine}, {0.0f, (kLine - size.y) / 2.0f}), kGold);
  U::Fill(U::Place("Left", root, {kLine, size.y}, {(kLine - size.x) / 2.0f, 0.0f}), kGold);
  U::Fill(U::Place("Right", root, {kLine, size.y}, {(size.x - kLine) / 2.0f, 0.0f}), kGold);
  root.gameObject().SetActive(false);
  return root.gameObject();
}

// A tip picture: its frame and a mark saying what the move makes. It is placed on the hand's
// start cell, which `pivot` picks out of the frame; the two-cell ones reach down from it (or
// sideways), and a rotation turns them toward the partner.
engine::GameObject& Tip(const std::string& name, engine::Transform& parent, engine::Vector2 size, const std::string& mark,
                        engine::Vector2 pivot = {0.5f, 0.5f}) {
  engine::GameObject& frame = Frame(name, parent, size);
  static_cast<engine::RectTransform&>(frame.transform()).SetPivot(pivot);
  if (!mark.empty()) {
    auto& rect = static_cast<engine::RectTransform&>(frame.transform());
    engine::RectTransform& badge = U::Place("Mark", rect, {44.0f, 44.0f}, {size.x / 2.0f, size.y / 2.0f});
    U::Fill(badge, kRim);
    U::Label(U::Place("Text", badge, {44.0f, 44.0f}, {0.0f, 0.0f}), 30, kWhite).SetText(mark);
  }
  return frame;
}

// A pointer at a counter of the top bar.
engine::GameObject& Pointer(const std::string& name, engine::RectTransform& parent, engine::Vector2 at,
                            engine::Vector2 anchor) {
  engine::RectTransform& rect = U::Place(name, parent, {120.0f, 120.0f}, at, anchor);
  U::Fill(rect, {0.0f, 0.0f, 0.0f, 0.0f});
  U::Label(U::Place("Arrow", rect, {120.0f, 120.0f}, {0.0f, 0.0f}), 110, kGold).SetText("▲");
  rect.gameObject().SetActive(false);
  return rect.gameObject();
}

engine::GameObject& BuildPanel(engine::Transform& parent, const std::string& name) {
  // Drawn in units of 1/135 of the interface, as the guide scales it.
  // The picture is the whole panel: six board cells on their tray (3 : 2).
  engine::RectTransform& root = U::Rect(std::string("eff_ui_6gongge_") + name, parent);
  root.SetSizeDelta({4.6f, 3.2f});
  engine::RectTransform& picture = U::Place("Picture", root, {4.6f, 4.6f / 1.5f}, {0.0f, 0.0f});
  U::Fill(picture, kWhite, engine::Resources::LoadSprite(std::string(Guide::kSkillPanelPrefix) + name));
  if (name == "shoushihe") {
    engine::RectTransform& chest = U::Place("Treasure", picture, {1.6f, 1.6f}, {0.0f, 0.0f});
    root.gameObject().AddComponent<GongGe_Treasure>().tr = &StandByTreasureItem::On(chest.gameObject());
  }
  return root.gameObject();
}

}  // namespace

void GuideLayout::RegisterTemplates() {
  for (int32_t level : Guide::kGuidedLevels) {
    const std::string shown = Guide::SkillPanelName(level);
    if (shown.empty()) continue;
    engine::Prefabs::Register(std::string(Guide::kSkillPanelPrefix) + shown,
                              [shown](engine::Transform& parent) -> engine::GameObject& { return BuildPanel(parent, shown); });
  }
}

Guide& GuideLayout::Build(engine::RectTransform& screen) {
  engine::RectTransform& rootRect = U::Rect("Guide", screen);
  U::Stretch(rootRect);
  engine::GameObject& root = rootRect.gameObject();
  Guide& guide = root.AddComponent<Guide>();
  guide.canvas = engine::Canvas::Of(screen.gameObject());

  // The press blocker lives in the board's world; its look and the interface blocker here.
  engine::GameObject& blocker = engine::GameObject::Create("GuideMask");
  guide.collider = &blocker.AddComponent<engine::PolygonCollider2D>();
  blocker.SetActive(false);
  engine::RectTransform& overlay = U::Rect("GuideOverlay", rootRect);
  U::Stretch(overlay);
  engine::Image& shade = U::Fill(overlay, engine::Color::clear());
  shade.SetRaycastTarget(true);
  guide.overlay = &shade;
  overlay.gameObject().SetActive(false);

  guide.TargetTip = &Pointer("TargetTip", rootRect, {-370.0f, -400.0f}, kTopRight);
  guide.StepNumTip = &Pointer("StepNumTip", rootRect, {175.0f, -400.0f}, kTopLeft);

  constexpr engine::Vector2 kDown{0.5f, 0.75f};
  guide.standard = &Tip("standard", rootRect, {kCell, 2.0f * kCell}, "", kDown);
  guide.oneCell = &Tip("oneCell", rootRect, {kCell, kCell}, "");
  guide.twoCell = &Tip("twoCell", rootRect, {kCell, 2.0f * kCell}, "", kDown);
  guide.flybomb = &Tip("flybomb", rootRect, {kCell, 2.0f * kCell}, "✈", kDown);
  guide.flybomb2 = &Tip("flybomb2", rootRect, {2.0f * kCell, kCell}, "✈", {0.25f, 0.5f});
  guide.vhbomb = &Tip("vhbomb", rootRect, {kCell, 2.0f * kCell}, "↕", kDown);
  guide.areabomb = &Tip("areabomb", rootRect, {2.0f * kCell, kCell}, "✹", {0.75f, 0.5f});
  guide.colorbomb = &Tip("colorbomb", rootRect, {kCell, 2.0f * kCell}, "◉", kDown);
  guide.szTip = &Tip("szTip", rootRect, {3.0f * kCell, 3.0f * kCell}, "✚");
  guide.dropTipSpoon = &Frame("dropTipSpoon", rootRect, {150.0f, 150.0f});
  guide.dropTipHammar = &Frame("dropTipHammar", rootRect, {150.0f, 150.0f});
  guide.dropTipGlove = &Frame("dropTipGlove", rootRect, {150.0f, 150.0f});

  for (std::size_t i = 0; i < std::size(kBoxHeights); ++i) {
    guide.TextAreaPos.emplace_back(&U::Place("TextAreaPos" + std::to_string(i), rootRect, {10.0f, 10.0f},
                                             {0.0f, kBoxHeights[i]}, kBottom));
  }

  // The speech box: the character on one side, the text on the other.
  engine::RectTransform& area = U::Place("TipArea", rootRect, {1000.0f, 300.0f}, {0.0f, kLow}, kBottom);
  U::Fill(area, kRim);
  U::Fill(U::Place("Inner", area, {984.0f, 284.0f}, {0.0f, 0.0f}), DialogLook::kPanel);
  guide.TipArea = &area;
  guide.RoleLeftPos = &U::Place("RoleLeftPos", area, {10.0f, 10.0f}, {-370.0f, 20.0f});
  guide.RoleRightPos = &U::Place("RoleRightPos", area, {10.0f, 10.0f}, {370.0f, 20.0f});
  guide.TextLeftPos = &U::Place("TextLeftPos", area, {10.0f, 10.0f}, {120.0f, 0.0f});
  guide.TextRightPos = &U::Place("TextRightPos", area, {10.0f, 10.0f}, {-120.0f, 0.0f});
  engine::RectTransform& role = U::Place("Role", *guide.RoleLeftPos.get(), {230.0f, 300.0f}, {0.0f, 0.0f});
  U::Fill(role, kWhite, engine::Resources::LoadSprite(Guide::kRolePicture));
  guide.Role = &role;
  engine::RectTransform& text = U::Place("TipText", *guide.TextLeftPos.get(), {700.0f, 250.0f}, {0.0f, 0.0f});
  TextLabel& words = U::Label(U::Place("Text", text, {700.0f, 250.0f}, {0.0f, 0.0f}), 44, DialogLook::kBodyText, TextWrap::Wrap);
  DialogLook::Localize(words, "guide_1_1");
  guide.TipText = &text;
  area.gameObject().SetActive(false);

  // The obstacle introduction: the panel's place and the box under it with its close button.
  guide.SkillRoot = &U::Place("SkillRoot", rootRect, {10.0f, 10.0f}, {0.0f, 160.0f});
  engine::RectTransform& skill = U::Place("skillTip", rootRect, {940.0f, 260.0f}, {0.0f, -300.0f});
  U::Fill(skill, kRim);
  U::Fill(U::Place("Inner", skill, {924.0f, 244.0f}, {0.0f, 0.0f}), DialogLook::kPanel);
  TextLabel& skillWords = U::Label(U::Place("skillTipText", skill, {760.0f, 220.0f}, {-40.0f, 0.0f}), 42,
                                   DialogLook::kBodyText, TextWrap::Wrap);
  guide.skillTipText = &DialogLook::Localize(skillWords, "guide_6_1");
  engine::RectTransform& close = U::Place("GuideCloseBtn", skill, {110.0f, 110.0f}, {450.0f, 110.0f});
  U::Fill(close, DialogLook::kDanger).SetRaycastTarget(true);
  U::Label(U::Place("Label", close, {110.0f, 110.0f}, {0.0f, 0.0f}), 64, kWhite).SetText("✕");
  close.gameObject().AddComponent<engine::Button>().onClick.AddListener([shown = engine::Handle<Guide>(guide)] {
    if (Guide* g = shown.get()) g->Pause();
  });
  guide.skillTip = &skill.gameObject();
  skill.gameObject().SetActive(false);

  // The hand last, over everything it points at.
  // Its position is the fingertip, so it touches the cell it shows.
  engine::RectTransform& hand = TutorialOverlay::Hand(rootRect, 140.0f);
  guide.handImage = hand.gameObject().GetComponent<engine::Image>();
  guide.hand = &hand;
  hand.gameObject().SetActive(false);
  return guide;
}

}  // namespace game
