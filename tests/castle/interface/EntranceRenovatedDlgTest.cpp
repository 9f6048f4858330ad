// The chapter-end screen: its buttons wake after 3 s and closing it lets the story go on; it
// shows the finished stage's name on its banner and the stage's effect picture.
#include <gtest/gtest.h>

#include "castle/interface/EntranceRenovatedDlg.h"
#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "engine/math/Rect.h"
#include "engine/system/SystemLanguage.h"
#include "engine/ui/RectTransform.h"
#include "support/TaskScreensScene.h"
#include "support/TextTables.h"

namespace {

using game::DialogType;

class ChapterEnd : public testing_support::TaskScreensScene {};

TEST_F(ChapterEnd, TheButtonsWaitThreeSecondsThenCloseAndReportOnePart) {
  std::vector<int32_t> reports;
  game::StoryHooks::SetFinishOneCondition([&reports](int32_t step) { reports.push_back(step); });
  ShowSettled(DialogType::EntranceRenovatedDlg);
  game::EntranceRenovatedDlg& dlg = *game::EntranceRenovatedDlg::Instance();
  EXPECT_FALSE(dlg.continueBtn->interactable());
  EXPECT_FALSE(dlg.closeBtn->interactable());
  Step(150);
  EXPECT_FALSE(dlg.continueBtn->interactable());
  Step(40);
  EXPECT_TRUE(dlg.continueBtn->interactable());
  EXPECT_TRUE(dlg.closeBtn->interactable());
  dlg.BtnCloseClick();
  SettleAnimations();
  EXPECT_FALSE(dialog(DialogType::EntranceRenovatedDlg).isOpenning);
  EXPECT_EQ(reports, std::vector<int32_t>{-1});
}

struct StageLook {
  int32_t stage;
  engine::SystemLanguage language;
  const char* name;  // the stage's name as the shipped tables give it (Unknown is Persian)
  const char* label;
};

class ChapterEndLook : public ChapterEnd, public ::testing::WithParamInterface<StageLook> {};

// With the shipped content: the banner carries the finished stage's name in the player's
// language, and the picture under it is the stage's effect, drawn, with no blank box around it.
TEST_P(ChapterEndLook, ShowsTheStageNameOnItsBannerAndTheStageEffectPicture) {
  const StageLook look = GetParam();
  testing_support::ScopedTextTables shipped("");
  game::LanguageConfig::SetCurrentLanguage(look.language);
  manager().DestroyDialog(DialogType::EntranceRenovatedDlg);
  manager().CreateDialog(DialogType::EntranceRenovatedDlg);
  record().stage = look.stage;
  StartCastle();
  ShowSettled(DialogType::EntranceRenovatedDlg);
  game::EntranceRenovatedDlg& dlg = *game::EntranceRenovatedDlg::Instance();
  const std::string stage = std::to_string(look.stage);

  ASSERT_TRUE(dlg.roomNameImage && dlg.roomNameImage->sprite());
  EXPECT_EQ(dlg.roomNameImage->sprite()->name, "room_" + stage);
  EXPECT_TRUE(dlg.roomNameImage->sprite()->file) << "the banner picture ships";
  ASSERT_TRUE(dlg.roomNameText);
  EXPECT_EQ(static_cast<game::TextLabel&>(*dlg.roomNameText).rawText(), look.name);
  EXPECT_TRUE(dlg.roomNameText->gameObject().activeInHierarchy());

  engine::Image* effect = nullptr;
  for (engine::Image* image : dlg.effectParent->GetComponentsInChildren<engine::Image>()) {
    if (image->gameObject().name() == "pingyu") effect = image;
  }
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->sprite());
  EXPECT_EQ(effect->sprite()->file, dlg.effectTextureArray[static_cast<std::size_t>(look.stage - 1)]->file);
  EXPECT_TRUE(effect->sprite()->file) << "the effect picture ships";
  EXPECT_TRUE(effect->enabled());
  const engine::Rect area = static_cast<engine::RectTransform&>(effect->transform()).rect();
  EXPECT_GT(area.width, 100.0f);
  EXPECT_GT(area.height, 100.0f);

  // A picture without its image would be drawn as a plain white rectangle.
  for (engine::Image* image : dlg.gameObject().GetComponentsInChildren<engine::Image>()) {
    if (!image->enabled() || !image->gameObject().activeInHierarchy()) continue;
    const bool blank = !image->sprite() && image->color() == engine::Color::white();
    EXPECT_FALSE(blank) << image->gameObject().name() << " is a blank white box";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, ChapterEndLook,
                         ::testing::Values(StageLook{1, engine::SystemLanguage::English, "The Great Hall", "Stage1English"},
                                           StageLook{2, engine::SystemLanguage::English, "Garden and Kitchen",
                                                     "Stage2English"},
                                           StageLook{1, engine::SystemLanguage::Unknown, "تالار بزرگ", "Stage1Persian"}),
                         [](const ::testing::TestParamInfo<StageLook>& info) { return std::string(info.param.label); });

}  // namespace
