// The characters list of the task dialog: one entry per role-table row, made once and filled
// again whenever the list shows; a locked row is a silhouette named "???"; the row of id 3 is
// also unlocked by its stage; the cat's row shows the cat's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "RolePanelScene.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/Transform.h"

namespace {

using testing_support::RolePanelScene;

// Unlocked asks the record's own list, not what an entry displays. The two can differ, since row 3
// may be shown unlocked before its id is recorded.
class RoleList : public RolePanelScene {
 protected:
  bool Unlocked(int32_t id) const {
    const auto& ids = record().UnlockRoleIDList;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
  // The saved record's bytes; empty before any save.
  std::string SavedBytes() const {
    // Pending saves must finish first, or the bytes read could be those of an earlier state. With
    // no file the stream fails to open and the iterators give an empty string.
    game::UserDataManager::Instance().WaitForSaves();
    std::ifstream in(dataDir.path() / "GameData.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(RoleList, OneEntryPerRowInTableOrderEachNamedByItsRow) {
  record().UnlockRoleIDList = {1};
  StartRoles();
  OpenRoles();
  ASSERT_EQ(list().roleSonPanelList.size(), 5u);
  // The table's own order, which is not sorted by id. Entries must follow it, and the card's
  // arrows depend on the same neighbours.
  const int32_t order[] = {1, 3, 4, 2, 5};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& entry = list().roleSonPanelList[i];
    EXPECT_EQ(entry->roleData.ID, order[i]);
    EXPECT_EQ(entry->gameObject().name(), "roleSonPanel" + std::to_string(order[i]));
  }
  EXPECT_GE(list().grid->sizeDelta().y, 515.0f);
  // Shown again: the same entries, none added.
  dlg().TaskBtnClick();
  // Leaving for the tasks tab and coming back shows the list a second time, which must refill the
  // five entries instead of appending five more.
  dlg().RoleBtnClick();
  EXPECT_EQ(list().roleSonPanelList.size(), 5u);
  EXPECT_EQ(list().grid->transform().childCount(), 5);
}

TEST_F(RoleList, AnUnlockedRowShowsItsHeadAndNameALockedOneItsSilhouetteAndQuestionMarks) {
  record().UnlockRoleIDList = {1, 2};
  StartRoles();
  OpenRoles();
  EXPECT_EQ(Picture(*Entry(1)->roleImage), "Brena.png");
  EXPECT_EQ(Shown(Entry(1)->roleNameText), Text("RoleName_Brena"));
  EXPECT_EQ(Picture(*Entry(2)->roleImage), "Arthur.png");
  EXPECT_EQ(Shown(Entry(2)->roleNameText), "Sir Arthur");
  // Row 5 is not in UnlockRoleIDList, so it gets the silhouette file and the question marks.
  EXPECT_EQ(Picture(*Entry(5)->roleImage), "Dezu_hide.png");
  EXPECT_EQ(Shown(Entry(5)->roleNameText), "???");
  EXPECT_FALSE(Entry(5)->lockText->gameObject().activeSelf());
}

TEST_F(RoleList, AtAStageBeyondItsOwnRowThreeIsUnlockedAndANeighboursCardRecordsItUnsaved) {
  // Row 3 unlocks by "3,12". Stage 4 is past stage 3, so no finished task is needed, although id 3
  // is not in the recorded list.
  record().stage = 4;
  record().UnlockRoleIDList = {1};
  StartRoles();
  OpenRoles();
  EXPECT_EQ(Picture(*Entry(3)->roleImage), "John.png");
  EXPECT_EQ(Shown(Entry(3)->roleNameText), "John");
  EXPECT_FALSE(Unlocked(3)) << "the list only answers";

  // Taken before the card opens, as the baseline for the comparison after it.
  const std::string saved = SavedBytes();
  // Row 3 follows row 1 in the table, so deciding whether the right arrow shows means asking if
  // row 3 is unlocked, and that question records the id.
  dlg().ShowRoleDetail(1);
  EXPECT_TRUE(Unlocked(3)) << "the card's right arrow looked at row 3";
  EXPECT_TRUE(detail().rightArrow->activeSelf());
  EXPECT_EQ(SavedBytes(), saved) << "recorded, not saved";
  // The field is listed as changed while the file's bytes stay the same, which tells a record in
  // memory from a saved one.
  EXPECT_TRUE(game::UserDataManager::Instance().GetChanges().contains("UnlockRoleIDList"));
}

TEST_F(RoleList, AtItsOwnStageRowThreeWaitsForAFinishedTaskOfThatStage) {
  record().stage = 3;
  record().UnlockRoleIDList = {1};
  StartRoles();
  // Guards the premise: a task already finished here would unlock row 3 at once and make the
  // silhouette check meaningless.
  ASSERT_TRUE(tasks->finishTaskIDList.empty());
  OpenRoles();
  EXPECT_EQ(Picture(*Entry(3)->roleImage), "John_hide.png");
  EXPECT_EQ(Shown(Entry(3)->roleNameText), "???");

  tasks->DealNewPlotFinish(1, -1);
  ASSERT_FALSE(tasks->finishTaskIDList.empty());
  // The entries are filled when the list shows, so the tab has to be left and reopened before the
  // new state can be seen.
  dlg().TaskBtnClick();
  dlg().RoleBtnClick();
  EXPECT_EQ(Picture(*Entry(3)->roleImage), "John.png");
  EXPECT_EQ(Shown(Entry(3)->roleNameText), "John");
}

TEST_F(RoleList, TheCatsRowShowsTheCatsNameAsItIsEmptyBeforeItHasOne) {
  record().UnlockRoleIDList = {1, 4};
  record().catName.clear();
  StartRoles();
  OpenRoles();
  EXPECT_EQ(Picture(*Entry(4)->roleImage), "Cat.png");
  EXPECT_EQ(Shown(Entry(4)->roleNameText), "");
  record().catName = "Pishi";
  dlg().TaskBtnClick();
  dlg().RoleBtnClick();
  EXPECT_EQ(Shown(Entry(4)->roleNameText), "Pishi");
}

TEST_F(RoleList, HidingTheListPutsEveryHintBackHidden) {
  StartRoles();
  OpenRoles();
  game::RoleSonPanel& entry = *Entry(5);
  const engine::Vector3 start = entry.textStartPosition;
  // Sets up by hand a hint caught halfway: visible, raised by 40, faded to 0.2 and flagged as
  // showing. Hiding the list must undo all four, or the next showing would start from the
  // leftovers.
  entry.lockText->gameObject().SetActive(true);
  entry.lockText->transform().SetLocalPosition({start.x, start.y + 40, 0});
  entry.lockText->SetColor({1, 1, 1, 0.2f});
  entry.lockTextIsShow = true;
  dlg().TaskBtnClick();
  EXPECT_FALSE(entry.lockText->gameObject().activeSelf());
  EXPECT_EQ(entry.lockText->transform().localPosition().y, start.y);
  EXPECT_FLOAT_EQ(entry.lockText->color().a, 1.0f);
  EXPECT_FALSE(entry.lockTextIsShow);
}

TEST_F(RoleList, WithoutACastleTheListWaitsForOneAndFillsThen) {
  // The dialog opens without StartRoles, so there is no role manager to supply rows, and the list
  // must stay empty instead of failing.
  OpenTasks();
  dlg().RoleBtnClick();
  Step();
  EXPECT_TRUE(list().roleSonPanelList.empty());
  dlg().TaskBtnClick();
  StartRoles();
  dlg().RoleBtnClick();
  EXPECT_EQ(list().roleSonPanelList.size(), 5u);
}

TEST_F(RoleList, AnEntrysButtonOpensItsCardLockedOrNot) {
  record().UnlockRoleIDList = {1};
  StartRoles();
  OpenRoles();
  Entry(5)->roleBtn->onClick.Invoke();
  EXPECT_FALSE(dlg().rolePanel->activeSelf());
  EXPECT_TRUE(dlg().roleDetailPanel->activeSelf());
  EXPECT_EQ(detail().currRoleData->ID, 5);
  // The card shows the real head and name even though row 5 is locked; only the list uses the
  // silhouette.
  EXPECT_EQ(Picture(*card().roleImage), "Dezu.png");
  EXPECT_EQ(Shown(card().roleNameText), "Dezu");
}

}  // namespace
