// The castle's counters and entry buttons: what the play button opens, its difficulty look
// and the scroll counter while a task starts.
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analytics/Recorder.h"
#include "board/LevelLoader.h"
#include "core/config/GeneralConfig.h"
#include "core/ui/UIType.h"
#include "dialogs/DialogLook.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/BoardFixture.h"
#include "support/CastleDialogScene.h"

namespace game {
namespace {

// Gives the castle a play button, a coming tip and two counters, then checks what they do for a
// given record and level file. A test changes the record or writes a level file, calls
// UpdateBtnSprite to refresh isNoMap and the button's picture, and then reads the button or clicks
// it. Click results are read back from the dialogs and from the shared analytics recorder, which
// is cleared for each fixture.
class CastleEntry : public testing_support::CastleDialogScene {
 protected:
  CastleEntry() {
    analytics::Recorder::Main().Clear();
    engine::GameObject& play = engine::GameObject::Create<engine::RectTransform>("enterGameBtn");
    play.AddComponent<engine::Image>();
    castle->enterGameBtn = &play.AddComponent<engine::Button>();
    castle->comingTip = &engine::GameObject::Create("comingTip");
    castle->comingTip->SetActive(false);
    castle->scrollNumText = &engine::GameObject::Create<engine::RectTransform>("scroll").AddComponent<engine::Text>();
    castle->levelNumText = &engine::GameObject::Create<engine::RectTransform>("level").AddComponent<engine::Text>();
    GeneralConfig::Load();
  }
  // Replaces level n's override file with a one-board level whose single non-zero target is 10 in
  // slot 1, so calls for the same n differ in hard alone.
  static void WriteLevel(int n, int hard) {
    LevelData level = testing_support::TestLevel({testing_support::StripedBoard()});
    level.targetList.assign(LevelData::kTargetSlotCount, 0);
    level.targetList[1] = 10;
    level.hard = hard;
    const std::filesystem::path path = LevelLoader::OverridePath(n);
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next UpdateBtnSprite reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << level.ToText();
  }
  // Returns the status of the first recorded click, so the recorder has to be cleared between
  // clicks or an older status would be returned.
  static std::string Status() {
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
      if (e.name == "click_TransBtn") return e.attributes.at("status");
    }
    return "<none>";
  }
  engine::Color PlayColor() const { return castle->enterGameBtn->gameObject().GetComponent<engine::Image>()->color(); }
  // Gives an empty string when the sprite is missing or has no file, so a matching name also shows
  // that a picture is behind it.
  std::string PlayPicture() const {
    const auto& sprite = castle->enterGameBtn->gameObject().GetComponent<engine::Image>()->sprite();
    return sprite && sprite->file ? sprite->name : "";
  }
};

TEST_F(CastleEntry, PlayOpensTheLevelStartWithALifeAndTheLivesDialogWithout) {
  struct Case {
    int life;
    bool unlimited;
    DialogType opened;
    const char* status;
  };
  // The last two rows both have 0 lives and differ in unlimitedLife alone, which is enough to open
  // the level start.
  const Case cases[] = {{3, false, DialogType::EnterGameDlg, "enterGame"},
                        {0, true, DialogType::EnterGameDlg, "enterGame"},
                        {0, false, DialogType::GetLifeDlg, "no_life_toPlay"}};
  WriteLevel(41, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    analytics::Recorder::Main().Clear();
    record().life = c.life;
    record().unlimitedLife = c.unlimited;
    castle->UpdateBtnSprite();
    castle->TransBtnClick();
    EXPECT_TRUE(Up(c.opened));
    EXPECT_EQ(Status(), c.status);
    // The first two cases open the same dialog, so one left open would let the second pass without
    // its click doing anything.
    manager().CloseAllDialogs();
    SettleAnimations();
  }
}

// The click opens no dialog but is still recorded, with the status no_map.
TEST_F(CastleEntry, WithoutALevelFilePlayShowsTheComingTip) {
  record().level = 9999;
  castle->UpdateBtnSprite();
  EXPECT_TRUE(castle->isNoMap);
  castle->TransBtnClick();
  EXPECT_TRUE(castle->comingTip->activeSelf());
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_EQ(Status(), "no_map");
}

TEST_F(CastleEntry, ThePlayButtonShowsTheDifficultyAndSaves) {
  WriteLevel(41, 2);
  saves = 0;
  castle->UpdateBtnSprite();
  EXPECT_FALSE(castle->isNoMap);
  // The difficulty's drawn button, in its own colours.
  EXPECT_EQ(PlayPicture(), "button_ruzhan_cjkn");
  EXPECT_EQ(PlayColor(), engine::Color::white());
  EXPECT_EQ(saves, 1);
  WriteLevel(41, 0);
  castle->UpdateBtnSprite();
  EXPECT_EQ(PlayPicture(), "button_ruzhan");
}

// The accepted file with hard 2 comes first to give the button a known picture. The file with hard
// 3 then sets isNoMap, and the button keeps the earlier picture.
TEST_F(CastleEntry, ALevelFileTheLevelStartWouldRefuseCountsAsNoLevel) {
  // Past the shipped levels, so no shipped file stands in for the refused copy.
  constexpr int kUnshipped = 999;
  record().level = kUnshipped;
  WriteLevel(kUnshipped, 2);
  castle->UpdateBtnSprite();
  WriteLevel(kUnshipped, 3);
  castle->UpdateBtnSprite();
  EXPECT_TRUE(castle->isNoMap);
  EXPECT_EQ(PlayPicture(), "button_ruzhan_cjkn");
}

// The cost comes off the displayed text alone, 7 - 3 = 4, while the record keeps 7. UpdateBtnText
// rewrites the counters from the record, so calling it brings the 7 back.
TEST_F(CastleEntry, AStartedTaskShowsItsCostSpentUntilTheStoryEnds) {
  record().scrollNum = 7;
  castle->DoTaskBtnClick(101, {0, 0, 0}, 3);
  EXPECT_EQ(castle->scrollNumText->text(), "4");
  EXPECT_EQ(record().scrollNum, 7);
  castle->UpdateBtnText();
  EXPECT_EQ(castle->scrollNumText->text(), "7");
  EXPECT_EQ(castle->levelNumText->text(), "41");
}

}  // namespace
}  // namespace game
