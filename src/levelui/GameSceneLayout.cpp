// Building the game scene.
#include "levelui/GameSceneLayout.h"

#include <memory>
#include <string>

#include "board/BoardTemplates.h"
#include "board/ElementGenerator.h"
#include "core/config/GeneralConfig.h"
#include "core/app/SceneTransManager.h"
#include "core/app/SceneType.h"
#include "core/hooks/UnplayableLevel.h"
#include "core/text/TextLabel.h"
#include "core/config/UIConfig.h"
#include "core/ui/ReadingOrder.h"
#include "core/ui/UiShapes.h"
#include "core/app/UpdateManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "engine/system/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/system/Debug.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/objects/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "level/GameLogic/GameLogic.h"
#include "level/RenderManager.h"
#include "levelui/GameSceneManager.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/GuideLayout.h"
#include "levelui/SettingPanel.h"
#include "levelui/TargetNoticeDlg.h"

namespace game {

namespace {

using U = UiShapes;

// Builds the level scene in code: the camera and backdrop, the board's helper objects, a canvas
// with the heads-up display and the guide, then the scene manager and the level controller. Build
// registers the templates first, so that they exist before the objects that may ask for them. The
// display and the level controller are each put together on an inactive object and switched on
// once their fields are set. Touches reach the display and the settings panel through listeners
// that hold engine handles and do nothing once the target is gone.
constexpr engine::Color kBar{0.36f, 0.20f, 0.11f, 0.92f};
constexpr engine::Color kPlate{0.99f, 0.93f, 0.78f, 1.0f};
constexpr engine::Color kPlateRim{0.62f, 0.38f, 0.18f, 1.0f};
constexpr const char* kButtonPicture = "Textures/UI/dialog_button";
constexpr const char* kBackdropPicture = "Textures/GameScene/game_background";
// Far below zero, so sprites with ordinary sorting orders draw in front of the backdrop.
constexpr int kBackdropOrder = -30000;
// The settings button and its panel draw (and take touches) over the guide.
constexpr int kAboveGuide = 1;
constexpr const char* kSettingPicture = "Textures/ButtonIcon/setting";
// Indexed by the slot number in BuildBoosterSlots, so there must be one picture for each of its
// three slots, in the same order as the click handlers.
constexpr const char* kBoosterPictures[] = {"Textures/Elements2/Spoon", "Textures/Elements2/Hammer",
                                            "Textures/Elements2/Glove"};

// A rounded, shaded button face in a colour.
engine::Image& Plate(engine::RectTransform& rect, engine::Color colour) {
  engine::Image& face = U::Fill(rect, colour, engine::Resources::LoadSprite(kButtonPicture));
  // Slicing stretches the middle of the picture and leaves its corners alone, so one sprite serves
  // both the square 124 x 124 slot face and the flat 120 x 44 "free" label.
  face.SetType(engine::Image::Type::Sliced);
  return face;
}

// A round badge in a colour (the close button's white disc, tinted).
engine::Image& Disc(engine::RectTransform& rect, engine::Color colour) {
  return U::Fill(rect, colour, engine::Resources::LoadSprite("Textures/UI/dialog_close"));
}

// A picture in its own colours, taking no touches.
engine::Image& Picture(engine::RectTransform& rect, const char* sprite) {
  engine::Image& picture = U::Fill(rect, engine::Color::white(), engine::Resources::LoadSprite(sprite));
  // The picture is fitted inside the rect, not stretched to it, so a sprite that is not square
  // keeps its shape in the square rects used here.
  picture.SetPreserveAspect(true);
  return picture;
}
constexpr engine::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
// The top bar darkened, as a dark veil over it looked.
constexpr engine::Color kCoinRow{0.21f, 0.12f, 0.08f, 1.0f};
constexpr float kCoinRowWidth = 250.0f;
constexpr engine::Color kGaugeBack{0.18f, 0.10f, 0.06f, 0.9f};
constexpr engine::Color kGaugeFill{0.50f, 0.82f, 0.30f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};
constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
constexpr engine::Vector2 kBottomLeft{0.0f, 0.0f};
constexpr engine::Vector2 kBottomRight{1.0f, 0.0f};
constexpr engine::Vector2 kBottom{0.5f, 0.0f};
constexpr engine::Vector2 kTop{0.5f, 1.0f};
constexpr engine::Vector2 kCounterSize{150.0f, 200.0f};

// One target counter: icon, count and the tick that replaces the count when it is done.
engine::GameObject& BuildTargetCounter(engine::Transform& parent) {
  engine::RectTransform& root = U::Rect("TargetCounter", parent);
  root.SetSizeDelta(kCounterSize);
  engine::RectTransform& icon = U::Place("Icon", root, {120.0f, 120.0f}, {0.0f, 30.0f});
  U::Fill(icon, kWhite);
  engine::RectTransform& sparks = U::Rect("Sparks", icon);
  sparks.gameObject().AddComponent<engine::ParticleSystem>();
  // The count and the tick below share the position (0, -62), because one takes the place of the
  // other. Moving one means moving both.
  TextLabel& count = U::Label(U::Place("Count", root, {150.0f, 60.0f}, {0.0f, -62.0f}), 48, kWhite);
  count.SetFontStyle(engine::FontStyle::Bold);
  Picture(U::Place("Gou", root, {76.0f, 76.0f}, {0.0f, -62.0f}), "Textures/UI/tick");
  return root.gameObject();
}

// The coin counter of the bonus phase: a coin and the coins counted.
engine::GameObject& BuildGoldCounter(engine::Transform& parent) {
  engine::RectTransform& root = U::Rect("Gold", parent);
  root.SetSizeDelta({260.0f, 80.0f});
  // Measured from the middle of the 260 wide root, the coin covers -117 to -53 and the number -50
  // to 120, so the two sit side by side without touching.
  Picture(U::Place("Coin", root, {64.0f, 64.0f}, {-85.0f, 0.0f}), "Textures/Elements2/icon-01jinbi");
  TextLabel& count = U::Label(U::Place("Num", root, {170.0f, 70.0f}, {35.0f, 0.0f}), 44, kWhite);
  count.SetFontStyle(engine::FontStyle::Bold);
  return root.gameObject();
}

// The three in-level booster slots: a toggle each with its count, buy mark, lock and tip.
void BuildBoosterSlots(GameSceneUIManager& ui, engine::RectTransform& boosters) {
  // The listeners below capture this handle and not the reference, because a click could arrive
  // after the display is destroyed. The handle then gives null and the click is dropped.
  const engine::Handle<GameSceneUIManager> display(ui);
  for (int j = 0; j < 3; ++j) {
    // The slots stand at -140, 0 and 140. Each is 124 wide, which leaves a gap of 16 and a total
    // of 404 inside the 420 wide parent.
    const float x = -140.0f + 140.0f * static_cast<float>(j);
    engine::RectTransform& slot = U::Place("Item" + std::to_string(j + 1), boosters, {124.0f, 124.0f}, {x, 0.0f});
    // Added before the face, so it lies behind it. It is 20 larger than the slot and shows as a
    // rim of 10 on each side when it is switched on.
    engine::RectTransform& glow = U::Place("Partical", slot, {144.0f, 144.0f}, {0, 0});
    U::Fill(glow, kGold, engine::Resources::LoadSprite("Effects/spark"));
    glow.gameObject().SetActive(false);
    // Each pass of the loop appends one entry to each of the display's slot arrays, so index j
    // means the same slot in all of them. Skipping an append for one slot would shift the later
    // ones.
    ui.ParticalArray.emplace_back(&glow.gameObject());
    engine::Image& face = Plate(U::Place("Face", slot, {124.0f, 124.0f}, {0, 0}), kPlateRim);
    // The face has to take touches itself, since the icon over it takes none. Without this the
    // toggle would have nothing to be pressed on.
    face.SetRaycastTarget(true);
    Picture(U::Place("Icon", slot, {104.0f, 104.0f}, {0, 0}), kBoosterPictures[j]);
    auto& toggle = slot.gameObject().AddComponent<engine::Toggle>();
    toggle.SetTargetGraphic(&face);
    // The slot number is captured by value, so each toggle keeps its own j after the loop has
    // moved on. The handler is told of switching off as well as on.
    toggle.onValueChanged.AddListener([display, j](bool on) {
      GameSceneUIManager* d = display.get();
      if (d == nullptr) return;
      if (j == 0) d->ToggleOneSeleted(on);
      if (j == 1) d->ToggleTwoSeleted(on);
      if (j == 2) d->ToggleThreeSeleted(on);
    });
    ui.itemToggleArray.emplace_back(&toggle);

    // The count badge and the buy mark occupy the same corner, (46, 46). The buy mark starts
    // hidden, so a new slot shows its count until the display decides otherwise.
    engine::RectTransform& badge = U::Place("NumImage", slot, {56.0f, 56.0f}, {46.0f, 46.0f});
    ui.itemNumImageArray.emplace_back(&Disc(badge, kGold));
    ui.itemNumTextArray.emplace_back(&U::Label(U::Place("Num", badge, {56.0f, 56.0f}, {0, 0}), 34, DialogLook::kBodyText));
    engine::RectTransform& buy = U::Place("BuyImage", slot, {56.0f, 56.0f}, {46.0f, 46.0f});
    Disc(buy, DialogLook::kPrimary).SetRaycastTarget(true);
    U::Label(U::Place("Plus", buy, {56.0f, 56.0f}, {0, 0}), 44, kWhite).SetText("+");
    // The buy mark has a button of its own, apart from the slot's toggle, so that pressing the
    // plus leads to buying and not to selecting the booster.
    buy.gameObject().AddComponent<engine::Button>().onClick.AddListener([display, j] {
      GameSceneUIManager* d = display.get();
      if (d == nullptr) return;
      if (j == 0) d->FirstBuyBtnClick();
      if (j == 1) d->SecondBuyBtnClick();
      if (j == 2) d->ThirdBuyBtnClick();
    });
    buy.gameObject().SetActive(false);
    ui.itemBuyImageArray.emplace_back(&buy.gameObject());
    engine::RectTransform& free = U::Place("Free", slot, {120.0f, 44.0f}, {0.0f, -58.0f});
    Plate(free, DialogLook::kPrimary);
    TextLabel& freeText = U::Label(U::Place("Label", free, {120.0f, 44.0f}, {0, 0}), 30, kWhite);
    DialogLook::Localize(freeText, "GameScene_Free");
    free.gameObject().SetActive(false);
    ui.FreeArray.emplace_back(&free.gameObject());

    // The lock covers the slot; its picture sits on a holder that is shown or hidden.
    engine::RectTransform& lockParent = U::Place("Lock", slot, {124.0f, 124.0f}, {0, 0});
    // A dark round cover and a padlock on it.
    engine::Image& lock = Disc(U::Place("LockImage", lockParent, {124.0f, 124.0f}, {0, 0}), {0.15f, 0.12f, 0.10f, 0.85f});
    // The cover is as large as the slot and lies over the face, so it catches the touch before the
    // toggle can. The button that answers it sits on the parent holder.
    lock.SetRaycastTarget(true);
    Picture(U::Place("Padlock", lockParent, {84.0f, 84.0f}, {0.0f, 0.0f}), "Textures/UI/lock");
    lockParent.gameObject().AddComponent<engine::Button>().onClick.AddListener([display, j] {
      GameSceneUIManager* d = display.get();
      if (d == nullptr) return;
      if (j == 0) d->FirstLockImageClick();
      if (j == 1) d->SecondLockImageClick();
      if (j == 2) d->ThirdLockImageClick();
    });
    // What is stored is the dark disc, not its holder. Hiding the disc alone would leave the
    // padlock showing, so the whole lock has to be switched through the disc's parent.
    ui.itemUnlockImageArray.emplace_back(&lock);
    // Centred 130 above the slot and 90 high, the tip covers 85 to 175, clear of the slot's top
    // edge at 62. It starts hidden.
    engine::RectTransform& tip = U::Place("LockTip", slot, {360.0f, 90.0f}, {0.0f, 130.0f});
    U::Fill(tip, kBar);
    ui.lockTextArray.emplace_back(&U::Label(U::Place("Text", tip, {340.0f, 80.0f}, {0, 0}), 32, kWhite));
    tip.gameObject().SetActive(false);
  }
}

// Fields are filled before the display wakes, as a scene file would have them.
void BuildDisplay(engine::RectTransform& screen) {
  engine::RectTransform& rootRect = U::Rect("GameSceneUI", screen);
  U::Stretch(rootRect);
  engine::GameObject& root = rootRect.gameObject();
  // A component added to an active object wakes at once, which here would be before handles such
  // as moveText and Grid_ are set. Everything built below hangs under this root and so sleeps with
  // it.
  root.SetActive(false);
  auto& ui = root.AddComponent<GameSceneUIManager>();

  // The top bar: level and moves on the left, the targets on the right.
  // Across the whole top, whatever the screen's shape.
  engine::RectTransform& bar = U::Rect("TopBar", rootRect);
  // Both anchors lie on the top edge, at its left and right ends, so the offsets below give a
  // height of 330 and no side margins at any screen width.
  bar.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  bar.SetOffsetMin({0.0f, -330.0f});
  bar.SetOffsetMax({0.0f, 0.0f});
  U::Fill(bar, kBar);

  // Measured from the top left corner, the panel covers 10 to 340 across and 10 to 310 down, which
  // keeps it inside the 330 high bar.
  engine::RectTransform& left = U::Place("Left", rootRect, {330.0f, 300.0f}, {175.0f, -160.0f}, kTopLeft);
  ui.Left = &left;
  TextLabel& level = U::Label(U::Place("levelText", left, {300.0f, 70.0f}, {0.0f, 105.0f}), 50, kGold);
  level.SetFontStyle(engine::FontStyle::Bold);
  ui.levelText = &level;
  engine::RectTransform& movesPlate = U::Place("MovesPlate", left, {200.0f, 150.0f}, {0.0f, -5.0f});
  // The rim is the plate itself showing around the smaller inner fill: 200 x 150 against 184 x 134
  // leaves a border of 8 on each side.
  U::Fill(movesPlate, kPlateRim);
  U::Fill(U::Place("Inner", movesPlate, {184.0f, 134.0f}, {0, 0}), kPlate);
  TextLabel& moves = U::Label(U::Place("moveText", movesPlate, {184.0f, 100.0f}, {0.0f, 10.0f}), 84, DialogLook::kBodyText);
  moves.SetFontStyle(engine::FontStyle::Bold);
  ui.moveText = &moves;
  TextLabel& movesLabel =
      U::Label(U::Place("MovesLabel", movesPlate, {184.0f, 40.0f}, {0.0f, -48.0f}), 30, DialogLook::kBodyText);
  DialogLook::Localize(movesLabel, "GameScene_Moves");
  // Opaque: the bonus phase fades the coin row's pictures in to full. Narrow enough that the
  // level's end slides it wholly off the screen with the rest of the panel.
  engine::RectTransform& goldGrid = U::Place("GoldGrid", left, {kCoinRowWidth, 80.0f}, {0.0f, -118.0f});
  U::Fill(goldGrid, kCoinRow);
  ui.GoldGrid = &goldGrid.gameObject();

  // Reaches from 720 to 20 left of the right edge. On a 1080 wide screen it begins at 360, which
  // is 20 past the end of the left panel; a narrower canvas would make the two overlap.
  engine::RectTransform& right = U::Place("Right", rootRect, {700.0f, 300.0f}, {-370.0f, -160.0f}, kTopRight);
  ui.Right = &right;
  engine::RectTransform& targets = U::Place("TargetsPlate", right, {680.0f, 250.0f}, {0.0f, 0.0f});
  U::Fill(targets, {0.30f, 0.18f, 0.10f, 0.85f}, engine::Resources::LoadSprite("Textures/UI/target_plate"))
      .SetType(engine::Image::Type::Sliced);
  engine::RectTransform& grid = U::Place("Grid_", targets, {680.0f, 230.0f}, {0.0f, 0.0f});
  // The group positions the counters but leaves their size alone, so each keeps its own 150 x 200.
  // Four of them with gaps of 12 need 636 of the 680 available; a fifth would need 798 and run
  // over the plate.
  auto& row = grid.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.SetSpacing(12.0f);
  row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
  row.SetChildControlWidth(false);
  row.SetChildControlHeight(false);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  // The counters come in the targets' order and are read in the language's order.
  ReadingOrder::On(grid.gameObject(), ReadingOrder::Kind::Row);
  ui.Grid_ = &grid;

  // Centred 400 below the top and 140 high, the badge begins at 330, exactly under the bar.
  // Changing the bar's height means moving this too.
  engine::RectTransform& badge = U::Place("tournamentModeImage", rootRect, {140.0f, 140.0f}, {0.0f, -400.0f}, kTop);
  ui.tournamentModeImage = &U::Fill(badge, kWhite);
  badge.gameObject().SetActive(false);

  // The skill gauge at the bottom left: the piece that charges it, the gauge and its count.
  engine::RectTransform& skill = U::Place("SkillRoot", rootRect, {300.0f, 300.0f}, {170.0f, 200.0f}, kBottomLeft);
  ui.SkillRoot = &skill.gameObject();
  U::Fill(U::Place("Back", skill, {280.0f, 280.0f}, {0, 0}), kBar);
  engine::RectTransform& gauge = U::Place("PowerCircle", skill, {60.0f, 240.0f}, {100.0f, 0.0f});
  U::Fill(gauge, kGaugeBack);
  engine::RectTransform& fillArea = U::Rect("Fill Area", gauge);
  U::Stretch(fillArea);
  // The slider resizes this rect by its anchors, so it has to sit in a stretched parent. At half
  // value it covers the lower 120 of the gauge's 240.
  engine::RectTransform& fill = U::Rect("Fill", fillArea);
  U::Stretch(fill);
  ui.PowerImage = &U::Fill(fill, kGaugeFill);
  auto& slider = gauge.gameObject().AddComponent<engine::Slider>();
  // The gauge displays a value and must not be dragged by the player. With the transition set to
  // none, being non-interactive does not tint it as disabled either.
  slider.SetInteractable(false);
  slider.SetTransition(engine::Selectable::Transition::None);
  slider.SetDirection(engine::Slider::Direction::BottomToTop);
  slider.SetFillRect(&fill);
  ui.PowerCircle = &slider;
  ui.ButtonTip = &U::Fill(U::Place("ButtonTip", skill, {120.0f, 120.0f}, {-40.0f, 40.0f}), kWhite);
  ui.Button2Tip = &U::Fill(U::Place("Button2Tip", skill, {60.0f, 60.0f}, {-90.0f, -90.0f}), kWhite);
  ui.BombTip = &U::Fill(U::Place("BombTip", skill, {70.0f, 70.0f}, {10.0f, -90.0f}), kWhite);
  TextLabel& count = U::Label(U::Place("ElementNum", skill, {120.0f, 60.0f}, {-40.0f, -30.0f}), 44, kWhite);
  count.SetFontStyle(engine::FontStyle::Bold);
  ui.ElementNum = &count;
  // An empty rect that serves as a position and draws nothing. As a child of the gauge's root it
  // moves with it.
  ui.BookCollectPos = &U::Place("BookCollectPos", skill, {10.0f, 10.0f}, {0, 0});
  engine::RectTransform& gain = U::Place("ShuShowEff", skill, {300.0f, 300.0f}, {0, 0});
  gain.gameObject().AddComponent<engine::ParticleSystem>();
  ui.ShuShowEff = &gain.gameObject();
  // Hidden on its own account, so it stays hidden when the root is switched on at the end. The
  // handles set above remain valid meanwhile.
  skill.gameObject().SetActive(false);

  // Where the bombs of the booster slots fly from.
  engine::RectTransform& boosters = U::Place("Boosters", rootRect, {420.0f, 160.0f}, {0.0f, 200.0f}, kBottom);
  BuildBoosterSlots(ui, boosters);
  // The four markers are spread over -140, -50, 50 and 140, so they do not line up with the three
  // slots. Being children of the booster row, they follow it if it moves.
  ui.flyBombStartFlyPos = &U::Place("flyBombStartFlyPos", boosters, {10, 10}, {-140.0f, 0.0f});
  ui.VHBombStartFlyPos = &U::Place("VHBombStartFlyPos", boosters, {10, 10}, {-50.0f, 0.0f});
  ui.AreaBombStartFlyPos = &U::Place("AreaBombStartFlyPos", boosters, {10, 10}, {50.0f, 0.0f});
  ui.ColorBombStartFlyPos = &U::Place("ColorBombStartFlyPos", boosters, {10, 10}, {140.0f, 0.0f});

  engine::RectTransform& setting = U::Place("btnSetting", rootRect, {150.0f, 150.0f}, {-110.0f, 200.0f}, kBottomRight);
  Plate(setting, kPlateRim).SetRaycastTarget(true);
  Picture(U::Place("Icon", setting, {120.0f, 120.0f}, {0, 0}), kSettingPicture);
  setting.gameObject().AddComponent<engine::Button>().onClick.AddListener([display = engine::Handle<GameSceneUIManager>(ui)] {
    if (GameSceneUIManager* d = display.get()) d->BtnSettingClicked();
  });
  ui.btnSetting = &setting.gameObject();
  ui.BtnSet = setting.gameObject().GetComponent<engine::Button>();
  engine::RectTransform& panel = U::Place("settingPanel", rootRect, {150.0f, 420.0f}, {-110.0f, 500.0f}, kBottomRight);
  // The panel's background takes touches too, so a press in the gap between two buttons does not
  // fall through to what lies beneath.
  U::Fill(panel, kBar).SetRaycastTarget(true);
  auto& settings = panel.gameObject().AddComponent<SettingPanel>();
  const engine::Handle<SettingPanel> panelHandle(settings);
  // Builds one button of the panel and ties it to a SettingPanel method. The helper itself
  // captures by reference and is used within this function; the listener it adds outlives the
  // function, so that one copies the handle and the method pointer.
  const auto panelButton = [&](const std::string& name, float y, const std::string& mark,
                               void (SettingPanel::*click)()) -> engine::Button& {
    engine::RectTransform& rect = U::Place(name, panel, {120.0f, 120.0f}, {0.0f, y});
    Plate(rect, kPlateRim).SetRaycastTarget(true);
    U::Label(U::Place("Label", rect, {120.0f, 120.0f}, {0, 0}), 64, kWhite).SetText(mark);
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    button.onClick.AddListener([panelHandle, click] {
      if (SettingPanel* p = panelHandle.get()) (p->*click)();
    });
    return button;
  };
  // The buttons stand at 135, 0 and -135 and are 120 high, which leaves 15 between them and 15 to
  // the panel's top and bottom edges.
  settings.musicBtn = &panelButton("musicBtn", 135.0f, "♪", &SettingPanel::MusicBtnClick);
  settings.soundBtn = &panelButton("soundBtn", 0.0f, "♫", &SettingPanel::SoundBtnClick);
  panelButton("exitBtn", -135.0f, "⏏", &SettingPanel::ExitBtnClick);
  // The panel is inactive in its own right, so its component does not wake with the rest of the
  // display but when the panel is first shown.
  panel.gameObject().SetActive(false);
  ui.settingPanel = &panel.gameObject();
  // Over the guide's veil: a step being shown never keeps the player from the settings.
  for (engine::RectTransform* front : {&setting, &panel}) {
    // A canvas with its own sorting lifts these two out of the order of their siblings. The layer
    // and order must both be set, as the order counts only within a layer.
    auto& canvas = front->gameObject().AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(std::string(UIConfig::SORTING_LAYER_UI));
    canvas.SetSortingOrder(UIConfig::BaseUISortingOrder + kAboveGuide);
    // A nested canvas needs its own raycaster. Without it the button and the panel would be drawn
    // on top but would not receive touches.
    front->gameObject().AddComponent<engine::GraphicRaycaster>();
  }

  engine::RectTransform& praise = U::Place("PingYu", rootRect, {700.0f, 260.0f}, {0.0f, 250.0f});
  ui.PingYu = &U::Fill(praise, kWhite);
  praise.gameObject().SetActive(false);

  engine::RectTransform& skip = U::Place("TapToSkip", rootRect, {700.0f, 110.0f}, {0.0f, 420.0f}, kBottom);
  U::Fill(skip, {0.0f, 0.0f, 0.0f, 0.5f});
  TextLabel& skipLabel = U::Label(U::Place("Label", skip, {700.0f, 110.0f}, {0, 0}), 52, kWhite);
  DialogLook::Localize(skipLabel, "GameScene_TapToSkip");
  ui.TapToSkip = &skip.gameObject();

  engine::RectTransform& mask = U::Rect("Mask", rootRect);
  U::Stretch(mask);
  // Fully clear, so the mask can cover the whole display without being seen. It is created after
  // the other children and therefore lies over those without a canvas of their own.
  mask.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::clear());
  mask.gameObject().SetActive(false);
  ui.Mask = &mask.gameObject();

  // Must stay last: this wakes the display, which may then rely on the fields set above.
  root.SetActive(true);
}

// The castle is where a player can choose again; the pop-up says why the level did not open.
class LeaveLevel final : public UnplayableLevel {
 public:
  void LeaveUnplayableLevel() override;
};

// The two steps do not depend on each other. If there is no scene switcher the error is logged and
// the pop-up is still tried; if there is no dialog manager the scene change goes ahead without a
// message.
void LeaveLevel::LeaveUnplayableLevel() {
  if (SceneTransManager* scenes = SceneTransManager::Instance()) {
    scenes->TransToSwitch(SceneType::CastleScene);
  } else {
    engine::Debug::LogError("GameSceneLayout: no scene switcher to leave the level");
  }
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    auto data = std::make_shared<GeneralPopUpDlgData>();
    // The title says "Error"; the text says that the level did not open and asks the player to try
    // again.
    data->title = "خطا";
    data->content = "این مرحله باز نشد. لطفاً دوباره تلاش کنید.";
    dialogs->ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
  }
}

}  // namespace

void GameSceneLayout::RegisterTemplates() {
  // The provider hands out the address of this object long after the function has returned, so it
  // has to be static. Calling RegisterTemplates again reuses the same object.
  static LeaveLevel leave;
  UnplayableLevel::SetProvider([]() -> UnplayableLevel* { return &leave; });
  BoardTemplates::Register();
  ElementGenerator::RegisterTemplates();
  // What is registered is the building function, not a finished object. The path comes from the
  // display's own constant, so the name registered and the name it asks for cannot drift apart.
  engine::Prefabs::Register(std::string(GameSceneUIManager::kTargetPrefabPath), &BuildTargetCounter);
  engine::Prefabs::Register(std::string(GameSceneUIManager::kGoldPrefabPath), &BuildGoldCounter);
  TargetNoticeDlg::RegisterPrefab();
  GuideLayout::RegisterTemplates();
  RenderManager::RegisterStandbyTemplates();
  // The effect pools and picture tables, before the first board is built.
  GeneralConfig::Load();
}

void GameSceneLayout::Build(engine::Scene&) {
  RegisterTemplates();

  engine::GameObject& cameraGo = engine::GameObject::Create("Main Camera");
  cameraGo.SetTag("MainCamera");
  cameraGo.transform().SetPosition({0, 0, -10});
  cameraGo.AddComponent<engine::Camera>().SetOrthographic(true);
  // The backdrop behind the board, larger than any phone's view of the scene.
  engine::GameObject& backdrop = engine::GameObject::Create("Backdrop");
  // The camera is at -10 and the backdrop at 5, so it lies behind a board at depth 0. The camera
  // is orthographic, so the distance does not change the backdrop's size.
  backdrop.transform().SetPosition({0, 0, 5});
  auto& backdropPicture = backdrop.AddComponent<engine::SpriteRenderer>();
  backdropPicture.SetSprite(engine::Resources::LoadSprite(kBackdropPicture));
  backdropPicture.SetSortingOrder(kBackdropOrder);

  // The frame loop lives on the boot object; a scene opened on its own brings one.
  if (UpdateManager::Instance() == nullptr) engine::GameObject::Create("InitGame").AddComponent<UpdateManager>();
  // The generator and the render manager are created here so that they already exist when the
  // level controller wakes at the end of Build.
  engine::GameObject::Create("ElementGenerator").AddComponent<ElementGenerator>();
  engine::GameObject::Create("RenderManager").AddComponent<RenderManager>();

  // The settings button and its panel sort at this same base order plus kAboveGuide, so raising
  // the canvas order through the constant raises them with it.
  engine::RectTransform& screen = U::RootCanvas("GameSceneCanvas", UIConfig::BaseUISortingOrder);
  BuildDisplay(screen);
  // Before the level controller, so the guide hears the target notice close first.
  GuideLayout::Build(screen);

  // The backdrop is the scene's background, which a picture from the server may replace.
  engine::GameObject::Create("GameSceneManager").AddComponent<GameSceneManager>()._background = &backdropPicture;

  engine::GameObject& logicGo = engine::GameObject::Create("GameLogic");
  // Kept inactive for the same reason as the display: GameLogic must not wake before BoardParent
  // and yifener are set.
  logicGo.SetActive(false);
  GameLogic& logic = logicGo.AddComponent<GameLogic>();
  engine::GameObject& parent = engine::GameObject::Create("BoardParent", &logicGo.transform());
  logic.BoardParent = &parent.transform();
  engine::GameObject& bees = engine::GameObject::Create("yifener", &logicGo.transform());
  // Switched off separately, so it stays hidden when its parent is activated two lines on. Whoever
  // needs it has to turn it on.
  bees.SetActive(false);
  logic.yifener = &bees;
  // The last step of the build: the level controller wakes with the display, the guide and the
  // scene manager already in place.
  logicGo.SetActive(true);
}

}  // namespace game
