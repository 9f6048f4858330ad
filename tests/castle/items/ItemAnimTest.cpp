// Castle items in the castle scene: the look the record gives them, the press-and-hold that
// opens the variant choice, the choice's confirm and cancel, a story's build, and the depth
// rule of their sprites.
#include "castle/items/ItemAnim.h"

#include <cmath>

#include <gtest/gtest.h>

#include <string>

#include "castle/items/BuildManager.h"
#include "castle/scene/CastleManager.h"
#include "castle/interface/CastleSceneLayout.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/items/ItemSelectSingleAnim.h"
#include "castle/items/ItemTileChange.h"
#include "castle/items/SelectItemImage.h"
#include "castle/items/SelectItemLoading.h"
#include "castle/items/SelectItemUIManager.h"
#include "core/app/GlobalVariables.h"
#include "core/config/UIConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/RecordingCastleStory.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::Input;
using engine::PointerState;
using game::GlobalVariables;
using game::ItemAnim;
using game::UserDataManager;

// An eighth of a second is exact in binary, so hold times such as 0.375 and 0.75 s are whole
// numbers of frames without rounding.
constexpr float kDt = 0.125f;

// Loads the castle scene on a prepared record and drives it with injected pointer input. A test
// holds at an item, lets the panel open, clicks in it, and then checks the item's look, the record
// and the number of saves.
class CastleItems : public testing_support::EngineFixture {
 protected:
  CastleItems() {
    // These flags are static and keep their value between tests, so they are set before the scene
    // can read them.
    GlobalVariables::UnderChangeItemControl = false;
    GlobalVariables::ShowingTutorial = false;
    engine::Screen::SetResolution(540, 960);
    UserDataManager::Reset();
    game::UserData record;
    record.level = 12;
    record.tutorialProgress = 8;
    record.UnlockSpoon = true;
    // The hall's carpet is built in its first look; the chandelier is not built yet.
    record.unlockItemInfo = {{1, 1, 0}};
    // The record must be in place before the scene loads, because the items take their first look
    // from it.
    UserDataManager::Instance().SetUserData(record);
    UserDataManager::Instance().InitDesEncrypt({});
    // The callback captures the fixture, so its token is kept for removal in the destructor.
    savesToken = UserDataManager::Instance().UserDataCached.Add([this] { ++saves; });
    auto& ui = engine::GameObject::Create<engine::RectTransform>("UI");
    auto& canvas = ui.AddComponent<engine::Canvas>();
    canvas.SetSortingLayerName(std::string(game::UIConfig::SORTING_LAYER_UI));
    // Half scale: the screen is 540 wide and the interface is laid out for 1080.
    canvas.SetScaleFactor(540.0f / 1080.0f);
    // Loading the castle scene would otherwise take the canvas away with the old scene.
    engine::Object::DontDestroyOnLoad(&ui);
    engine::SceneManager::RegisterScene("CastleScene", &game::CastleSceneLayout::Build);
    engine::SceneManager::LoadScene("CastleScene");
    // Five seconds for the scene to settle. The counter is cleared afterwards, so saves made while
    // loading are not charged to a test.
    Step(40, kDt);
    saves = 0;
  }
  ~CastleItems() override {
    UserDataManager::Instance().UserDataCached.Remove(savesToken);
    UserDataManager::Reset();
    GlobalVariables::UnderChangeItemControl = false;
  }

  // A reference to the live record, not a copy: writing through it changes what the game sees.
  static game::UserData& record() { return UserDataManager::Instance().userData(); }
  // Whatever kind the castle's layout makes the item.
  static ItemAnim& Item(int room, int item) {
    // Counts from zero, while the record and the item's own ids count from one: Item(0, 0) has
    // room 1 and item 1.
    ItemAnim* found = game::CastleManager::Instance()->GetItem(room, item);
    EXPECT_NE(found, nullptr);
    return *found;
  }
  static engine::Vector2 ScreenOf(const ItemAnim& item) {
    // On a whole pixel, as a finger lands: moves are then exact pixel counts.
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(item.transform().position());
    return {std::round(p.x), std::round(p.y)};
  }
  static bool Shows(const ItemAnim& item, int variant) {
    // A tile item shows a look as that look's tiles on the floor.
    if (const auto* tiles = dynamic_cast<const game::ItemTileChange*>(&item)) return tiles->tempSelectIndex == variant;
    return item.imageArray[static_cast<std::size_t>(variant)]->activeSelf();
  }
  static game::SelectItemUIManager& Panel() { return *game::CastleSceneUIManager::Instance()->SelectItemUI; }
  static float Ring(const ItemAnim& item) {
    // -1 means there is no ring; any real fill is zero or more, so one comparison can test for its
    // presence.
    return item.UpArrow.get() != nullptr ? item.UpArrow->progressImage->fillAmount() : -1.0f;
  }
  // Presses at the item and holds for the given seconds, the pointer `offset` pixels away.
  static void Hold(const ItemAnim& item, float seconds, engine::Vector2 offset = {0, 0}) {
    // Taken once, so the pointer stays put even if the item or the camera moves during the hold.
    const engine::Vector2 at = ScreenOf(item);
    Input::InjectPointer(at, PointerState::Down);
    Step(1, kDt);
    // The press itself already used one frame: 0.5 s is four frames, one Down and three Held. The
    // offset applies to the Held frames alone.
    const int frames = static_cast<int>(seconds / kDt) - 1;
    for (int i = 0; i < frames; ++i) {
      Input::InjectPointer(at + offset, PointerState::Held);
      Step(1, kDt);
    }
  }
  static void Release(const ItemAnim& item) {
    Input::InjectPointer(ScreenOf(item), PointerState::Up);
    Step(1, kDt);
  }

  testing_support::ScopedDataDir dataDir;
  int saves = 0;
  int savesToken = 0;
};

TEST_F(CastleItems, ItemsShowTheRecordedLookOrTheirOutline) {
  const ItemAnim& carpet = Item(0, 0);
  EXPECT_EQ(carpet.roomID, 1);
  EXPECT_EQ(carpet.itemID, 1);
  EXPECT_EQ(carpet.selectImage, 0);
  EXPECT_TRUE(Shows(carpet, 0));
  EXPECT_FALSE(carpet.originalImage->activeSelf());
  const ItemAnim& chandelier = Item(0, 1);
  // No entry in the record reads as -1, and the item then shows its outline and none of its three
  // looks.
  EXPECT_EQ(chandelier.selectImage, -1);
  EXPECT_TRUE(chandelier.originalImage->activeSelf());
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shows(chandelier, k));
}

TEST_F(CastleItems, ReleaseBeforeTheRingShowsNothing) {
  ItemAnim& carpet = Item(0, 0);
  // Two frames, short of the third of a second at which the ring appears.
  Hold(carpet, 0.25f);
  EXPECT_TRUE(carpet.itemPress);
  EXPECT_EQ(carpet.UpArrow.get(), nullptr);
  Release(carpet);
  EXPECT_FALSE(carpet.itemPress);
  EXPECT_FALSE(GlobalVariables::UnderChangeItemControl);
  EXPECT_FALSE(Panel().gameObject().activeSelf());
}

TEST_F(CastleItems, RingFillsFromAThirdOfASecond) {
  ItemAnim& carpet = Item(0, 0);
  Hold(carpet, 0.5f);
  EXPECT_NEAR(Ring(carpet), 0.5f, 1e-4);
  // The flag goes up with the ring and has to come down on release, even though no choice was
  // opened.
  EXPECT_TRUE(GlobalVariables::UnderChangeItemControl);
  Release(carpet);
  EXPECT_EQ(carpet.UpArrow.get(), nullptr);
  EXPECT_FALSE(GlobalVariables::UnderChangeItemControl);
}

TEST_F(CastleItems, MovingTwentyPixelsHidesTheRingAndComingBackStartsANewOne) {
  ItemAnim& carpet = Item(0, 0);
  // Three frames, the first frame time past a third of a second.
  Hold(carpet, 0.375f);
  ASSERT_GE(Ring(carpet), 0.0f);
  // The limit lies between 19 and 20 pixels: 20 hides the ring and 19 brings it back. ScreenOf
  // rounds to whole pixels, which keeps such a narrow check dependable.
  Input::InjectPointer(ScreenOf(carpet) + engine::Vector2{20, 0}, PointerState::Held);
  Step(1, kDt);
  EXPECT_EQ(carpet.UpArrow.get(), nullptr);
  Input::InjectPointer(ScreenOf(carpet) + engine::Vector2{19, 0}, PointerState::Held);
  Step(1, kDt);
  EXPECT_NE(carpet.UpArrow.get(), nullptr) << "back within reach at 0.625 s";
  EXPECT_FALSE(Panel().gameObject().activeSelf());
  // 0.75 s held, the last frames within reach: the choice opens 0.2 s later.
  Input::InjectPointer(ScreenOf(carpet) + engine::Vector2{19, 0}, PointerState::Held);
  // The first of these frames completes the 0.75 s; the other two, 0.25 s, cover the wait before
  // the choice opens.
  Step(3, kDt);
  EXPECT_EQ(carpet.UpArrow.get(), nullptr);
  EXPECT_TRUE(Panel().gameObject().activeSelf());
}

TEST_F(CastleItems, AnUnbuiltItemIgnoresPresses) {
  ItemAnim& chandelier = Item(0, 1);
  // Longer than the 0.75 s that opens the choice on a built item, so time is not what stops it.
  Hold(chandelier, 1.0f);
  EXPECT_FALSE(chandelier.itemPress);
  EXPECT_FALSE(Panel().gameObject().activeSelf());
}

TEST_F(CastleItems, RestyleFromTheFirstToTheThirdLookRecordsItAndSavesOnce) {
  ItemAnim& carpet = Item(0, 0);
  Hold(carpet, 0.75f);
  // The finger is already up while the choice is still to open; a completed hold is not undone by
  // the release.
  Release(carpet);
  Step(3, kDt);  // the choice opens 0.2 s after the hold
  ASSERT_TRUE(Panel().gameObject().activeSelf());
  // Look 0 is the recorded one, so its background is on as the panel opens.
  EXPECT_TRUE(Panel().bgImageArray[0]->gameObject().activeSelf());
  Panel().ImageClick(2);
  EXPECT_TRUE(Shows(carpet, 2));
  // A click only previews the look on the item; nothing is saved before the confirm.
  EXPECT_EQ(saves, 0);
  Panel().ConfirmBtnClick();
  // Read with the record's ids, which count from one, not with the indices given to Item().
  EXPECT_EQ(UserDataManager::Instance().GetItemUnlockInfo(1, 1), 2);
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(Shows(carpet, 2));
  EXPECT_FALSE(Shows(carpet, 0));
  EXPECT_FALSE(Panel().gameObject().activeSelf());
  EXPECT_FALSE(GlobalVariables::UnderChangeItemControl);
}

TEST_F(CastleItems, CancelLeavesTheRecordAndShowsTheRecordedLook) {
  // Created before the panel is used, so that it is there to count the cancel.
  testing_support::RecordingCastleStory story;
  ItemAnim& carpet = Item(0, 0);
  Hold(carpet, 0.75f);
  Release(carpet);
  Step(3, kDt);
  Panel().ImageClick(1);
  EXPECT_TRUE(Shows(carpet, 1));
  Panel().CancelBtnClick();
  EXPECT_EQ(UserDataManager::Instance().GetItemUnlockInfo(1, 1), 0);
  EXPECT_EQ(saves, 0);
  // The preview of look 1 must be undone from the record, since the item itself was already
  // showing it.
  EXPECT_TRUE(Shows(carpet, 0));
  EXPECT_FALSE(Shows(carpet, 1));
  EXPECT_EQ(story.cancels, 1);
  EXPECT_FALSE(GlobalVariables::UnderChangeItemControl);
}

TEST_F(CastleItems, AStoryBuildsConfirmRecordsNothingAndReleasesTheStep) {
  testing_support::RecordingCastleStory story;
  ItemAnim& chandelier = Item(0, 1);
  chandelier.PlayEffect(0.5f);
  game::BuildManager& build = *game::BuildManager::Instance();
  // Playing the build takes the step at once, before any frame has run; it is given back only
  // after the choice.
  EXPECT_FALSE(build.isStepFinished);
  Step(3, kDt);
  ASSERT_TRUE(Panel().gameObject().activeSelf()) << "no camera move is awaited";
  Panel().ImageClick(1);
  Panel().ConfirmBtnClick();
  // The chandelier still has no entry: during a story the confirm leaves the record alone, unlike
  // a restyle by hand.
  EXPECT_EQ(UserDataManager::Instance().GetItemUnlockInfo(1, 2), -1);
  EXPECT_EQ(saves, 0);
  Step(1, kDt);  // the building step sees the choice on its next frame
  EXPECT_TRUE(build.isStepFinished);
  const auto* chooser = dynamic_cast<const game::ItemSelectSingleAnim*>(&chandelier);
  ASSERT_NE(chooser, nullptr) << "the chandelier chooses a look as it plays";
  EXPECT_TRUE(chooser->isBuildFinish);
  // The choice releases the building step, but the item's report follows later, when its effect
  // has played; the wait is capped at 100 frames, 12.5 s.
  ASSERT_TRUE(StepUntil([&story] { return story.itemReports > 0; }, 100, kDt));
  EXPECT_TRUE(Shows(chandelier, 1));
  EXPECT_EQ(story.roleActions, 1);
}

TEST_F(CastleItems, ABuildWhoseCameraNeverReportsOpensTheChoiceAfterTheTimeOut) {
  ItemAnim& chandelier = Item(0, 1);
  // With this position set the build waits for a camera move to report its end, and nothing in
  // this test ever does.
  chandelier.cameraPositon = 1;
  chandelier.PlayEffect(0);
  Step(static_cast<int>(5 / kDt), kDt);
  EXPECT_FALSE(Panel().gameObject().activeSelf());
  // 11 s in total. The choice was still closed at 5 s, so the time-out falls between the two
  // checks.
  Step(static_cast<int>(6 / kDt), kDt);
  EXPECT_TRUE(Panel().gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("building camera move never ended"));
}

TEST_F(CastleItems, LabelsShowTheNamesTheStorysTableGivesTheItem) {
  testing_support::RecordingCastleStory story;
  // The recorder hands out names for this one item only, by zero-based room and item.
  story.namedRoom = 0;
  story.namedItem = 0;
  // One name per look, in the order of the looks, parted by semicolons.
  story.itemNames = "carpet_red;carpet_blue;carpet_green";
  Panel().Show(Item(0, 0));
  Panel().ShowAllText();
  EXPECT_EQ(Panel().textArray[0]->text(), "carpet_red");
  EXPECT_EQ(Panel().textArray[2]->text(), "carpet_green");
  Panel().Show(Item(0, 1));
  Panel().ShowAllText();
  // The panel is reused between items, so the carpet's names must not stay on the labels.
  EXPECT_EQ(Panel().textArray[0]->text(), "") << "no row for the chandelier";
}

TEST(ItemDepthRule, OrderFollowsScreenHeightWithTheScaledOffset) {
  game::ItemAnim item;
  EXPECT_EQ(item.SortingOrderFor(720, 250.5f), 7495);
  item.sortIndexOffset = 3;
  // Six more than above: the offset of 3 counts double because 1440 is twice 720.
  EXPECT_EQ(item.SortingOrderFor(1440, 250.5f), 7501);
}

}  // namespace

namespace {

class PressIndicators : public testing_support::EngineFixture {};

TEST_F(PressIndicators, ArrowLightsOneSegmentMorePerEighth) {
  engine::GameObject& go = engine::GameObject::Create("SelectItemImage");
  // Kept inactive while the segments are added, so that the component wakes with its array already
  // filled.
  go.SetActive(false);
  auto& arrow = go.AddComponent<game::SelectItemImage>();
  for (int i = 0; i < 9; ++i) {
    arrow.showImageArray.emplace_back(
        &engine::GameObject::Create<engine::RectTransform>("Segment", &go.transform()).AddComponent<engine::Image>());
  }
  go.SetActive(true);
  const auto lit = [&arrow] {
    int n = 0;
    for (const auto& s : arrow.showImageArray) n += s->gameObject().activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(lit(), 0);
  arrow.Enter(0.5f);
  // Half of eight eighths is four, and one more segment is lit: 0 to 4 are on and 5 is the first
  // one off. A full share lights all nine.
  EXPECT_EQ(lit(), 5);
  EXPECT_FALSE(arrow.showImageArray[5]->gameObject().activeSelf());
  arrow.Enter(1.0f);
  EXPECT_EQ(lit(), 9);
}

TEST_F(PressIndicators, RingStartsEmptyAndFillsToTheShare) {
  // The prefab has to be registered first, or the path below would have nothing to create.
  game::SelectItemLoading::RegisterPrefab();
  engine::GameObject* ring = engine::Prefabs::Instantiate(game::ItemAnim::kLoadingPrefabPath);
  ASSERT_NE(ring, nullptr);
  auto* loading = ring->GetComponent<game::SelectItemLoading>();
  EXPECT_FLOAT_EQ(loading->progressImage->fillAmount(), 0.0f);
  loading->Enter(0.25f);
  EXPECT_FLOAT_EQ(loading->progressImage->fillAmount(), 0.25f);
}

}  // namespace
