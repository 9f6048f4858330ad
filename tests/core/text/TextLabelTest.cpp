// The game's text label: what the toolkit draws is its text shaped for the current language, or
// its key's text when it is localised; the adapter drives it weakly.
#include "core/text/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/TextTables.h"
#include "text/Utf8.h"

namespace {

using engine::SystemLanguage;
using game::LanguageConfig;
using game::TextLabel;

// A label is built on an object with a rectangle, given text directly or through a localised key,
// and read back as drawn with text() and as written with rawText(). The rectangle's width decides
// where Persian text breaks, so each case picks a width. The current language is static state, so
// the cases that change it set it back to Unknown before they end.
const std::string kPedarShown = text::Utf8::Encode(U"\uFEAD\uFEAA\uFB58");

class TextLabelTest : public testing_support::EngineFixture {
 protected:
  TextLabel& MakeLabel(float width) {
    auto& go = engine::GameObject::Create<engine::RectTransform>("Label");
    // The cast holds because the object was created with a RectTransform as its transform.
    static_cast<engine::RectTransform&>(go.transform()).SetSizeDelta({width, 400});
    return go.AddComponent<TextLabel>();
  }

  // Comes before the tables, which keep its address.
  testing_support::StubLanguageRecord record;
  testing_support::ScopedTextTables tables{"tables", &record};
};

TEST_F(TextLabelTest, PersianIsDrawnShapedAndKeptAsWritten) {
  TextLabel& label = MakeLabel(400);
  label.SetText("پدر");
  EXPECT_EQ(label.text(), kPedarShown);
  EXPECT_EQ(label.rawText(), "پدر");
}

TEST_F(TextLabelTest, OtherLanguagesAreDrawnAsWritten) {
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  TextLabel& label = MakeLabel(400);
  label.SetText("پدر");
  EXPECT_EQ(label.text(), "پدر");
  LanguageConfig::SetCurrentLanguage(SystemLanguage::Unknown);
}

TEST_F(TextLabelTest, ALongPersianTextIsBrokenIntoTheLinesTheLabelShows) {
  TextLabel& label = MakeLabel(120);
  label.SetText("پدر پدر پدر پدر پدر پدر پدر پدر");
  const std::string shown = label.text();
  // Eight words do not fit in 120 units, so at least one break has to be put in.
  EXPECT_NE(shown.find('\n'), std::string::npos);
  EXPECT_NE(shown.find(kPedarShown), std::string::npos);
  EXPECT_EQ(shown.find("پدر"), std::string::npos) << "every line is shaped";
}

TEST_F(TextLabelTest, ALocalisedLabelShowsItsKeyInTheCurrentLanguage) {
  TextLabel& label = MakeLabel(400);
  auto& localized = label.gameObject().AddComponent<game::LocalizationText>();
  // The adapter has to be in place before the key is set, because setting the key refreshes the
  // label through it.
  localized.SetLabel(TextLabel::Adapter(label));
  localized.SetKeyString("Word");
  EXPECT_EQ(label.text(), kPedarShown);
  LanguageConfig::ChangeLangage(SystemLanguage::English);
  EXPECT_EQ(label.text(), "Father");
  LanguageConfig::ChangeLangage(SystemLanguage::Unknown);
}

TEST_F(TextLabelTest, TheAdapterOutlivesItsLabelQuietly) {
  TextLabel& label = MakeLabel(400);
  label.SetText("x");
  // The adapter is owned here, apart from the label, and does not keep the label alive.
  std::unique_ptr<game::ITextLabel> adapter = TextLabel::Adapter(label);
  EXPECT_EQ(adapter->text(), "x");
  // Destroyed at once, with no step needed, so the calls below meet a label that is gone: reading
  // gives empty text, writing does nothing and rich text reports false.
  engine::Object::DestroyImmediate(&label.gameObject());
  EXPECT_EQ(adapter->text(), "");
  adapter->SetText("y");
  EXPECT_FALSE(adapter->supportRichText());
}

}  // namespace
