// The language choice: one toggle per shipped language in the tables' order, the current one on
// without a change, and a chosen language stored, saved and shown by every live label at once.
#include "dialogs/MultiLanguageDlg.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/LocalizationText.h"
#include "core/text/UIPersianUtils.h"
#include "engine/ui/Text.h"
#include "dialogs/SettingDlg.h"
#include "engine/ui/Image.h"
#include "support/UiClicks.h"
#include "support/CastleDialogScene.h"

namespace {

using engine::SystemLanguage;
using game::DialogType;
using game::LanguageConfig;
using game::MultiLanguageDlg;
using Msg = game::MessageDispatcherType;

// Opens the language choice and checks its toggles, the static language setting, the user record
// and the labels of other dialogs. Persian is kept under SystemLanguage::Unknown throughout, so
// that value means a real, selectable language here. A click on a toggle is the path tested for a
// change: it sets the language, updates the labels and saves the record. Opening the dialog, or
// clicking the language already on, must do none of this.
class MultiLanguageDlgTest : public testing_support::CastleDialogScene {
 protected:
  MultiLanguageDlg& languages() const {
    return dynamic_cast<MultiLanguageDlg&>(dialog(DialogType::MultiLanguageDlg));
  }
  // Reads the children in their order under the grid, so comparing the list checks number, names
  // and order together.
  std::vector<std::string> ToggleNames() const {
    std::vector<std::string> names;
    engine::Transform& grid = *languages().GridTransform;
    for (int i = 0; i < grid.childCount(); ++i) names.push_back(grid.GetChild(i)->gameObject().name());
    return names;
  }
  // Throws if the language has no toggle, so a missing one fails the test instead of adding an
  // empty entry to the map.
  engine::Toggle& ToggleOf(SystemLanguage language) const { return *languages().LanguageToggle.at(language); }
  static std::string LabelOf(const engine::Toggle& toggle) {
    return toggle.GetComponentInChildren<engine::Text>(engine::Inactive::Include)->text();
  }
  // Returns an empty string when no sprite is set, so a missing flag appears as a failed
  // comparison and not as a null access.
  static std::string FlagOf(const engine::Toggle& toggle) {
    const engine::Transform* flag = toggle.transform().GetChild(0)->Find("Flag");
    const auto& sprite = flag->gameObject().GetComponent<engine::Image>()->sprite();
    return sprite ? sprite->name : "";
  }
};

TEST_F(MultiLanguageDlgTest, OpeningInPersianShowsATogglePerShippedLanguageWithPersianOnAndChangesNothing) {
  int localized = 0;
  // Counts language changes while the dialog opens. The listener holds a reference to a local, so
  // it is removed as soon as the show has settled.
  const int token = LanguageConfig::OnLocalize.Add([&] { ++localized; });
  ShowSettled(DialogType::MultiLanguageDlg);
  LanguageConfig::OnLocalize.Remove(token);

  // The shipped tables are complete in Persian and English only; the empty columns are not offered.
  EXPECT_EQ(ToggleNames(), (std::vector<std::string>{"Persian", "English"}));
  EXPECT_EQ(languages().LanguageNum, 2);
  for (const auto& [language, toggle] : languages().LanguageToggle) {
    SCOPED_TRACE(engine::SystemLanguageName(language));
    EXPECT_EQ(toggle->isOn(), language == SystemLanguage::Unknown);
    // Every toggle must belong to the dialog's one group, which is what lets turning one on turn
    // the other off.
    EXPECT_EQ(toggle->group(), languages().tg.get());
    EXPECT_EQ(FlagOf(*toggle), engine::SystemLanguageName(language));
  }
  EXPECT_EQ(LabelOf(ToggleOf(SystemLanguage::English)), "English");
  EXPECT_EQ(LabelOf(ToggleOf(SystemLanguage::Unknown)), game::UIPersianUtils::ToPersian("فارسی")) << "shaped once";
  // Turning the current toggle on while the dialog is built must not pass for a choice: no change
  // is announced, nothing is saved and the language stays.
  EXPECT_EQ(localized, 0);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(LanguageConfig::languageStr, SystemLanguage::Unknown);
  EXPECT_TRUE(RolesHidden());
}

TEST_F(MultiLanguageDlgTest, ChoosingEnglishSwitchesEveryLiveLabelAndStoresTheChoice) {
  ShowSettled(DialogType::SettingDlg);
  game::SettingDlg& settings = dynamic_cast<game::SettingDlg&>(dialog(DialogType::SettingDlg));
  // Opens the language choice through the settings dialog, so the settings labels are covered by
  // it when the language changes.
  settings.BtnMultiLanguageClicked();
  SettleAnimations();
  // Labels of shown, covered and never opened dialogs alike.
  std::vector<game::LocalizationText*> labels;
  for (game::DialogType type : {DialogType::SettingDlg, DialogType::MultiLanguageDlg, DialogType::RateDlg,
                                DialogType::HavingFunDlg, DialogType::FeedbackDlg}) {
    for (auto* label : dialog(type).GetComponentsInChildren<game::LocalizationText>(engine::Inactive::Include)) {
      labels.push_back(label);
    }
  }
  // Guards the loop below, which would pass without checking anything if the search found no
  // labels.
  ASSERT_GT(labels.size(), 20u);

  ASSERT_TRUE(testing_support::Click(ToggleOf(SystemLanguage::English)));
  EXPECT_TRUE(ToggleOf(SystemLanguage::English).isOn());
  EXPECT_FALSE(ToggleOf(SystemLanguage::Unknown).isOn());
  EXPECT_EQ(LanguageConfig::languageStr, SystemLanguage::English);
  for (game::LocalizationText* label : labels) {
    SCOPED_TRACE(label->KeyString);
    // The next check compares the label with the same lookup, so it would also hold for whatever
    // an unknown key returns. This one makes sure the key exists.
    EXPECT_TRUE(LanguageConfig::IsContainKey(label->KeyString)) << "an English text in the tables";
    EXPECT_EQ(label->label()->text(), LanguageConfig::GetString(label->KeyString));
  }
  EXPECT_EQ(LabelOf(ToggleOf(SystemLanguage::Unknown)), game::UIPersianUtils::ToPersian("فارسی"))
      << "the toggles keep their names";
  EXPECT_EQ(record().language, SystemLanguage::English);
  // Checked apart from the record in memory, so a choice that was set but not written out would
  // fail here.
  EXPECT_EQ(SavedRecord().language, SystemLanguage::English);
  EXPECT_TRUE(Up(DialogType::MultiLanguageDlg)) << "stays open until closed";
}

TEST_F(MultiLanguageDlgTest, ClosingBringsTheCharactersBackAndTheSettingsDialogWithIt) {
  ShowSettled(DialogType::SettingDlg);
  dynamic_cast<game::SettingDlg&>(dialog(DialogType::SettingDlg)).BtnMultiLanguageClicked();
  SettleAnimations();
  ASSERT_TRUE(RolesHidden());
  languages().BtnCloseClicked();
  // Checked before the animations settle: the characters come back when the close starts, not when
  // the dialog has disappeared.
  EXPECT_TRUE(RolesShown());
  SettleAnimations();
  EXPECT_FALSE(languages().gameObject().activeSelf());
  EXPECT_TRUE(Up(DialogType::SettingDlg));
}

TEST_F(MultiLanguageDlgTest, OpeningAgainMakesNoNewToggles) {
  ShowSettled(DialogType::MultiLanguageDlg);
  languages().PressEsc(Msg::PressEsc, {});
  SettleAnimations();
  ShowSettled(DialogType::MultiLanguageDlg);
  // The map alone could not reveal duplicates, since a second toggle for a language would share
  // its key. The number of children under the grid does.
  EXPECT_EQ(languages().GridTransform->childCount(), 2);
  EXPECT_EQ(languages().LanguageToggle.size(), 2u);
}

// A click on the toggle that is already on must neither turn it off, which would leave no language
// chosen, nor save the record again.
TEST_F(MultiLanguageDlgTest, TurningTheCurrentLanguageOnAgainChangesNothing) {
  ShowSettled(DialogType::MultiLanguageDlg);
  ASSERT_TRUE(testing_support::Click(ToggleOf(SystemLanguage::Unknown)));
  EXPECT_TRUE(ToggleOf(SystemLanguage::Unknown).isOn());
  EXPECT_EQ(saves, 0);
}

}  // namespace
