// The castle display's arrival check for the having-fun prompt, and its cinema bars.
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"

#include <string>

#include <gtest/gtest.h>

#include "core/app/GlobalVariables.h"
#include "support/CastleDialogScene.h"

namespace {

using game::DialogType;
using game::GlobalVariables;

// One arrival at the castle. opens and flagAfter are separate expectations because the flag can be
// used up without a prompt: at level 42 nothing opens, yet LevelFirstPass still ends false.
struct PromptCase {
  const char* name;
  bool levelFirstPass;
  std::string rateVersion;
  int32_t level;
  bool opens;
  // Stays true only in the row already rated for this version. An unlisted level such as 42 or 221
  // clears the flag although no dialog opens.
  bool flagAfter;
};

class CastlePrompt : public testing_support::CastleDialogScene, public testing::WithParamInterface<PromptCase> {};

TEST_P(CastlePrompt, TheHavingFunPromptOpensOnlyAtTheListedLevelsOfAnUnratedVersion) {
  const PromptCase& c = GetParam();
  GlobalVariables::LevelFirstPass = c.levelFirstPass;
  record().rateVersion = c.rateVersion;
  record().level = c.level;
  // The return value, the dialog's own state and the manager's state must all agree, so a call
  // that answers true without opening the prompt fails here.
  EXPECT_EQ(castle->ShowLevelDialog(), c.opens);
  EXPECT_EQ(dialog(DialogType::HavingFunDlg).isOpenning, c.opens);
  EXPECT_EQ(manager().IsDialogShowing(), c.opens);
  EXPECT_EQ(GlobalVariables::LevelFirstPass, c.flagAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, CastlePrompt,
    testing::Values(PromptCase{"Level41NeverRated", true, "", 41, true, false},
                    PromptCase{"Level41RatedAnOlderVersion", true, "1.2.2", 41, true, false},
                    PromptCase{"Level41RatedThisVersion", true, "1.2.3", 41, false, true},
                    PromptCase{"Level42", true, "", 42, false, false},
                    PromptCase{"FirstListedLevel", true, "", 11, true, false},
                    PromptCase{"LastListedLevel", true, "", 191, true, false},
                    PromptCase{"BeyondTheList", true, "", 221, false, false},
                    PromptCase{"NoFirstWin", false, "", 41, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class CastleBars : public testing_support::CastleDialogScene {};

TEST_F(CastleBars, SlideInAndOutAndStayActive) {
  // The flag and the bars' active state change within the call, while the positions are checked
  // only once the slide has settled.
  castle->ShowMask();
  EXPECT_TRUE(castle->isPlotMaskShow);
  EXPECT_TRUE(castle->topMask->gameObject().activeSelf());
  EXPECT_TRUE(castle->bottomMask->gameObject().activeSelf());
  SettleAnimations();
  EXPECT_FLOAT_EQ(castle->topMask->transform().localPosition().y, 200.0f);
  EXPECT_FLOAT_EQ(castle->bottomMask->transform().localPosition().y, -200.0f);
  castle->HideMask();
  EXPECT_FALSE(castle->isPlotMaskShow);
  SettleAnimations();
  EXPECT_FLOAT_EQ(castle->topMask->transform().localPosition().y, 300.0f);
  EXPECT_FLOAT_EQ(castle->bottomMask->transform().localPosition().y, -300.0f);
  // Hiding moves each bar 100 units outwards, from 200 to 300 at the top, and does not deactivate
  // it.
  EXPECT_TRUE(castle->topMask->gameObject().activeSelf());
}

}  // namespace
