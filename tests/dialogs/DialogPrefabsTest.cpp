// The dialog templates: one per kind, created hidden by the manager, in the shared look that
// fits a portrait phone screen and keeps its texts readable.
#include "dialogs/DialogPrefabs.h"

#include <string>

#include <gtest/gtest.h>

#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "social/chat/AIChatBotDialogue.h"
#include "social/chat/NakamaGlobalChatDlg.h"
#include "support/DialogScene.h"
#include "support/UiClicks.h"

namespace {

using game::DialogType;

// Holds the rectangle helpers the layout checks share. The manager, the dialogs and the frame
// stepping come from the DialogScene base, so each test starts from the dialogs that base has set
// up.
class DialogPrefabsTest : public testing_support::DialogScene {
 protected:
  // Screen rectangle of an element: lower-left and upper-right corners.
  static engine::Rect ScreenRect(const engine::Component& c) {
    // The cast is unchecked, so the component must sit on an object created with a RectTransform,
    // as UI objects here are.
    const auto corners = static_cast<const engine::RectTransform&>(c.transform()).GetWorldCorners();
    return engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
  }
  // Half a unit of slack on each side absorbs rounding in the layout: with an outer left edge at
  // 100, an inner one at 99.6 still counts as inside, one at 99.4 does not. Touching edges count
  // as inside.
  static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
  }
};

TEST_F(DialogPrefabsTest, EveryKindIsCreatedHiddenUnderTheDialogParent) {
  int created = 0;
  for (DialogType type : game::kAllDialogTypes) {
    // None is in the list of kinds but has no dialog, so it is checked for null and left before
    // dialog(type) asks for a reference.
    if (type == DialogType::None) {
      EXPECT_EQ(manager().GetDialog(type), nullptr);
      continue;
    }
    EXPECT_TRUE(engine::Prefabs::Exists("Prefabs/Dialogs/" + game::DialogTypeName(type)));
    game::BaseDialog& d = dialog(type);
    EXPECT_EQ(d.type, type);
    EXPECT_EQ(d.level, 2);
    EXPECT_EQ(d.gameObject().name(), game::DialogTypeName(type));
    // Looks at the dialog's own flag, so a hidden parent could not make this pass.
    EXPECT_FALSE(d.gameObject().activeSelf());
    EXPECT_EQ(d.transform().parent(), manager().DlgParent.get());
    EXPECT_TRUE(d.CanAnimate());
    ++created;
  }
  // 0 to 52 are 53 values; less 42 that is 52, and less None 51. A new kind changes this number
  // and the child count below.
  EXPECT_EQ(created, 51) << "0 to 52 without 42, None left out";
  // HelpDlg was already made in the loop, so this second request must leave the child count as it
  // was. The count also shows that the parent holds nothing but dialogs.
  manager().CreateDialog(DialogType::HelpDlg);
  EXPECT_EQ(manager().DlgParent->childCount(), 51) << "a created kind is not made twice";
}

TEST_F(DialogPrefabsTest, TheChatDialogsHaveTheirOwnClasses) {
  // A cast of a pointer gives null on a mismatch instead of throwing, so a template that attached
  // a plain BaseDialog would fail here.
  EXPECT_NE(dynamic_cast<game::AIChatBotDialogue*>(&dialog(DialogType::ChatBotDlg)), nullptr);
  EXPECT_NE(dynamic_cast<game::NakamaGlobalChatDlg*>(&dialog(DialogType::GlobalChatDlg)), nullptr);
}

TEST_F(DialogPrefabsTest, AnEmptyPanelShowsItsKindAndClosesWithItsButton) {
  ShowSettled(DialogType::PurchaseSuccessDlg);
  const auto* title = dialog(DialogType::PurchaseSuccessDlg).transform().Find("Panel/TitleBar/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject().GetComponent<game::TextLabel>()->rawText(), "PurchaseSuccessDlg");
  // The button is found by its caption from the language tables, so the test keeps working when
  // the wording changes.
  ASSERT_TRUE(ClickButton(DialogType::PurchaseSuccessDlg, game::LanguageConfig::GetString("Dialog_Close")));
  // The manager's state and the object's active flag are both read only after the closing
  // animation has had time to end.
  SettleAnimations();
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_FALSE(dialog(DialogType::PurchaseSuccessDlg).gameObject().activeSelf());
}

TEST_F(DialogPrefabsTest, TheDimScreenKeepsTouchesFromWhatLiesBelow) {
  auto& below = engine::GameObject::Create<engine::RectTransform>("Below");
  below.AddComponent<engine::Canvas>();
  below.AddComponent<engine::GraphicRaycaster>();
  auto& buttonGo = engine::GameObject::Create<engine::RectTransform>("Button", &below.transform());
  // The button is as large as the whole 1080 by 1920 screen, so a click close to the corner
  // reaches it.
  static_cast<engine::RectTransform&>(buttonGo.transform()).SetSizeDelta({1080, 1920});
  buttonGo.AddComponent<engine::Image>();
  int clicks = 0;
  buttonGo.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
  Step();
  ASSERT_TRUE(testing_support::ClickAt({40, 40}));
  // This first click proves that the button can be hit at that point. Without it, an unchanged
  // count under the dialog would prove nothing.
  EXPECT_EQ(clicks, 1);
  ShowSettled(DialogType::HelpDlg);
  ASSERT_TRUE(testing_support::ClickAt({40, 40}));
  EXPECT_EQ(clicks, 1);
}

// A dialog of the look with a title, texts of growing length and two buttons.
class LookLayoutTest : public DialogPrefabsTest, public testing::WithParamInterface<int> {};

TEST_P(LookLayoutTest, EverythingSitsOnThePanelAndThePanelOnTheScreen) {
  constexpr DialogType kind = DialogType::NoticeDlg;
  // A kind that exists is not made again, so the stock dialog has to go before CreateDialog can
  // use the template registered below.
  manager().DestroyDialog(kind);
  Step();
  const int paragraphs = GetParam();
  // The paragraph count is captured by value because the registry keeps the function. The look is
  // a local that ends with the call, while the root object it returns lives on under the parent.
  engine::Prefabs::Register(game::DialogResourcePath(kind), [paragraphs](engine::Transform& parent) -> engine::GameObject& {
    game::DialogLook look(parent, kind);
    look.AddDialog<game::BaseDialog>();
    look.title().SetText("اطلاعیه");
    std::string text;
    // The space at the end of each sentence separates the repeats and gives the text places to
    // wrap.
    for (int i = 0; i < paragraphs; ++i) text += "این یک متن آزمایشی برای دیدن چینش پنجره است. ";
    look.AddText(text);
    look.AddText("یادداشت", game::TextRole::Note);
    look.AddButton("تایید", game::ButtonStyle::Primary);
    look.AddButton("انصراف", game::ButtonStyle::Danger);
    look.AddCloseButton();
    return look.root();
  });
  manager().CreateDialog(kind);
  ShowSettled(kind);
  game::BaseDialog& d = dialog(kind);
  const engine::Rect screen(0, 0, 1080, 1920);
  const auto* panel = d.transform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  const engine::Rect panelRect = ScreenRect(*panel);
  EXPECT_TRUE(Inside(panelRect, screen));
  EXPECT_NEAR(panelRect.center().x, 540, 1);
  EXPECT_NEAR(panelRect.center().y, 960, 1);
  // Heights grow upwards, so starting at the panel's top edge lets the title bar pass the same
  // check as the others. Each part then hands on its lower edge: if the title bar ends at 1500,
  // the content may reach up to 1500.5 at most.
  float lastBottom = panelRect.yMax();
  for (const char* part : {"Panel/TitleBar", "Panel/Content", "Panel/Buttons"}) {
    const engine::Rect r = ScreenRect(*d.transform().Find(part));
    EXPECT_TRUE(Inside(r, panelRect)) << part;
    EXPECT_LE(r.yMax(), lastBottom + 0.5f) << part << " sits below the one before";
    EXPECT_GT(r.height, 40) << part;
    lastBottom = r.yMin();
  }
  for (game::TextLabel* label : d.GetComponentsInChildren<game::TextLabel>()) {
    const engine::Rect r = ScreenRect(*label);
    EXPECT_TRUE(Inside(r, panelRect)) << label->rawText();
    EXPECT_GE(label->fontSize(), 36) << "readable on a phone";
    // The wrapped text fits its rectangle.
    EXPECT_LE(label->preferredHeight(), r.height + 1) << label->rawText();
  }
  for (engine::Button* button : d.GetComponentsInChildren<engine::Button>()) {
    EXPECT_TRUE(Inside(ScreenRect(*button), panelRect));
  }
}

// The same checks run with one, four and nine sentences, so the panel must still fit the screen
// with the longest text.
INSTANTIATE_TEST_SUITE_P(TextLength, LookLayoutTest, testing::Values(1, 4, 9));

TEST_F(DialogPrefabsTest, ALongerTextMakesATallerPanel) {
  // Built straight under the dialog parent with a plain name, so neither a dialog kind nor the
  // manager's records are involved.
  game::DialogLook look(manager().DlgParent->transform(), "Probe");
  look.AddDialog<game::BaseDialog>();
  game::TextLabel& text = look.AddText("کوتاه");
  Step(2);
  // Kept before the text changes, since the same label and panel are measured again afterwards.
  const float shortHeight = ScreenRect(look.panel()).height;
  std::string longer;
  for (int i = 0; i < 80; ++i) longer += "کلمه ";
  text.SetText(longer);
  Step(2);
  // The margin of 50 demands real growth, more than rounding could produce.
  EXPECT_GT(ScreenRect(look.panel()).height, shortHeight + 50);
}

TEST_F(DialogPrefabsTest, ALocalisedTitleShowsItsKeyAndStaysAsLargeAsMade) {
  game::DialogLook look(manager().DlgParent->transform(), "Probe");
  look.AddDialog<game::BaseDialog>();
  // Read before Localize, so that the later comparison is with the size the look chose itself.
  const int made = look.title().fontSize();
  game::DialogLook::Localize(look.title(), "NoSuchKey");
  Step(2);
  EXPECT_EQ(look.title().text(), "NoSuchKey") << "a key the tables lack shows as it is";
  // The made size is the upper limit of the automatic fitting: a long translation may shrink the
  // title, but no lower than the minimum checked next, and a short one never enlarges it.
  EXPECT_EQ(look.title().resizeTextMaxSize(), made);
  EXPECT_GE(look.title().resizeTextMinSize(), 30);
}

}  // namespace
