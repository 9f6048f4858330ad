// Building the start scene and the small scenes between the others.
#include "startup/StartSceneLayout.h"

#include <algorithm>
#include <string>

#include "analytics/FireBaseMessaging.h"
#include "analytics/GameAnaltyicHandler.h"
#include "castle/interface/ComboDlg.h"
#include "legacy/StrovikAdManager.h"
#include "social/legacy/LegacySocialScreens.h"
#include "castle/interface/DailyBonusDlg.h"
#include "castle/interface/TaskScreens.h"
#include "core/assets/AudioManager.h"
#include "core/log/FPS.h"
#include "core/text/LocalizationText.h"
#include "core/app/ReloadCastleScene.h"
#include "core/app/SceneTrans.h"
#include "core/app/SceneTransManager.h"
#include "core/app/SceneTransition.h"
#include "core/app/SceneType.h"
#include "core/text/TextLabel.h"
#include "core/config/UIConfig.h"
#include "core/ui/UiShapes.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogPrefabs.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "levelui/CongratulationDlg.h"
#include "levelui/EnterGameDlg.h"
#include "levelui/QuitLevelDlg.h"
#include "levelui/BuyInGameDlg.h"
#include "levelui/GameLoseDlg.h"
#include "levelui/GameWinDlg.h"
#include "levelui/TargetNoticeDlg.h"
#include "levelui/TutorialManager.h"
#include "levelui/Tutorial4.h"
#include "levelui/Tutorial7.h"
#include "castle/interface/Tutorial1.h"
#include "castle/interface/Tutorial2.h"
#include "castle/interface/Tutorial3.h"
#include "social/chat/AIChatBotDialogue.h"
#include "social/chat/NakamaGlobalChatDlg.h"
#include "online/core/NakamaManager.h"
#include "dialogs/GetLifeDlg.h"
#include "dialogs/GetRewardDlg.h"
#include "roles/RolePanelTemplates.h"
#include "story/BlankScreenDlg.h"
#include "startup/HotFixScript.h"
#include "startup/InitGame/InitGame.h"
#include "startup/MainSceneUIManager.h"
#include "store/BankDlg.h"
#include "store/Purchaser.h"
#include "store/ShopDlg.h"

namespace game {

namespace {

// Assembles scenes from code instead of loading them from scene files: each builder creates game
// objects, adds components and wires them together by pointer. Build registers the templates
// first, because the dialog manager is instantiated from one of them, then makes the long-lived
// services and canvases, then the start screen, and finally the boot object that receives pointers
// to the screen's widgets. BuildLoading is shared by the start and loading scenes. Objects marked
// DontDestroyOnLoad outlive the scene that made them, and the smaller scenes lean on that by
// creating little more than a camera.
constexpr const char* kBackgroundPicture = "Textures/StartScene/start_background";
constexpr const char* kCastlePicture = "Textures/StartScene/start_castle";
constexpr const char* kLogoPicture = "Textures/StartScene/start_logo";
constexpr const char* kPlayPicture = "Textures/UI/dialog_button";
constexpr engine::Color kTitle{1.0f, 0.90f, 0.55f, 1.0f};
constexpr engine::Color kBarBack{0.10f, 0.07f, 0.05f, 0.85f};
constexpr engine::Color kBarFill{0.95f, 0.70f, 0.20f, 1.0f};
constexpr engine::Color kTipText{1.0f, 0.96f, 0.88f, 1.0f};
// Alpha is 0, so the curtain's background starts out invisible although it covers the whole
// screen.
constexpr engine::Color kClearBlack{0.0f, 0.0f, 0.0f, 0.0f};
// Between the start screen and the dialogs; the curtain overlay draws above both.
constexpr int kFadeMaskOrder = 150;
// Lower than kFadeMaskOrder (10 against 150), so the curtain also covers what lives under "UI".
constexpr int kUiOrder = 10;

// A screen-space canvas as a root object, kept across scene loads when asked.
enum class Lifetime { Scene, Run };

// The mark goes on the root object, so whatever is later put under a Run canvas survives scene
// loads with it. A Scene canvas is destroyed along with its scene.
engine::RectTransform& RootCanvas(const std::string& name, int sortingOrder, Lifetime lifetime) {
  engine::RectTransform& root = UiShapes::RootCanvas(name, sortingOrder);
  if (lifetime == Lifetime::Run) engine::Object::DontDestroyOnLoad(&root.gameObject());
  return root;
}

void BuildCastle(engine::RectTransform& castle) {
  engine::RectTransform& picture = UiShapes::Rect("CastlePicture", castle);
  UiShapes::Stretch(picture);
  UiShapes::Fill(picture, engine::Color::white(), engine::Resources::LoadSprite(kCastlePicture));
}

// Plain pointers that own nothing: the widgets belong to the object tree under the screen passed
// to BuildLoading, and the pointers are good only while that tree exists.
struct LoadingWidgets {
  engine::GameObject* group = nullptr;
  engine::Slider* bar = nullptr;
  LocalizationText* slideText = nullptr;
  LocalizationText* tip = nullptr;
  engine::Text* progress = nullptr;
};

// Hangs the tip, the bar and the progress text under one stretched group, so that the holder of
// the group pointer can show or hide them together. All five pointers are set on return.
LoadingWidgets BuildLoading(engine::RectTransform& screen) {
  LoadingWidgets w;
  engine::RectTransform& group = UiShapes::Rect("Loading", screen);
  UiShapes::Stretch(group);
  w.group = &group.gameObject();

  engine::RectTransform& tipRect = UiShapes::Place("LoadingText", group, {900, 150}, {0, -560});
  // Both anchors meet at the centre, so the tip keeps its 900 x 150 size whatever the size of the
  // group.
  tipRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  w.tip = &DialogLook::Localize(UiShapes::Label(tipRect, 42, kTipText, TextWrap::Wrap), "MainLoadingText1");

  engine::RectTransform& barRect = UiShapes::Place("LoadingBar", group, {820, 64}, {0, -700});
  UiShapes::Fill(barRect, kBarBack);
  // The fill gets a full-size parent of its own inside the bar, so its extent is measured against
  // the whole 820 x 64 bar.
  engine::RectTransform& fillArea = UiShapes::Rect("Fill Area", barRect);
  UiShapes::Stretch(fillArea);
  engine::RectTransform& fill = UiShapes::Rect("Fill", fillArea);
  UiShapes::Stretch(fill);
  UiShapes::Fill(fill, kBarFill);
  auto& slider = barRect.gameObject().AddComponent<engine::Slider>();
  // The bar is a display, not a control: the player cannot drag it, and with no transition the
  // non-interactable state does not tint it.
  slider.SetInteractable(false);
  slider.SetTransition(engine::Selectable::Transition::None);
  slider.SetFillRect(&fill);
  w.bar = &slider;
  // Created after the fill area, so as a later sibling it is drawn over the fill and stays
  // readable as the bar grows.
  engine::RectTransform& slideRect = UiShapes::Rect("SlideText", barRect);
  UiShapes::Stretch(slideRect);
  w.slideText = &DialogLook::Localize(UiShapes::Label(slideRect, 36, kTipText, TextWrap::Wrap), "LoadingDlg_Loading");

  // Unlike the tip and the slide text, this label gets no text key; its text is left to whoever
  // receives the pointer.
  engine::RectTransform& progressRect = UiShapes::Place("ProgressText", group, {300, 60}, {0, -770});
  w.progress = &UiShapes::Label(progressRect, 30, kTipText, TextWrap::Wrap);
  return w;
}

// Returns the component so that Build can pass the menu's object on to the boot object, which
// shows it when loading is over.
MainSceneUIManager& BuildMenu(engine::RectTransform& screen) {
  engine::RectTransform& menuRect = UiShapes::Rect("MainSceneUI", screen);
  UiShapes::Stretch(menuRect);
  auto& menu = menuRect.gameObject().AddComponent<MainSceneUIManager>();
  // At y -640 with a height of 190 the button overlaps the loading group, whose tip is at -560 and
  // bar at -700. The menu and the loading group are therefore to be shown in turn, not together.
  engine::RectTransform& play = UiShapes::Place("PlayBtn", menuRect, {560, 190}, {0, -640});
  auto& face = play.gameObject().AddComponent<engine::Image>();
  face.SetSprite(engine::Resources::LoadSprite(kPlayPicture));
  // Slicing keeps the picture's borders undistorted when it is drawn at 560 x 190.
  face.SetType(engine::Image::Type::Sliced);
  face.SetColor(DialogLook::kPrimary);
  auto& button = play.gameObject().AddComponent<engine::Button>();
  engine::RectTransform& labelRect = UiShapes::Rect("Label", play);
  UiShapes::Stretch(labelRect);
  TextLabel& label = UiShapes::Label(labelRect, 80, DialogLook::kButtonText, TextWrap::Wrap);
  label.SetFontStyle(engine::FontStyle::Bold);
  DialogLook::Localize(label, std::string(StartSceneLayout::kPlayKey));
  // The listener holds a handle instead of a reference, so a click that arrives after the menu is
  // destroyed finds null and does nothing.
  button.onClick.AddListener([handle = engine::Handle<MainSceneUIManager>(menu)] {
    if (MainSceneUIManager* m = handle.get()) m->PlayBtnClick();
  });
  return menu;
}

// The curtain has to cover the moment one scene replaces another, so its canvas is built with
// Lifetime::Run and does not go away with the start scene.
void BuildFadeMask() {
  engine::RectTransform& root = RootCanvas("SceneTransitionMask", kFadeMaskOrder, Lifetime::Run);
  engine::RectTransform& mask = UiShapes::Rect("Mask", root);
  UiShapes::Stretch(mask);
  engine::RectTransform& background = UiShapes::Rect("MaskBackground", root);
  UiShapes::Stretch(background);
  UiShapes::Fill(background, kClearBlack);
  // Its children are in place before it wakes and looks for them.
  root.gameObject().AddComponent<SceneTransition>();
}

// Every scene has its own camera; the start scene's goes with it.
void MakeCamera() {
  engine::GameObject& cameraGo = engine::GameObject::Create("Main Camera");
  cameraGo.SetTag("MainCamera");
  // Set back along z so that objects at z 0 lie in front of the camera and not in its own plane.
  cameraGo.transform().SetPosition({0, 0, -10});
  cameraGo.AddComponent<engine::Camera>().SetOrthographic(true);
}

}  // namespace

// Must run before anything instantiates one of these templates; Build calls it first for that
// reason.
void StartSceneLayout::RegisterTemplates() {
  AudioManager::RegisterPrefab();
  SceneTransManager::RegisterPrefab();
  TutorialManager::RegisterPrefab();
  Tutorial1::RegisterPrefab();
  Tutorial2::RegisterPrefab();
  Tutorial3::RegisterPrefab();
  Tutorial4::RegisterPrefabs();
  Tutorial7::RegisterPrefab();
  // The order matters here: the dialog registrations further down replace panels that this call
  // puts in place. Moved below them, it would bring the empty panels back.
  DialogPrefabs::Register();
  // Over the empty panels registered for their kinds, before the boot creates the dialogs.
  TargetNoticeDlg::RegisterPrefab();
  GetLifeDlg::RegisterPrefab();
  EnterGameDlg::RegisterPrefab();
  QuitLevelDlg::RegisterPrefab();
  CongratulationDlg::RegisterPrefab();
  GameWinDlg::RegisterPrefab();
  GameLoseDlg::RegisterPrefab();
  BuyInGameDlg::RegisterPrefab();
  AIChatBotDialogue::RegisterPrefab();
  NakamaGlobalChatDlg::RegisterPrefab();
  BlankScreenDlg::RegisterPrefab();
  GetRewardDlg::RegisterPrefab();
  TaskScreens::RegisterPrefabs();
  RolePanelTemplates::Register();
  DailyBonusDlg::RegisterPrefab();
  ComboDlg::RegisterPrefab();
  BankDlg::RegisterPrefab();
  ShopDlg::RegisterPrefab();
  LegacySocialScreens::RegisterPrefabs();
}

// The order is part of the contract: templates before the dialog manager, services and persistent
// canvases before the start screen, and the boot object after all of them. A new object the boot
// needs belongs above the boot block.
void StartSceneLayout::Build(engine::Scene&) {
  RegisterTemplates();

  MakeCamera();

  engine::GameObject& events = engine::GameObject::Create("EventSystem");
  events.AddComponent<engine::EventSystem>();
  // The other scenes built here create no event system of their own, so input there depends on
  // this one surviving.
  engine::Object::DontDestroyOnLoad(&events);

  engine::GameObject::Create("GameAnalytics").AddComponent<GameAnaltyicHandler>();
  // The ad manager outlives the start scene, so when that scene is built again the existing one is
  // kept and no duplicate appears.
  if (StrovikAdManager::Instance() == nullptr) {
    engine::GameObject& ads = engine::GameObject::Create("StrovikAdManager");
    ads.AddComponent<StrovikAdManager>();
    engine::Object::DontDestroyOnLoad(&ads);
  }
  // The messaging component keeps itself across scenes; a start scene built again keeps it.
  if (FireBaseMessaging::Instance() == nullptr) {
    engine::GameObject::Create("FireBaseMessaging").AddComponent<FireBaseMessaging>();
  }
  engine::GameObject::Create("NakamaManager").AddComponent<NakamaManager>();
  engine::GameObject& purchaser = engine::GameObject::Create("Purchaser");
  purchaser.AddComponent<Purchaser>();
  engine::Object::DontDestroyOnLoad(&purchaser);

  // The scene displays and the tutorials live under "UI" in every scene.
  RootCanvas("UI", kUiOrder, Lifetime::Run);
  // Works only after RegisterTemplates has registered this path. A null result is passed over and
  // the rest of the scene is still built.
  if (engine::GameObject* dialogs = engine::Prefabs::Instantiate(DialogPrefabs::kManagerPath)) {
    engine::Object::DontDestroyOnLoad(dialogs);
  }
  BuildFadeMask();

  engine::RectTransform& screen = RootCanvas("StartCanvas", UIConfig::BaseUISortingOrder, Lifetime::Scene);
  engine::RectTransform& sky = UiShapes::Rect("Background", screen);
  UiShapes::Stretch(sky);
  // The sky, its clouds and the hills are one picture.
  UiShapes::Fill(sky, engine::Color::white(), engine::Resources::LoadSprite(kBackgroundPicture));

  // Siblings are drawn in the order they are created: the sky first, then the castle, then the
  // logo. At 900 wide on the 1080 layout the castle leaves (1080 - 900) / 2 = 90 units free on
  // each side.
  engine::RectTransform& castle = UiShapes::Place("CastleUI", screen, {900, 900}, {0, 40});
  BuildCastle(castle);
  engine::RectTransform& castleAnim = UiShapes::Rect("CastleAnim", castle);
  auto& idle = castleAnim.gameObject().AddComponent<engine::Animation>();
  // The idle loop waits to be started; the boot object gets the object that carries it through
  // CastleAnim.
  idle.SetPlayAutomatically(false);
  idle.AddClip({"CastleIdle", 2.0f, engine::AnimationWrap::Loop});
  // AddClip only adds the clip to the component's list; this makes it the default, the one played
  // when no name is given.
  idle.SetClip(idle.GetClip("CastleIdle"));

  engine::RectTransform& logo = UiShapes::Place("LogoImage", screen, {900, 230}, {0, 660});
  UiShapes::Fill(logo, engine::Color::white(), engine::Resources::LoadSprite(kLogoPicture));
  engine::RectTransform& titleRect = UiShapes::Rect("Title", logo);
  UiShapes::Stretch(titleRect);
  TextLabel& title = UiShapes::Label(titleRect, 110, kTitle, TextWrap::Wrap);
  title.SetFontStyle(engine::FontStyle::Bold);
  DialogLook::Localize(title, std::string(kTitleKey));

  const LoadingWidgets loading = BuildLoading(screen);
  engine::GameObject& jiaZai = UiShapes::Rect("JiaZai", screen).gameObject();
  MainSceneUIManager& menu = BuildMenu(screen);

  // The boot object wakes once everything it refers to exists.
  engine::GameObject& boot = engine::GameObject::Create("GameManager");
  // Components added to an inactive object do not wake. Were the object active, InitGame would
  // wake inside AddComponent, before the assignments below, and see null pointers.
  boot.SetActive(false);
  boot.AddComponent<FPS>();
  // Before the boot object: level readers ask it for overrides from the first load on.
  boot.AddComponent<HotFixScript>();
  InitGame& init = boot.AddComponent<InitGame>();
  // Every reference is assigned between AddComponent and SetActive(true). A widget added to the
  // boot object later must be set in this stretch too, or it is still null when InitGame wakes.
  init.mainSceneUI = &menu.gameObject();
  init.CastleUI = &castle;
  init.LogoImage = &logo;
  init.loadingText = loading.tip;
  init.slideText = loading.slideText;
  init.loadingBar = loading.bar;
  init.progressText = loading.progress;
  init.JiaZai = &jiaZai;
  init.Loading = loading.group;
  init.CastleAnim = &castleAnim;
  // The three components wake inside this call, so nothing they need may be left until after it.
  boot.SetActive(true);
}

// Uses the same loading widgets as the start screen but hands over only the tip and the bar; the
// slide text and progress text stay as BuildLoading left them.
void StartSceneLayout::BuildLoadingScene(engine::Scene&) {
  MakeCamera();
  engine::RectTransform& screen = RootCanvas("LoadingCanvas", UIConfig::BaseUISortingOrder, Lifetime::Scene);
  engine::RectTransform& sky = UiShapes::Rect("Background", screen);
  UiShapes::Stretch(sky);
  UiShapes::Fill(sky, engine::Color::white(), engine::Resources::LoadSprite(kBackgroundPicture));
  const LoadingWidgets loading = BuildLoading(screen);
  // The loader wakes once its widgets exist.
  engine::GameObject& loader = engine::GameObject::Create("ReloadCastleScene");
  loader.SetActive(false);
  ReloadCastleScene& reload = loader.AddComponent<ReloadCastleScene>();
  reload.loadingText = loading.tip;
  reload.loadingBar = loading.bar;
  loader.SetActive(true);
}

// Builds no canvas: the curtain made by BuildFadeMask persists from the start scene and covers the
// screen during the switch.
void StartSceneLayout::BuildSwitchScene(engine::Scene&) {
  MakeCamera();
  engine::GameObject::Create("SceneTrans").AddComponent<SceneTrans>();
}

void StartSceneLayout::BuildLogoScene(engine::Scene&) { MakeCamera(); }

// Has to run before a scene is loaded by one of these names. The last three names come from
// SceneTypeName, so code that loads by SceneType arrives at the same strings.
void StartSceneLayout::RegisterScenes() {
  engine::SceneManager::RegisterScene("StartScene", &Build);
  engine::SceneManager::RegisterScene(SceneTypeName(SceneType::LoadingScene), &BuildLoadingScene);
  engine::SceneManager::RegisterScene(SceneTypeName(SceneType::SwitchScene), &BuildSwitchScene);
  engine::SceneManager::RegisterScene(SceneTypeName(SceneType::LogoScene), &BuildLogoScene);
}

}  // namespace game
