// The option menu: rows from a list, placing next to its source, the pop and shrink, and the
// manager's back screen and row wrappers.
#include "dialogs/OverlayOption.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/TextLabel.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "social/chat/ChatMsgData.h"
#include "social/chat/GlobalChatMessageView.h"
#include "support/DialogScene.h"
#include "support/UiClicks.h"

namespace {

using game::OverlayOption;

// Every test opens the menu through the manager or through the manager's own menu object, so
// panel, rows and back screen are the instances the game itself would show.
class OverlayOptionTest : public testing_support::DialogScene {
 protected:
  OverlayOption& menu() const { return *manager()._options; }
  engine::RectTransform& panel() const { return *menu()._rectTransform; }
  engine::GameObject& backScreen() const { return manager()._optionBackScreenButton->gameObject(); }

  // Skips empty and inactive entries, so the result is what a player sees and not what the menu
  // still holds in its list. That lets a test check the titles straight after a reopen or a close.
  std::vector<std::string> RowTitles() const {
    std::vector<std::string> titles;
    for (const auto& row : menu()._spawnedItems) {
      if (row && row->activeSelf()) titles.push_back(row->GetComponentInChildren<game::TextLabel>()->rawText());
    }
    return titles;
  }
  // The index is a position in the menu's own list, hidden entries included, unlike in RowTitles.
  // at() throws for a row that was not made, which fails the test instead of reading past the end.
  engine::Button& Row(int index) const { return *menu()._spawnedItems.at(index)->GetComponent<engine::Button>(); }
  // Opening lasts animationDuration, closing half of it; a few frames more for the last step.
  static void SettleMenu() { Step(20); }

  // A rectangle at a screen point (the manager's canvas is the screen at 1080 x 1920).
  engine::RectTransform& SourceAt(engine::Vector2 screenPoint) const {
    auto& go = engine::GameObject::Create<engine::RectTransform>("Source", &manager().transform());
    auto& rect = static_cast<engine::RectTransform&>(go.transform());
    rect.SetSizeDelta({80, 80});
    // Both anchors sit in the parent's lower left corner, so the anchored position counts from
    // there and equals the screen point. With centred anchors, {300, 1500} would land far outside
    // the screen.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetAnchoredPosition(screenPoint);
    return rect;
  }
};

TEST_F(OverlayOptionTest, OpeningMakesOneRowPerItemAndPopsThePanelIn) {
  manager().OpenOptions(nullptr, {{"گزارش", nullptr}, {"پاسخ", nullptr}});
  EXPECT_TRUE(backScreen().activeSelf());
  EXPECT_TRUE(panel().gameObject().activeSelf());
  EXPECT_EQ(RowTitles(), (std::vector<std::string>{"گزارش", "پاسخ"}));
  // No frame has run since the open, so this catches the pop at its starting size. The panel is
  // already active at scale 0.
  EXPECT_FLOAT_EQ(panel().localScale().x, 0.0f);
  SettleMenu();
  EXPECT_FLOAT_EQ(panel().localScale().x, 1.0f);
  EXPECT_TRUE(log.Contains("OverlayOption: sourceRect is null, falling back to center position"));
  EXPECT_EQ(panel().anchoredPosition(), (engine::Vector2{0, 0}));
}

// Two separate guards are checked. The manager must not raise its back screen for an empty list,
// as there would be no menu to close it with; the second call goes past the manager to reach the
// menu's own check and its log line.
TEST_F(OverlayOptionTest, AnEmptyListLeavesTheMenuAsItWas) {
  manager().OpenOptions(nullptr, {});
  EXPECT_FALSE(backScreen().activeSelf()) << "the manager opens nothing";
  menu().OpenAt(engine::Vector2{0, 0}, std::vector<OverlayOption::OptionItem>{});
  EXPECT_FALSE(panel().gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("OverlayOption: No option items provided"));
}

// The action has run by the time the click returns, while the shrink still needs frames. The back
// screen has to stay up in between and goes away with the panel.
TEST_F(OverlayOptionTest, ChoosingARowRunsItsActionThenClosesTheMenu) {
  std::vector<std::string> ran;
  manager().OpenOptions(nullptr, {{"one", [&] { ran.push_back("one"); }}, {"two", nullptr}});
  SettleMenu();
  ASSERT_TRUE(testing_support::Click(Row(0)));
  EXPECT_EQ(ran, std::vector<std::string>{"one"});
  EXPECT_TRUE(backScreen().activeSelf()) << "hidden only once the menu has shrunk away";
  SettleMenu();
  EXPECT_FALSE(panel().gameObject().activeSelf());
  EXPECT_FALSE(backScreen().activeSelf());
  EXPECT_TRUE(RowTitles().empty());
}

// A null action is a valid row: choosing it must skip the call and still take the normal closing
// path. This also covers the manager's one-row form, OpenOption.
TEST_F(OverlayOptionTest, ARowWithoutAnActionStillClosesTheMenu) {
  manager().OpenOption(nullptr, "only", nullptr);
  SettleMenu();
  ASSERT_TRUE(testing_support::Click(Row(0)));
  SettleMenu();
  EXPECT_FALSE(panel().gameObject().activeSelf());
  EXPECT_FALSE(backScreen().activeSelf());
}

// The click is given as a screen point, not as a button, so it passes only if something under that
// corner takes it. The flag shows that closing this way does not count as choosing the row.
TEST_F(OverlayOptionTest, TappingTheBackScreenClosesTheMenu) {
  bool ran = false;
  manager().OpenOption(engine::Vector2{0, 300}, "x", [&] { ran = true; });
  SettleMenu();
  // A corner of the screen, away from the menu.
  ASSERT_TRUE(testing_support::ClickAt({20, 20}));
  SettleMenu();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(panel().gameObject().activeSelf());
  EXPECT_FALSE(backScreen().activeSelf());
}

// The second open comes with no frame in between, while the first pop is still at its start. The
// old rows must be out of sight at once; the length of the list is checked only after one more
// frame.
TEST_F(OverlayOptionTest, OpeningAgainLeavesOnlyTheNewRows) {
  manager().OpenOptions(nullptr, {{"a", nullptr}, {"b", nullptr}});
  manager().OpenOptions(nullptr, {{"c", nullptr}});
  EXPECT_EQ(RowTitles(), std::vector<std::string>{"c"});
  Step();
  EXPECT_EQ(menu()._spawnedItems.size(), 1u);
}

// With a duration of 0.4 s the close takes 0.2 s, which is 12 frames of 1/60 s. Nine frames fall
// short of that and the five that follow pass it, so a close that used the full 0.4 s would fail
// the second half.
TEST_F(OverlayOptionTest, TheCloseFinishesAfterHalfTheOpeningTime) {
  bool done = false;
  menu().animationDuration = 0.4f;
  menu().OpenAt(engine::Vector2{0, 0}, "x", nullptr);
  SettleMenu();
  menu().Close([&] { done = true; });
  Step(9);  // 0.15 s of the 0.2 s
  EXPECT_FALSE(done);
  EXPECT_TRUE(panel().gameObject().activeSelf());
  Step(5);
  EXPECT_TRUE(done);
  EXPECT_FALSE(panel().gameObject().activeSelf());
}

// The close is two frames old when the menu opens again. If it kept running, its last step would
// hide the new panel, so opening has to drop it together with its callback, which then never runs.
TEST_F(OverlayOptionTest, OpeningDuringTheCloseKeepsTheNewMenu) {
  menu().OpenAt(engine::Vector2{0, 0}, "old", nullptr);
  SettleMenu();
  bool oldCloseDone = false;
  menu().Close([&] { oldCloseDone = true; });
  Step(2);
  menu().OpenAt(engine::Vector2{0, 0}, "new", nullptr);
  SettleMenu();
  EXPECT_FALSE(oldCloseDone);
  EXPECT_TRUE(panel().gameObject().activeSelf());
  EXPECT_EQ(RowTitles(), std::vector<std::string>{"new"});
  EXPECT_FLOAT_EQ(panel().localScale().x, 1.0f);
}

// The source's point, counted from the corner, becomes an offset from the centre: 300 - 540 = -240
// and 1500 - 960 = 540. The panel is read without another frame, so placing it must be part of the
// open itself.
TEST_F(OverlayOptionTest, TheMenuOpensAtItsSource) {
  engine::RectTransform& source = SourceAt({300, 1500});
  Step();
  menu().OpenAt(&source, "x", nullptr);
  // The manager's canvas fills the 1080 x 1920 screen around its centre.
  const engine::Vector2 at = panel().anchoredPosition();
  EXPECT_NEAR(at.x, 300 - 540, 0.5f);
  EXPECT_NEAR(at.y, 1500 - 960, 0.5f);
}

// Without a template no row can be made, but the open goes on: the error is logged and the panel
// still comes up, with an empty list.
TEST_F(OverlayOptionTest, AMissingTemplateOpensAnEmptyPanel) {
  menu()._itemTemplate.clear();
  menu().OpenAt(engine::Vector2{0, 0}, "x", nullptr);
  EXPECT_TRUE(log.Contains("OverlayOption: _itemTemplate is not assigned"));
  EXPECT_TRUE(panel().gameObject().activeSelf());
  EXPECT_TRUE(menu()._spawnedItems.empty());
}

TEST_F(OverlayOptionTest, AChatMessageOpensItsRowsNextToItsMoreButton) {
  engine::RectTransform& more = SourceAt({900, 400});
  auto& view = more.gameObject().AddComponent<game::GlobalChatMessageView>();
  view._optionTargetPointRect = &more;
  game::ChatMsgData message("someone", "0", "0", "Sara", "hello", false, std::nullopt);
  view.SetData(&message, 0);
  std::string befriended;
  // The hook is static and this lambda holds a local string by reference. It is cleared further
  // down, since a later call would write to a string that no longer exists.
  game::GlobalChatMessageView::startAddFriendFlow = [&](engine::Component&, const std::string& id) { befriended = id; };
  Step();
  view.OnMoreOptionClicked();
  SettleMenu();
  EXPECT_TRUE(backScreen().activeSelf());
  EXPECT_NEAR(panel().anchoredPosition().x, 900 - 540, 0.5f);
  ASSERT_TRUE(testing_support::Click(Row(0)));
  game::GlobalChatMessageView::startAddFriendFlow = nullptr;
  EXPECT_EQ(befriended, "someone");
}

}  // namespace
