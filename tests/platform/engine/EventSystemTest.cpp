// Pointer events: hit order across canvases and siblings, what lets hits through, clicks,
// hovering, drags that cancel clicks, the engine's input, and pointer-over-interface tests.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/objects/SortingLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::Button;
using engine::EventSystem;
using engine::PointerEventData;
using engine::PointerPhase;
using engine::Vector2;

// Writes "<object>:<event>" for every pointer event it gets.
class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
 public:
  // Keeps a pointer to the caller's journal, so several recorders and the button listeners write
  // into one common sequence.
  explicit PointerRecorder(std::vector<std::string>& journal) : journal_(&journal) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }

 private:
  void Note(const char* what) { journal_->push_back(name() + ":" + what); }
  std::vector<std::string>* journal_;
};

class EventSystemTest : public UiTest {
 protected:
  EventSystem& events = MakeEventSystem();
  std::vector<std::string> journal;

  // Builds an image with a button on it whose click listener writes "<name>:clicked". That differs
  // from the recorder's "<name>:click", so a test can tell the button's own event from the raw
  // pointer event.
  Button& MakeButton(const std::string& name, engine::Transform& parent, Vector2 position,
                     Vector2 size = {100, 50}) {
    engine::Image& image = MakeImage(name, parent, position, size);
    auto& button = image.gameObject().AddComponent<Button>();
    // The name is captured by value because the listener runs long after the reference parameter
    // may have gone.
    button.onClick.AddListener([this, name] { journal.push_back(name + ":clicked"); });
    return button;
  }
  PointerRecorder& Record(engine::Component& c) {
    return c.gameObject().AddComponent<PointerRecorder>(journal);
  }
  // Names the topmost object hit at a point, which is the first entry of the raycast result, or
  // gives an empty string when nothing is hit.
  std::string TopName(Vector2 at) const {
    const auto hits = events.RaycastAll(at);
    return hits.empty() ? "" : hits.front().gameObject->name();
  }
};

// Both buttons lie at the same place, so only the sorting order decides: 10 beats 5 at first, then
// raising Low to 20 turns the result round.
TEST_F(EventSystemTest, ClickReachesTheButtonOfTheCanvasSortedHighest) {
  engine::Canvas& low = MakeCanvas("Low", 5);
  engine::Canvas& high = MakeCanvas("High", 10);
  Button& under = MakeButton("Under", low.transform(), {0, 0});
  MakeButton("Over", high.transform(), {0, 0});
  Click(events, Center(under));
  EXPECT_EQ(journal, std::vector<std::string>{"Over:clicked"});

  journal.clear();
  low.SetSortingOrder(20);
  Click(events, Center(under));
  EXPECT_EQ(journal, std::vector<std::string>{"Under:clicked"});
}

// The canvases disagree on purpose: First has order 100 and Second order 0. B wins while Second is
// on the later layer "UI", A wins once both are on "Default", and with both orders at 100 the
// canvas made last is on top.
TEST_F(EventSystemTest, SortingLayerComesBeforeOrderAndHierarchyBreaksTies) {
  engine::SortingLayer::SetLayers({"Default", "UI"});
  engine::Canvas& first = MakeCanvas("First", 100);
  engine::Canvas& second = MakeCanvas("Second", 0);
  MakeImage("A", first.transform(), {0, 0}, {100, 100});
  MakeImage("B", second.transform(), {0, 0}, {100, 100});
  second.SetSortingLayerName("UI");
  EXPECT_EQ(TopName({500, 400}), "B");
  second.SetSortingLayerName("Default");
  EXPECT_EQ(TopName({500, 400}), "A");
  second.SetSortingOrder(100);
  EXPECT_EQ(TopName({500, 400}), "B") << "equal sorting: the later canvas is on top";
  // The layer list is shared by the whole process, so it is put back before other tests run.
  engine::SortingLayer::Reset();
}

TEST_F(EventSystemTest, LaterSiblingsAndChildrenDrawOnTop) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& back = MakeImage("Back", canvas.transform(), {0, 0}, {300, 300});
  MakeImage("Front", canvas.transform(), {0, 0}, {100, 100});
  EXPECT_EQ(TopName({500, 400}), "Front");
  // Back is the larger image and was made first; moving it to the end of the sibling list is
  // enough to put it over Front.
  back.transform().SetAsLastSibling();
  EXPECT_EQ(TopName({500, 400}), "Back");
  MakeImage("Child", back.transform(), {0, 0}, {50, 50});
  EXPECT_EQ(TopName({500, 400}), "Child");
  // At 120 to the side the point is still inside Back, which reaches 150 from its centre, but
  // beyond Child, which reaches only 25, and Front, which reaches 50.
  EXPECT_EQ(TopName({500 + 120, 400}), "Back");
}

// A nested canvas with its own sorting is compared with its parent's order of 5. With order 1 it
// lies below everything the parent draws, and with 6 above it. Without the override its own order
// no longer counts, and Later wins as the later sibling.
TEST_F(EventSystemTest, OverridingCanvasSortsOnItsOwnWithinItsParent) {
  engine::Canvas& canvas = MakeCanvas("Canvas", 5);
  auto& popupRect = MakeRect("Popup", canvas.transform(), {0, 0}, {100, 100});
  auto& popup = popupRect.gameObject().AddComponent<engine::Canvas>();
  // The nested canvas gets its own raycaster, since hits on a canvas depend on one being there.
  popupRect.gameObject().AddComponent<engine::GraphicRaycaster>();
  popup.SetOverrideSorting(true);
  popup.SetSortingOrder(1);
  MakeImage("InPopup", popupRect, {0, 0}, {100, 100});
  MakeImage("Later", canvas.transform(), {0, 0}, {100, 100});
  EXPECT_EQ(TopName({500, 400}), "Later");
  popup.SetSortingOrder(6);
  EXPECT_EQ(TopName({500, 400}), "InPopup");
  popup.SetOverrideSorting(false);
  EXPECT_EQ(TopName({500, 400}), "Later") << "drawn as part of its parent, in sibling order";
}

// Cover is the later sibling and hides the button from the pointer. The test opens a way through
// it twice, first by the image's own target flag and then by a canvas group.
TEST_F(EventSystemTest, HitsPassThroughNonTargetsAndGroupsThatDoNotBlock) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton("Button", canvas.transform(), {0, 0});
  engine::Image& cover = MakeImage("Cover", canvas.transform(), {0, 0}, {300, 300});
  EXPECT_EQ(TopName(Center(button)), "Cover");
  cover.SetRaycastTarget(false);
  EXPECT_EQ(TopName(Center(button)), "Button");
  // The image is made a target again so that the group alone explains why the next click gets
  // through.
  cover.SetRaycastTarget(true);
  auto& group = cover.gameObject().AddComponent<engine::CanvasGroup>();
  group.SetBlocksRaycasts(false);
  Click(events, Center(button));
  EXPECT_EQ(journal, std::vector<std::string>{"Button:clicked"});
}

TEST_F(EventSystemTest, NonInteractableGroupStopsClicksButStillCatchesTheTouch) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  auto& panel = MakeRect("Panel", canvas.transform(), {0, 0}, {400, 400});
  Button& button = MakeButton("Button", panel, {0, 0});
  // The group sits on the panel, not on the button, so the button takes the setting from its
  // ancestor.
  panel.gameObject().AddComponent<engine::CanvasGroup>().SetInteractable(false);
  Click(events, Center(button));
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(button.IsInteractable());
  // The disabled button is still the top hit, so the press is absorbed here and does not fall
  // through to whatever lies behind.
  EXPECT_EQ(TopName(Center(button)), "Button");
}

// Two canvases that must give no hits: one has no raycaster component, the other is rendered in
// world space. The world picture is 2000 by 2000, so a miss cannot be put down to its size.
TEST_F(EventSystemTest, CanvasWithoutRaycasterAndWorldCanvasesAreNotHit) {
  auto& go = engine::GameObject::Create<engine::RectTransform>("Bare");
  go.AddComponent<engine::Canvas>();
  MakeImage("Picture", go.transform(), {0, 0}, {100, 100});
  EXPECT_TRUE(events.RaycastAll({500, 400}).empty());
  engine::Canvas& world = MakeCanvas("World");
  world.SetRenderMode(engine::RenderMode::WorldSpace);
  MakeImage("InWorld", world.transform(), {0, 0}, {2000, 2000});
  EXPECT_TRUE(events.RaycastAll({500, 400}).empty());
}

// The pointer goes down on Left, moves to Right and is released there. Hover follows the pointer,
// so Left is exited before Right is entered, but the release goes to Left, the object that took
// the press. A click needs both on the same object, so neither gets one.
TEST_F(EventSystemTest, PressAndReleaseOnDifferentObjectsClickNeither) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  Button& left = MakeButton("Left", canvas.transform(), {-200, 0});
  Button& right = MakeButton("Right", canvas.transform(), {200, 0});
  Record(left);
  Record(right);
  events.ProcessPointer(Center(left), PointerPhase::Down);
  events.ProcessPointer(Center(right), PointerPhase::Move);
  events.ProcessPointer(Center(right), PointerPhase::Up);
  EXPECT_EQ(journal, (std::vector<std::string>{"Left:enter", "Left:down", "Left:exit",
                                               "Right:enter", "Left:up"}));
}

// Entering runs from the inner object outwards, so A comes before Panel. Going from A to B leaves
// Panel alone because it is a parent of both; it is exited only when the pointer reaches (10, 10),
// outside all three, and again after its child.
TEST_F(EventSystemTest, HoverEntersAndLeavesParentsOnlyWhenTheyAreLeft) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& panel = MakeImage("Panel", canvas.transform(), {0, 0}, {400, 200});
  engine::Image& a = MakeImage("A", panel.transform(), {-100, 0}, {50, 50});
  engine::Image& b = MakeImage("B", panel.transform(), {100, 0}, {50, 50});
  Record(panel);
  Record(a);
  Record(b);
  events.ProcessPointer(Center(a), PointerPhase::Move);
  events.ProcessPointer(Center(b), PointerPhase::Move);
  events.ProcessPointer({10, 10}, PointerPhase::Move);
  EXPECT_EQ(journal, (std::vector<std::string>{"A:enter", "Panel:enter", "A:exit", "B:enter",
                                               "B:exit", "Panel:exit"}));
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheClickOfTheButtonUnderThePointer) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& view = MakeImage("View", canvas.transform(), {0, 0}, {300, 300});
  auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  auto& content = MakeRect("Content", view.transform(), {0, 0}, {300, 900});
  scroll.SetContent(&content);
  // Unrestricted movement keeps the view from holding or pulling back the content, so the final
  // offset can be compared exactly.
  scroll.SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
  Button& row = MakeButton("Row", content, {0, 0});
  const Vector2 start = Center(row);
  events.ProcessPointer(start, PointerPhase::Down);
  // A move of 5 stays a possible click; the move to 20 below passes the threshold and turns the
  // press into a drag.
  events.ProcessPointer(start + Vector2{0, 5}, PointerPhase::Move);
  EXPECT_FALSE(scroll.dragging()) << "within the drag threshold";
  events.ProcessPointer(start + Vector2{0, 20}, PointerPhase::Move);
  EXPECT_TRUE(scroll.dragging());
  // The drag moves the content from where it began, past the threshold.
  events.ProcessPointer(start + Vector2{0, 60}, PointerPhase::Move);
  events.ProcessPointer(start + Vector2{0, 60}, PointerPhase::Up);
  EXPECT_TRUE(journal.empty());
  // The pointer travelled 60 in all, but the drag is measured from the point where it began, at
  // 20, so the content moves 60 - 20 = 40.
  EXPECT_EQ(content.anchoredPosition(), Vector2(0, 40));
  EXPECT_FALSE(scroll.dragging());
}

// Here the pointer is not fed to the event system by hand: input is injected into the engine and
// the frame step delivers it. The mouse part spreads press and release over two frames, while the
// touch begins and ends before a frame has run.
TEST_F(EventSystemTest, EngineInputDrivesClicksFromTheMouseAndFromTouches) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton("Button", canvas.transform(), {0, 0});
  engine::Input::InjectPointer(Center(button), engine::PointerState::Down);
  Step();
  // The press alone must not click; the journal stays empty until the release has been handled.
  EXPECT_TRUE(journal.empty());
  engine::Input::InjectPointer(Center(button), engine::PointerState::Up);
  Step();
  EXPECT_EQ(journal, std::vector<std::string>{"Button:clicked"});

  Record(button);
  journal.clear();
  // Finger 3 must still produce the full sequence from enter to exit, although both of its phases
  // are injected at once.
  engine::Input::InjectTouch(3, Center(button), engine::TouchPhase::Began);
  engine::Input::InjectTouch(3, Center(button), engine::TouchPhase::Ended);
  Step(2);
  // The button (added first) hears the click before the recorder.
  EXPECT_EQ(journal, (std::vector<std::string>{"Button:enter", "Button:down", "Button:up",
                                               "Button:clicked", "Button:click", "Button:exit"}));
  EXPECT_TRUE(events.IsPointerOverGameObject(3))
      << "the lifted finger's last point is still over it";
}

// The answer is worked out from the pointer's last position at the time of asking. Hiding the
// image therefore changes it from true to false without another move, and a pointer that has not
// been seen counts as over nothing.
TEST_F(EventSystemTest, PointerOverInterfaceFollowsThePointersLastPosition) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& image = MakeImage("Image", canvas.transform(), {0, 0}, {100, 100});
  EXPECT_FALSE(events.IsPointerOverGameObject()) << "a pointer never seen";
  events.ProcessPointer(Center(image), PointerPhase::Move);
  EXPECT_TRUE(events.IsPointerOverGameObject());
  image.gameObject().SetActive(false);
  EXPECT_FALSE(events.IsPointerOverGameObject());
  EXPECT_EQ(EventSystem::current(), &events);
}

TEST_F(EventSystemTest, FailingListenerIsLoggedAndTheOthersStillRun) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton("Button", canvas.transform(), {0, 0});
  // The throwing listener stands between the one added by MakeButton and the one that writes
  // "after", so the journal shows that listeners on both sides of it ran.
  button.onClick.AddListener([] { throw std::runtime_error("listener broke"); });
  button.onClick.AddListener([this] { journal.push_back("after"); });
  Click(events, Center(button));
  EXPECT_EQ(journal, (std::vector<std::string>{"Button:clicked", "after"}));
  EXPECT_TRUE(log.Contains("listener broke"));
}

TEST_F(EventSystemTest, ButtonDestroyedByItsOwnClickIsSafe) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton("Button", canvas.transform(), {0, 0});
  // The position is taken beforehand because the button no longer exists when the second click is
  // made.
  const Vector2 at = Center(button);
  // MakeButton's listener was added earlier and has already written its entry when this one
  // destroys the button. The second click finds nothing there, so the journal keeps one entry.
  button.onClick.AddListener([&button] { engine::Object::DestroyImmediate(&button.gameObject()); });
  Click(events, at);
  Click(events, at);
  EXPECT_EQ(journal, std::vector<std::string>{"Button:clicked"});
}

TEST_F(EventSystemTest, EventSystemDestroyedByAClickIsSafe) {
  engine::Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton("Button", canvas.transform(), {0, 0});
  Record(button);
  // The event system is destroyed while it is still handing out the click. The recorder, which
  // comes after the button on the same object, must get its click all the same.
  button.onClick.AddListener([this] { engine::Object::DestroyImmediate(&events.gameObject()); });
  Click(events, Center(button));
  // From here on the fixture's events reference points to a destroyed object, so only the static
  // accessor is used.
  EXPECT_EQ(EventSystem::current(), nullptr);
  EXPECT_EQ(journal.back(), "Button:click") << "the press ends for the handlers still there";
}

}  // namespace
}  // namespace engine_test
