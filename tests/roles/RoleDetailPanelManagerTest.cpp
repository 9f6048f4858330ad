// A character's card: picture, name, three tags and the description fitted in height; arrows
// active only towards an unlocked neighbour; a slide of 800 over 0.3 s that ends with the old
// card gone and the arrows set for the new one.
#include <gtest/gtest.h>

#include "RolePanelScene.h"
#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

using testing_support::RolePanelScene;

class RoleCard : public RolePanelScene {
 protected:
  // The page has to be started and opened before a card can be shown. Unlocks are put in the
  // record before this call, because the arrows are set when the card appears.
  void Open(int32_t id) {
    StartRoles();
    OpenRoles();
    dlg().ShowRoleDetail(id);
  }
  // The cast is not checked, so it may only be given parts that are laid out by a rect transform.
  static float Height(const engine::Component& part) {
    return static_cast<const engine::RectTransform&>(part.transform()).sizeDelta().y;
  }
  // Active arrow, greyed arrow, per side.
  static std::pair<bool, bool> Left() {
    return {detail().leftArrow->activeSelf(), detail().leftDisableArrow->activeSelf()};
  }
  static std::pair<bool, bool> Right() {
    return {detail().rightArrow->activeSelf(), detail().rightDisableArrow->activeSelf()};
  }
};

// The two forms of an arrow exclude each other at rest. Comparing the pair also catches both being
// shown or both hidden.
constexpr std::pair<bool, bool> kActive{true, false};
constexpr std::pair<bool, bool> kGreyed{false, true};

struct ArrowCase {
  const char* name;
  // Lists ids, which are not in the order of the rows; neighbours have to be worked out from the
  // row order.
  std::vector<int32_t> unlocked;
  int32_t shown;
  std::pair<bool, bool> left;
  std::pair<bool, bool> right;
};

class RoleCardArrows : public RoleCard, public testing::WithParamInterface<ArrowCase> {};

// Rows in table order: 1, 3, 4, 2, 5; the player is in stage 3 with no task finished.
TEST_P(RoleCardArrows, EachArrowIsActiveOnlyTowardsAnUnlockedNeighbour) {
  const ArrowCase& c = GetParam();
  record().UnlockRoleIDList = c.unlocked;
  Open(c.shown);
  EXPECT_EQ(Left(), c.left);
  EXPECT_EQ(Right(), c.right);
}

// Card 4 stands between 3 and 2. With 1, 3 and 4 unlocked its left arrow is therefore active and
// its right one greyed, though 5 follows 4 by number. The last case shows that the card's own lock
// plays no part: 3 is locked, yet its left arrow leads to 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, RoleCardArrows,
    testing::Values(ArrowCase{"FirstRowNeverLeft", {1, 2, 3, 4, 5}, 1, kGreyed, kActive},
                    ArrowCase{"LastRowNeverRight", {1, 2, 3, 4, 5}, 5, kActive, kGreyed},
                    ArrowCase{"MiddleRowBothWays", {1, 2, 3, 4, 5}, 4, kActive, kActive},
                    ArrowCase{"LockedNeighboursGreyed", {4}, 4, kGreyed, kGreyed},
                    ArrowCase{"OnlyTheLockedSideGreyed", {1, 3, 4}, 4, kActive, kGreyed},
                    ArrowCase{"LockedCardUnlockedNeighbour", {1}, 3, kActive, kGreyed}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(RoleCard, ALockedRowsCardShowsItsUnlockedPictureNameTagsAndDescription) {
  record().UnlockRoleIDList = {1};
  // Row 2 is not among the unlocked ones, and still nothing on its card is hidden.
  Open(2);
  EXPECT_EQ(Picture(*card().roleImage), "Arthur.png");
  EXPECT_EQ(Shown(card().roleNameText), "Sir Arthur");
  EXPECT_EQ(Shown(card().tagText1), Text("RoleTag_Arthur_1"));
  EXPECT_EQ(Shown(card().tagText2), Text("RoleTag_Arthur_2"));
  EXPECT_EQ(Shown(card().tagText3), Text("RoleTag_Arthur_3"));
  EXPECT_EQ(Shown(card().detailInfo), Text("RoleExperience_Arthur"));
}

TEST_F(RoleCard, TheFirstTagsKeyIsReadUpToItsDot) {
  Open(3);
  EXPECT_EQ(Shown(card().tagText1), Text("RoleTag_John_1"));
  // If the key were unknown, both sides above could be empty and still agree, so the text itself
  // is checked too.
  EXPECT_NE(Shown(card().tagText1), "");
}

TEST_F(RoleCard, TheCatsCardShowsTheCatsNameEmptyBeforeItHasOne) {
  record().UnlockRoleIDList = {1, 4};
  Open(4);
  EXPECT_EQ(Shown(card().roleNameText), "");
  // The name is read when a card is shown, so the card is closed and opened again after the cat
  // has been named.
  dlg().ReturnBtnClick();
  record().catName = "Pishi";
  dlg().ShowRoleDetail(4);
  EXPECT_EQ(Shown(card().roleNameText), "Pishi");
}

TEST_F(RoleCard, AShortDescriptionIsLaidOut23HighOnA73BackgroundWithTheUnderlineAtMinus53) {
  Open(4);
  // One line of small print is less than 23 high.
  card().detailInfo->SetFontSize(12);
  // Changing the font does not lay the card out again, so the heights are set anew by hand.
  card().SetTextHeight();
  EXPECT_FLOAT_EQ(Height(*card().detailInfo), 23.0f);
  // The background is the text's height plus 50, and the underline sits at -30 less that height:
  // 23 gives 73 and -53.
  EXPECT_FLOAT_EQ(Height(*card().detailBg), 73.0f);
  EXPECT_FLOAT_EQ(card().detailUnderLineImage->transform().localPosition().y, -53.0f);
}

TEST_F(RoleCard, ALongDescriptionGrowsItsBackgroundAndPushesTheUnderlineDown) {
  Open(2);
  const float h = Height(*card().detailInfo);
  // Well above the least height of 23, so the sums below use the measured height; a text 70 high
  // would give 120 and -100.
  EXPECT_GT(h, 60.0f) << "two lines or more";
  EXPECT_FLOAT_EQ(Height(*card().detailBg), h + 50.0f);
  EXPECT_FLOAT_EQ(card().detailUnderLineImage->transform().localPosition().y, -30.0f - h);
}

TEST_F(RoleCard, ASlideMovesBothCardsFor03SecondsThenTheOldOneIsGoneAndTheArrowsAreSetAgain) {
  record().UnlockRoleIDList = {1, 2, 3, 4, 5};
  Open(3);
  game::RoleDetailSonPanel* old = &card();
  // The handle turns false once the old card is destroyed, which a plain pointer cannot show. It
  // must be taken before the click, since afterwards the panel's card is the new one.
  const engine::Handle<game::RoleDetailSonPanel> oldHandle(old);
  const float t0 = engine::Time::time();
  detail().NextBtnClick();
  EXPECT_FALSE(detail().leftArrow->activeSelf());
  EXPECT_FALSE(detail().rightArrow->activeSelf());
  // Every row is unlocked, so the greyed forms were hidden before the slide, and during it no
  // arrow of either form can be seen.
  EXPECT_FALSE(detail().leftDisableArrow->activeSelf()) << "the greyed forms keep their state";
  EXPECT_EQ(detail().currRoleData->ID, 4);
  EXPECT_EQ(card().currRoleData.ID, 4);
  EXPECT_FLOAT_EQ(card().transform().localPosition().x, 800.0f);

  // Halfway through the slide: the old card has moved left of the middle while the new one is
  // still coming in from the right.
  StepUntil([&] { return engine::Time::time() >= t0 + 0.15f; });
  EXPECT_TRUE(oldHandle);
  EXPECT_LT(oldHandle->transform().localPosition().x, 0.0f);
  EXPECT_GT(card().transform().localPosition().x, 0.0f);
  EXPECT_FALSE(detail().rightArrow->activeSelf());

  StepUntil([&] { return !oldHandle; }, 60);
  EXPECT_NEAR(engine::Time::time() - t0, 0.3f, 2.5f / 60.0f);
  EXPECT_FLOAT_EQ(card().transform().localPosition().x, 0.0f);
  // Card 4 has the unlocked rows 3 and 2 beside it, so both arrows come back.
  EXPECT_EQ(Left(), kActive);
  EXPECT_EQ(Right(), kActive);

  detail().LastBtnClick();
  EXPECT_EQ(detail().currRoleData->ID, 3);
  // Going back mirrors the slide: the card of the row before enters from the left.
  EXPECT_FLOAT_EQ(card().transform().localPosition().x, -800.0f);
}

TEST_F(RoleCard, TheReturnButtonShowsTheListAgainAndTheCardGoes) {
  Open(1);
  const engine::Handle<game::RoleDetailSonPanel> shown(&card());
  engine::Transform* back = card().transform().Find("returnBtn");
  ASSERT_NE(back, nullptr);
  // Goes through the button itself, so the test also fails if the prepared card is not wired to
  // the return action.
  back->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  // The card is gone only after a frame has run, so the handle is checked after this step.
  Step();
  EXPECT_TRUE(dlg().rolePanel->activeSelf());
  EXPECT_FALSE(dlg().roleDetailPanel->activeSelf());
  EXPECT_FALSE(shown);
  EXPECT_EQ(detail().currRoleData, nullptr);
}

TEST_F(RoleCard, HidingThePageMidSlideLeavesNoCardBehind) {
  record().UnlockRoleIDList = {1, 2, 3, 4, 5};
  Open(3);
  detail().NextBtnClick();
  // Five frames are well inside the slide of 0.3 s, so both cards exist when the page is hidden.
  Step(5);
  dlg().ReturnBtnClick();
  Step();
  dlg().ShowRoleDetail(1);
  // Half a second is longer than a whole slide, so anything left of the broken-off one has had
  // time to show its effect.
  Step(30);
  // Only the card just opened may be there; one left behind from the slide would make it two or
  // three.
  EXPECT_EQ(detail().GetComponentsInChildren<game::RoleDetailSonPanel>().size(), 1u);
}

}  // namespace
