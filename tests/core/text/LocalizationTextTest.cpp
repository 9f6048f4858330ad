// Localised labels: the key's text in the current language, its font, and refreshes.
#include "core/text/LocalizationText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/LanguageConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "support/EngineFixture.h"
#include "support/RecordingTextLabel.h"
#include "support/TextTables.h"
#include "text/Utf8.h"

namespace {

using engine::SystemLanguage;
using game::LanguageConfig;
using game::LocalizationText;
using testing_support::RecordingTextLabel;
using testing_support::ScopedTextTables;
using testing_support::StubLanguageRecord;

// Each case puts the component on an object of its own with a recording label, steps one frame so
// that its start-up work runs, then changes the key or the language and reads back what the
// recorder holds. The recorder's storedText is the text as written, while text() is what is shown,
// so the two differ in Persian and agree in English. No case picks a language before its first
// frame, and that frame gives Persian. The language and its listeners are static state, which is
// why a change reaches the label without a further step.
const std::string kPedarShown = text::Utf8::Encode(U"\uFEAD\uFEAA\uFB58");

class LocalizationTextTest : public testing_support::EngineFixture {
 protected:
  // A label on its own object; `configure` runs before its first frame, as a designer's
  // settings would.
  LocalizationText& MakeLabel(const std::string& key, bool open = true, bool forceSize = false) {
    auto& go = engine::GameObject::Create("Label");
    auto& localized = go.AddComponent<LocalizationText>();
    auto label = std::make_unique<RecordingTextLabel>();
    // Wide enough that the one-word Persian texts used here stay on one line.
    label->width = 40;
    label->storedText = "designed";
    // Ownership passes to the component, so later checks reach the recorder through LabelOf.
    localized.SetLabel(std::move(label));
    localized.KeyString = key;
    localized.IsOpenLocalize = open;
    localized.IsForceStaticFontSize = forceSize;
    return localized;
  }
  // The cast is unchecked. It holds because MakeLabel installs a RecordingTextLabel on every
  // component it returns.
  static RecordingTextLabel& LabelOf(LocalizationText& localized) {
    return *static_cast<RecordingTextLabel*>(localized.label());
  }

  // Declared before the tables because they take its address. Members are destroyed in reverse
  // order, so the record outlives them.
  StubLanguageRecord record;
  ScopedTextTables tables{"tables", &record};
};

TEST_F(LocalizationTextTest, ShowsTheKeysTextShapedAndKeepsItAsItsOwn) {
  auto& localized = MakeLabel("Word");
  Step();
  EXPECT_EQ(localized.text(), kPedarShown);
  // The label keeps the logical spelling. Shaping is applied when the text is read, so it can be
  // shaped anew for another language.
  EXPECT_EQ(LabelOf(localized).storedText, "پدر");
}

TEST_F(LocalizationTextTest, MissingKeyShowsTheKey) {
  auto& localized = MakeLabel("NoSuchKey");
  Step();
  EXPECT_EQ(localized.text(), "NoSuchKey");
  // The fallback to the key happens on reading and is not written to the label.
  EXPECT_EQ(LabelOf(localized).storedText, "designed");
}

TEST_F(LocalizationTextTest, WithoutAKeyShowsItsOwnText) {
  auto& localized = MakeLabel("");
  Step();
  EXPECT_EQ(localized.text(), "designed");
  localized.SetText("set by a dialog");
  EXPECT_EQ(localized.text(), "set by a dialog");
}

TEST_F(LocalizationTextTest, LanguageChangeRefreshesTextAndFont) {
  auto& localized = MakeLabel("Word");
  Step();
  LanguageConfig::ChangeLangage(SystemLanguage::English);
  // No step comes between the change and this check, so the refresh has to happen inside the call.
  EXPECT_EQ(LabelOf(localized).storedText, "Father");
  EXPECT_EQ(LabelOf(localized).fontPath, "Font/Poetsen One");
  EXPECT_EQ(localized.text(), "Father") << "English is shown as it is";
  EXPECT_EQ(record.storedLanguage, SystemLanguage::English);
}

TEST_F(LocalizationTextTest, NotLocalisedLabelKeepsItsDesignedTextThroughChanges) {
  auto& localized = MakeLabel("Word", /*open=*/false);
  Step();
  LanguageConfig::ChangeLangage(SystemLanguage::English);
  EXPECT_EQ(localized.text(), "designed");
  EXPECT_EQ(LabelOf(localized).storedText, "designed");
  // Stronger than comparing the text: it shows that the label was not even rewritten with the same
  // value.
  EXPECT_EQ(LabelOf(localized).setTextCalls, 0);
}

TEST_F(LocalizationTextTest, PersianFixedSizeThenEnglishRestoresDesignedSpacing) {
  auto& localized = MakeLabel("Word", true, /*forceSize=*/true);
  Step();  // first frame: designed spacing 1.3 recorded, Persian font applied
  RecordingTextLabel& label = LabelOf(localized);
  // The designed spacing must be recorded before the Persian font sets it to 1.0. Otherwise the
  // return to English would have 1.0 to restore instead of 1.3.
  EXPECT_EQ(localized.defaultLineSpace(), 1.3f);
  EXPECT_EQ(label.fontPath, "Font/vazir/Vazir-Bold");
  EXPECT_EQ(label.size, 32);
  EXPECT_FALSE(label.bestFit);
  EXPECT_EQ(label.spacing, 1.0f);
  // The component had no Persian font of its own, so the shared path is now in its field.
  EXPECT_EQ(localized.FarsiFont, "Font/vazir/Vazir-Bold");

  LanguageConfig::ChangeLangage(SystemLanguage::English);
  EXPECT_EQ(label.spacing, 1.3f);
  EXPECT_EQ(label.fontPath, "Font/Poetsen One");
  EXPECT_FALSE(label.bestFit);
  EXPECT_EQ(localized.EnglishFont, "Font/Poetsen One");
}

TEST_F(LocalizationTextTest, PersianWithoutFixedSizeUsesBestFit) {
  auto& localized = MakeLabel("Word");
  Step();
  EXPECT_TRUE(LabelOf(localized).bestFit);
  // The forced case gets size 32 without best fit; here best fit is on and the size is 24.
  EXPECT_EQ(LabelOf(localized).size, 24);
  EXPECT_EQ(LabelOf(localized).spacing, 1.0f);
}

TEST_F(LocalizationTextTest, LabelsOwnFontWinsOverTheSharedOne) {
  auto& localized = MakeLabel("Word");
  // Set before the first frame, because an empty field is filled with the shared path once its
  // language is applied.
  localized.EnglishFont = "Font/Custom";
  localized.JapaneseFont = "Font/CustomJP";
  Step();
  LanguageConfig::ChangeLangage(SystemLanguage::English);
  EXPECT_EQ(LabelOf(localized).fontPath, "Font/Custom");
  LanguageConfig::ChangeLangage(SystemLanguage::Japanese);
  EXPECT_EQ(LabelOf(localized).fontPath, "Font/CustomJP");
  LanguageConfig::ChangeLangage(SystemLanguage::French);
  EXPECT_EQ(LabelOf(localized).fontPath, "Font/Custom") << "other languages use the English font";
}

TEST_F(LocalizationTextTest, SetKeyStringRefreshesAtOnce) {
  auto& localized = MakeLabel("Word");
  Step();
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  localized.SetKeyString("Greeting");
  // The trailing space of the table's text is kept, and the font follows the new language in the
  // same call.
  EXPECT_EQ(LabelOf(localized).storedText, "Hello ");
  EXPECT_EQ(LabelOf(localized).fontPath, "Font/Poetsen One");
}

TEST_F(LocalizationTextTest, DestroyedLabelStopsListening) {
  auto& localized = MakeLabel("Word");
  Step();
  // Compared as a difference, so listeners that belong to others do not matter.
  const std::size_t before = LanguageConfig::OnLocalize.Count();
  engine::Object::Destroy(&localized.gameObject());
  // Gives the destruction a frame to take effect before the listeners are counted.
  Step();
  EXPECT_EQ(LanguageConfig::OnLocalize.Count(), before - 1);
  LanguageConfig::ChangeLangage(SystemLanguage::English);  // nothing left to call
}

}  // namespace
