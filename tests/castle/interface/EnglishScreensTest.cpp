// The castle's task dialog and the settings in English: no Persian letter in any text they show,
// and laid out left to right (the tabs from Tasks, the chapter before its name, a row's label
// before its switch, the first button on the left); back in Persian, right to left again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castle/interface/TaskPanelManager.h"
#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "dialogs/SettingDlg.h"
#include "engine/system/SystemLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "support/TaskScreensScene.h"

namespace {

using engine::SystemLanguage;
using game::DialogType;
using game::LanguageConfig;

bool HasArabicScript(const std::string& text) {
  // UTF-8 lead bytes of U+0600..U+06FF (D8..DB) and of the presentation forms (EF AD..EF BB).
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0xD8 && c <= 0xDB) return true;
    if (c == 0xEF && i + 1 < text.size()) {
      const auto n = static_cast<unsigned char>(text[i + 1]);
      if (n >= 0xAD && n <= 0xBB) return true;
    }
  }
  return false;
}

float CentreX(const engine::Transform& t) {
  const auto corners = static_cast<const engine::RectTransform&>(t).GetWorldCorners();
  return (corners[0].x + corners[2].x) / 2.0f;
}

class EnglishScreens : public testing_support::TaskScreensScene {
 protected:
  EnglishScreens() {
    StartCastle();
    LanguageConfig::ChangeLangage(SystemLanguage::English);
    Step();
  }
  ~EnglishScreens() override { LanguageConfig::ChangeLangage(SystemLanguage::Unknown); }

  // Every text the dialog shows (what is drawn, after shaping).
  std::vector<std::string> Shown(DialogType type) const {
    std::vector<std::string> out;
    for (const game::TextLabel* label : dialog(type).GetComponentsInChildren<game::TextLabel>()) {
      if (label->isActiveAndEnabled() && !label->text().empty()) out.push_back(label->text());
    }
    return out;
  }
  void ExpectNoPersian(DialogType type) const {
    const std::vector<std::string> texts = Shown(type);
    EXPECT_GT(texts.size(), 3u) << game::DialogTypeName(type);
    for (const std::string& text : texts) EXPECT_FALSE(HasArabicScript(text)) << game::DialogTypeName(type) << ": " << text;
  }
  const engine::Transform& Find(DialogType type, const char* path) const {
    const engine::Transform* found = dialog(type).transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
};

TEST_F(EnglishScreens, TheTaskDialogReadsLeftToRightWithoutAPersianLetter) {
  OpenTasks();
  ExpectNoPersian(DialogType::TaskAndRoleDlg);
  const float tasks = CentreX(Find(DialogType::TaskAndRoleDlg, "Panel/Content/Tabs/Tab0"));
  const float roles = CentreX(Find(DialogType::TaskAndRoleDlg, "Panel/Content/Tabs/Tab1"));
  const float friends = CentreX(Find(DialogType::TaskAndRoleDlg, "Panel/Content/Tabs/Tab2"));
  EXPECT_LT(tasks, roles);
  EXPECT_LT(roles, friends);
  EXPECT_LT(CentreX(panel().stageText->transform()), CentreX(panel().stageNameText->transform()))
      << "the chapter's number before its name";

  LanguageConfig::ChangeLangage(SystemLanguage::Unknown);
  Step();
  EXPECT_GT(CentreX(Find(DialogType::TaskAndRoleDlg, "Panel/Content/Tabs/Tab0")),
            CentreX(Find(DialogType::TaskAndRoleDlg, "Panel/Content/Tabs/Tab2")))
      << "Persian reads from the right";
}

TEST_F(EnglishScreens, TheSettingsReadLeftToRightWithoutAPersianLetter) {
  ShowSettled(DialogType::SettingDlg);
  ExpectNoPersian(DialogType::SettingDlg);
  const game::SettingDlg& settings = *game::SettingDlg::Instance();
  // The phone-link row: its label on the left, left-aligned, its switch on the right.
  ASSERT_TRUE(settings.connectPhoneBtnText && settings.connectPhoneBtn);
  EXPECT_LT(CentreX(settings.connectPhoneBtnText->transform()), CentreX(settings.connectPhoneBtn->transform()));
  EXPECT_EQ(engine::HorizontalFraction(settings.connectPhoneBtnText->alignment()), 0.0f);
  // The buttons in the order they are read: the first on the left.
  const engine::Transform& buttons = Find(DialogType::SettingDlg, "Panel/Buttons");
  ASSERT_GE(buttons.childCount(), 2);
  EXPECT_LT(CentreX(*buttons.GetChild(0)), CentreX(*buttons.GetChild(1)));
}

}  // namespace
