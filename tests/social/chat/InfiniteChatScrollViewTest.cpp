// The pooled chat list with rows whose heights the test chooses.
#include "social/chat/InfiniteChatScrollView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/objects/Prefabs.h"
#include "engine/ui/ScrollRect.h"
#include "platform/engine/UiTestScene.h"
#include "social/chat/ChatMessageItem.h"
#include "social/chat/ChatMsgData.h"
#include "social/chat/IChatDataProvider.h"

namespace game {
namespace {

// Heights by message text; a row of unknown text is gDefaultHeight high.
std::map<std::string, float> gHeights;
// Rows without an entry in gHeights take this height, and so does a row filled with null data.
// Both globals outlive a single test, so the fixture's constructor puts them back before each one.
float gDefaultHeight = 60.0f;

class SizedRow : public ChatMessageItem {
 public:
  // Counts calls to SetMessageData and is never reset here, so a pooled row used for a second
  // message would show 2. A value of 1 therefore means that the row was filled once and then left
  // alone.
  int fills = 0;
  void SetMessageData(const IChatMessageData* data, int /*index*/) override {
    ++fills;
    auto it = data != nullptr ? gHeights.find(data->Text()) : gHeights.end();
    rectTransform()->SetSizeWithCurrentAnchors(engine::Axis::Vertical, it != gHeights.end() ? it->second : gDefaultHeight);
  }
  // The new size is set before the notification goes out, so whoever hears it can already read the
  // final height from the transform.
  void Resize(float height) {
    rectTransform()->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
    NotifyHeightChanged();
  }
};

// Adding to this provider tells the list nothing. A test has to call SetDataProvider,
// AppendMessage or AppendMessages afterwards before the list takes the new messages into account.
class Messages : public IChatDataProvider {
 public:
  std::vector<ChatMsgData> list;
  int GetMessageCount() const override { return static_cast<int>(list.size()); }
  const IChatMessageData* GetMessage(int index) const override { return ChatMsgData::At(list, index); }
  bool IsMessageFromSelf(int index) const override { return ChatMsgData::IsFromSelf(list, index, "me"); }
  void Add(const std::string& text, bool own = false) {
    // The sender "me" must stay the same word that IsMessageFromSelf compares with, or own
    // messages would no longer count as own.
    list.emplace_back(own ? "me" : "other", "", "", "n", text, own, std::nullopt);
  }
};

class InfiniteChatScrollViewTest : public engine_test::UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::Image& view = MakeImage("Scroll View", canvas.transform(), {0, 0}, {400, 600});
  engine::ScrollRect& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  engine::RectTransform& content = MakeRect("Content", view.transform(), {0, 0}, {0, 0});
  InfiniteChatScrollView* list = nullptr;
  Messages messages;

  InfiniteChatScrollViewTest() {
    gHeights.clear();
    gDefaultHeight = 60.0f;
    for (const char* path : {"Test/SelfRow", "Test/OtherRow"}) {
      engine::Prefabs::Register(path, [path](engine::Transform& parent) -> engine::GameObject& {
        auto& go = engine::GameObject::Create<engine::RectTransform>(path, &parent);
        go.AddComponent<SizedRow>();
        return go;
      });
    }
    // Anchored and pivoted at its top edge, the content starts at y 0 and moves up as y grows. Its
    // anchored y is thus the scroll offset, and the rows inside lie at negative y.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    // Unrestricted movement keeps the scroll rect from pulling the content back into bounds, which
    // the test with an offset past the end depends on. Without inertia an offset stays where a
    // test puts it across Step calls.
    scroll.SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    scroll.SetInertia(false);
    list = &view.gameObject().AddComponent<InfiniteChatScrollView>();
    list->Initialize("Test/SelfRow", "Test/OtherRow");
  }

  // Searches only the rows now in use, so the result is null for a message outside the band. The
  // cast holds because both registered templates carry a SizedRow.
  SizedRow* RowOf(int index) const {
    for (ChatMessageItem* item : list->activeItems()) {
      if (item->CurrentIndex == index) return static_cast<SizedRow*>(item);
    }
    return nullptr;
  }
};

TEST_F(InfiniteChatScrollViewTest, EmptyProviderShowsNoRowsAndOnlyThePadding) {
  list->SetDataProvider(&messages);
  Step();
  EXPECT_TRUE(list->activeItems().empty());
  // With no rows only the padding is left, 10 above and 10 below.
  EXPECT_FLOAT_EQ(content.rect().height, 20.0f);
}

TEST_F(InfiniteChatScrollViewTest, RowsAreMeasuredAfterFillingAndPlacedDownTheContent) {
  gHeights = {{"a", 80}, {"b", 120}, {"c", 75}};
  messages.Add("a");
  messages.Add("b", true);
  messages.Add("c");
  list->SetDataProvider(&messages);
  // 10 + 80 + 10 + 120 + 10 + 75 + 10 = 315: the padding at both ends, the three measured heights
  // and a gap of 10 between neighbours.
  EXPECT_FLOAT_EQ(content.rect().height, 315.0f);
  ASSERT_EQ(list->activeItems().size(), 3u);
  // Each top is the previous top plus that row's height plus the gap: 10, then 10 + 80 + 10 = 100,
  // then 100 + 120 + 10 = 230.
  EXPECT_FLOAT_EQ(RowOf(0)->rectTransform()->anchoredPosition().y, -10.0f);
  EXPECT_FLOAT_EQ(RowOf(1)->rectTransform()->anchoredPosition().y, -100.0f);
  EXPECT_FLOAT_EQ(RowOf(2)->rectTransform()->anchoredPosition().y, -230.0f);
  EXPECT_NE(RowOf(1)->gameObject().name().find("Self"), std::string::npos);
  EXPECT_EQ(RowOf(0)->gameObject().name(), "OtherMessage (Pooled)");
}

TEST_F(InfiniteChatScrollViewTest, OnlyTheBandAroundTheViewportHasRows) {
  // Rows as high as the estimate, 10 between: row i's top lies at 10 + 110 i.
  gDefaultHeight = 100.0f;
  for (int i = 0; i < 40; ++i) messages.Add("m" + std::to_string(i));
  list->SetDataProvider(&messages);
  // The viewport (600) and 200 below it reach index 7.
  EXPECT_EQ(list->firstVisibleIndex(), 0);
  // The band ends at 600 + 200 = 800. Row 7 starts at 10 + 770 = 780 and is in, while row 8 starts
  // at 890 and is out.
  EXPECT_EQ(list->lastVisibleIndex(), 7);
  content.SetAnchoredPosition({0, 1400});
  Step();
  // From 1200 to 2200.
  EXPECT_EQ(list->firstVisibleIndex(), 10);
  // Row 9 ends at 1100, before the band, and row 10 ends at 1210, just inside it. Row 19 starts at
  // 2100 and row 20 at 2210, past the end, so ten rows stay.
  EXPECT_EQ(list->lastVisibleIndex(), 19);
  EXPECT_EQ(RowOf(5), nullptr);
  EXPECT_NE(RowOf(19), nullptr);
  EXPECT_EQ(list->activeItems().size(), 10u);
}

TEST_F(InfiniteChatScrollViewTest, RowsAreMeasuredOnceShownAndTheRestKeepTheEstimate) {
  for (int i = 0; i < 40; ++i) messages.Add("m" + std::to_string(i));
  list->SetDataProvider(&messages);
  // The band was chosen with the estimate of 100, before the rows were measured at 60. With the
  // measured heights row 8 would start at 570, well inside the band.
  ASSERT_EQ(list->lastVisibleIndex(), 7);
  EXPECT_FLOAT_EQ(list->messageHeights()[7], 60.0f);
  EXPECT_FLOAT_EQ(list->messageHeights()[8], 100.0f);
  EXPECT_FLOAT_EQ(list->ContentHeight(), 20 + 8 * 60 + 32 * 100 + 39 * 10);
  EXPECT_EQ(static_cast<SizedRow*>(RowOf(3))->fills, 1) << "a row stays filled while it stays in the band";
  list->UpdateVisibleItems();
  EXPECT_EQ(static_cast<SizedRow*>(RowOf(3))->fills, 1);
}

TEST_F(InfiniteChatScrollViewTest, AnOffsetFarPastTheEndLeavesTheLastMessageAlone) {
  for (int i = 0; i < 5; ++i) messages.Add("m" + std::to_string(i));
  list->SetDataProvider(&messages);
  // Five rows of 60 make 20 + 300 + 40 = 360, so the offset is 561 and the band, reaching 200
  // above the view, starts at 361. No row touches it, and the last index is kept instead of an
  // empty range.
  content.SetAnchoredPosition({0, list->ContentHeight() + 201});
  Step();
  EXPECT_EQ(list->firstVisibleIndex(), 4);
  EXPECT_EQ(list->lastVisibleIndex(), 4);
  ASSERT_EQ(list->activeItems().size(), 1u);
  EXPECT_EQ(list->activeItems()[0]->CurrentIndex, 4);
}

TEST_F(InfiniteChatScrollViewTest, SmallHeightChangesAreIgnoredAndLargerOnesKeepTheViewAwayFromTheBottom) {
  for (int i = 0; i < 30; ++i) messages.Add("m" + std::to_string(i));
  list->SetDataProvider(&messages);
  content.SetAnchoredPosition({0, 100});
  Step();
  ASSERT_GT(scroll.verticalNormalizedPosition(), 0.01f);
  SizedRow* row = RowOf(3);
  ASSERT_NE(row, nullptr);
  // Read after the step, because rows that enter the band during it swap their estimate for a
  // measured height and change the total.
  const float height0 = list->ContentHeight();

  row->Resize(60.4f);
  EXPECT_FLOAT_EQ(list->messageHeights()[3], 60.0f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 100.0f);

  // The change counts from the stored 60, which makes it 0.6. Counted from the ignored 60.4 it
  // would be 0.2 and would be dropped as well, so many tiny changes can still add up to one that
  // is taken.
  row->Resize(60.6f);
  EXPECT_FLOAT_EQ(list->messageHeights()[3], 60.6f);
  EXPECT_NEAR(list->ContentHeight() - height0, 0.6f, 1e-3f);
  // The offset grows by the same 0.6 although row 3 starts at 220, below the view's top edge at
  // 100. Away from the bottom the correction does not depend on the row lying above the view.
  EXPECT_NEAR(content.anchoredPosition().y, 100.6f, 1e-3f);
  EXPECT_NEAR(RowOf(4)->rectTransform()->anchoredPosition().y, -(10 + 4 * 70 + 0.6f), 1e-3f);
}

TEST_F(InfiniteChatScrollViewTest, AHeightChangeAtTheBottomLeavesTheOffset) {
  for (int i = 0; i < 30; ++i) messages.Add("m" + std::to_string(i));
  list->SetDataProvider(&messages);
  list->ScrollToBottom(true);
  Step();
  // Taken after the step, once the rows near the end have been shown and measured, so that the
  // later comparison sees only the effect of Resize.
  const float bottom = content.anchoredPosition().y;
  SizedRow* row = RowOf(29);
  ASSERT_NE(row, nullptr);
  row->Resize(90.0f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, bottom);
  EXPECT_FLOAT_EQ(list->messageHeights()[29], 90.0f);
}

TEST_F(InfiniteChatScrollViewTest, MoreThanTwentyOwnRowsOnScreenGrowTheOwnPoolByTen) {
  // Tall enough for 21 estimated rows.
  static_cast<engine::RectTransform&>(view.transform()).SetSizeDelta({400, 3000});
  for (int i = 0; i < 21; ++i) messages.Add("mine", true);
  EXPECT_EQ(list->selfPoolSize(), 20u);
  list->SetDataProvider(&messages);
  EXPECT_EQ(list->activeItems().size(), 21u);
  // The twenty pooled rows run out at the 21st message, ten more are made, and 20 + 10 - 21 = 9
  // are left. The other pool is untouched.
  EXPECT_EQ(list->selfPoolSize(), 9u);
  EXPECT_EQ(list->otherPoolSize(), 20u);
}

TEST_F(InfiniteChatScrollViewTest, ARecycledRowGoesToThePoolItsNameNames) {
  messages.Add("mine", true);
  list->SetDataProvider(&messages);
  ASSERT_EQ(list->activeItems().size(), 1u);
  // Without "Self" in its name the own row is returned to the other pool, so the own pool stays at
  // 20 - 1 = 19 and the other grows to 21. Renaming a pooled row changes where it ends up.
  list->activeItems()[0]->gameObject().SetName("Renamed row");
  list->Clear();
  EXPECT_EQ(list->selfPoolSize(), 19u);
  EXPECT_EQ(list->otherPoolSize(), 21u);
}

TEST_F(InfiniteChatScrollViewTest, AppendScrollsOnlyWithAutoScrollButABatchAlwaysDoes) {
  for (int i = 0; i < 30; ++i) messages.Add("m" + std::to_string(i));
  list->SetDataProvider(&messages);
  list->autoScrollOnNewMessage = false;
  messages.Add("new", true);
  list->AppendMessage(true);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f);
  EXPECT_EQ(list->messageHeights().size(), 31u);
  list->AppendMessage(true);
  EXPECT_EQ(list->messageHeights().size(), 31u) << "no message without one in the provider";

  messages.Add("x");
  messages.Add("y");
  // autoScrollOnNewMessage is still false here, yet the batch moves the view to the end, where the
  // normalized position is 0.
  list->AppendMessages(2, true);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-4f);
  EXPECT_GT(content.anchoredPosition().y, 0.0f);
  Step();
  EXPECT_NE(RowOf(32), nullptr);
}

TEST_F(InfiniteChatScrollViewTest, MissingTemplatesLeaveTheListWithoutPools) {
  auto& other = MakeRect("Other", canvas.transform(), {0, 0}, {100, 100});
  auto& bare = other.gameObject().AddComponent<InfiniteChatScrollView>();
  bare.Initialize("", "Test/OtherRow");
  EXPECT_FALSE(bare.isInitialized());
  EXPECT_TRUE(log.Contains("[InfiniteChatScrollView] Message prefabs are required!"));

  engine::Prefabs::Register("Test/Plain", [](engine::Transform& parent) -> engine::GameObject& {
    return engine::GameObject::Create<engine::RectTransform>("Plain", &parent);
  });
  auto& third = MakeRect("Third", canvas.transform(), {0, 0}, {100, 100});
  auto& plain = third.gameObject().AddComponent<InfiniteChatScrollView>();
  // One row for each pool is enough to reach the check for the component. The plain object fails
  // it and is not pooled, so the pool stays empty.
  plain.initialPoolSize = 1;
  plain.Initialize("Test/Plain", "Test/Plain");
  EXPECT_TRUE(log.Contains("[InfiniteChatScrollView] Prefab must have a ChatMessageItem component! Test/Plain"));
  EXPECT_EQ(plain.selfPoolSize(), 0u);
}

}  // namespace
}  // namespace game
