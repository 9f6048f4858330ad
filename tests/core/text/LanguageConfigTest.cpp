// Text tables: lookups with fallbacks, name replacement, languages, fonts and table errors.
#include "core/text/LanguageConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/system/SystemLanguage.h"
#include "support/LogCapture.h"
#include "support/TextTables.h"

namespace {

using engine::SystemLanguage;
using game::LanguageConfig;
using testing_support::LogCapture;
using testing_support::ScopedTextTables;
using testing_support::StubLanguageRecord;

// Loads small table folders, and later the shipped tables, and checks what LanguageConfig returns
// for keys, languages, names and digits. LanguageConfig keeps its tables, current language and
// listeners in static members, so a test first builds a ScopedTextTables and then asks through the
// static calls. A record, where one is passed, supplies the saved language and the names. It is
// declared before the tables and so outlives them. The last tests scan the source tree and the
// JSON files to tie the keys in code to rows in the tables.
TEST(LanguageConfig, NewPlayerStartsInPersian) {
  StubLanguageRecord record;  // a new record holds 43
  ScopedTextTables tables("tables", &record);
  EXPECT_EQ(LanguageConfig::GetCurrentLanguage(), SystemLanguage::Unknown);
  EXPECT_EQ(static_cast<int32_t>(LanguageConfig::languageStr), 43);
  EXPECT_EQ(LanguageConfig::GetString("Word"), "پدر");
}

// No record is passed, so Persian here is the tables' own starting language and not a saved one.
TEST(LanguageConfig, WithoutARecordTheTablesStartInPersian) {
  ScopedTextTables tables("tables");
  EXPECT_EQ(LanguageConfig::GetCurrentLanguage(), SystemLanguage::Unknown);
}

// Persian has no enumerator of its own and runs under Unknown. LanguageTable is compared by
// position because its order matters, while FontCollect is looked up by language.
TEST(LanguageConfig, LanguagesAreTheEnumerationValuesWithTheirColumnsAndFonts) {
  struct Expected {
    SystemLanguage language;
    int32_t value;
    const char* column;
    const char* font;
  };
  // In the order of the language maps, which the language choice follows.
  const std::vector<Expected> expected{
      {SystemLanguage::Unknown, 43, "FA", "Font/vazir/Vazir-Bold"},
      {SystemLanguage::English, 10, "EN", "Font/Poetsen One"},
      {SystemLanguage::French, 14, "FR", "Font/Poetsen One"},
      {SystemLanguage::Spanish, 34, "ES", "Font/Poetsen One"},
      {SystemLanguage::German, 15, "DE", "Font/Poetsen One"},
      {SystemLanguage::Portuguese, 28, "PT", "Font/Poetsen One"},
      {SystemLanguage::Japanese, 22, "JP", "Font/Poetsen One"},
      {SystemLanguage::Korean, 23, "KR", "Font/Poetsen One"},
      {SystemLanguage::Russian, 30, "RU", "Font/Poetsen One"},
      {SystemLanguage::Italian, 21, "IT", "Font/Poetsen One"},
      {SystemLanguage::Chinese, 6, "CN", "Font/Poetsen One"},
  };
  ScopedTextTables tables("tables");
  // Sizes are asserted first, which ends the test on a mismatch, so the loop below cannot index
  // past the end of a shorter LanguageTable.
  ASSERT_EQ(LanguageConfig::LanguageTable.size(), expected.size());
  ASSERT_EQ(LanguageConfig::FontCollect.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].column);
    EXPECT_EQ(static_cast<int32_t>(expected[i].language), expected[i].value);
    EXPECT_EQ(LanguageConfig::LanguageTable[i].first, expected[i].language);
    EXPECT_EQ(LanguageConfig::ColumnName(expected[i].language), expected[i].column);
    EXPECT_EQ(LanguageConfig::FontCollect[expected[i].language], expected[i].font);
  }
  // A language without a column gives an empty name instead of an error.
  EXPECT_EQ(LanguageConfig::ColumnName(SystemLanguage::Arabic), "");
}

TEST(LanguageConfig, MissingKeyGivesTheKeyItself) {
  ScopedTextTables tables("tables");
  EXPECT_EQ(LanguageConfig::GetString("NoSuchKey"), "NoSuchKey");
  EXPECT_FALSE(LanguageConfig::IsContainKey("NoSuchKey"));
  // A key whose Persian cell is empty is missing in Persian only.
  EXPECT_EQ(LanguageConfig::GetString("OnlyEnglish"), "OnlyEnglish");
  EXPECT_FALSE(LanguageConfig::IsContainKey("OnlyEnglish"));
  // The same key now has a text, which shows that a missing text is judged per language and not
  // per row.
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::GetString("OnlyEnglish"), "English only");
  EXPECT_TRUE(LanguageConfig::IsContainKey("OnlyEnglish"));
  // A language the tables have no map for finds nothing.
  LanguageConfig::SetCurrentLanguage(SystemLanguage::Arabic);
  EXPECT_EQ(LanguageConfig::GetString("Word"), "Word");
  EXPECT_FALSE(LanguageConfig::IsContainKey("Word"));
}

TEST(LanguageConfig, StoryTableKeysAreFoundLikeAnyOther) {
  ScopedTextTables tables("tables");
  // The story table is optional, so its presence is asserted before a lookup that depends on it.
  ASSERT_TRUE(LanguageConfig::plotLanguageConfig.has_value());
  EXPECT_EQ(LanguageConfig::GetString("PlotLine"), "داستان");
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::GetString("PlotLine"), "Story");
}

TEST(LanguageConfig, RepeatedKeyKeepsTheFirstTextAndWarns) {
  // The capture has to exist before the tables, because the warnings are logged while they load.
  LogCapture log;
  ScopedTextTables tables("repeated");
  EXPECT_EQ(LanguageConfig::GetString("Repeated"), "اول");
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::GetString("Repeated"), "first") << "the story table's copy loses too";
  // A key repeated only across languages is no repeat: French has it from the story table.
  LanguageConfig::SetCurrentLanguage(SystemLanguage::French);
  EXPECT_EQ(LanguageConfig::GetString("Repeated"), "troisième");
  // FA and EN within the main table, EN again from the story table.
  EXPECT_EQ(log.CountContaining("\"Repeated\" repeated"), 3u);
}

// One naming case: the test's name, the key to look up, the two names in the record and the text
// expected in each language.
struct NameCase {
  const char* name;
  const char* key;
  const char* catName;
  const char* castleName;
  const char* persian;
  const char* english;
};

class LanguageConfigNames : public testing::TestWithParam<NameCase> {};

// Both names are stored before the tables are built over the record. The same key is then read in
// two languages, since the names must go into either text.
TEST_P(LanguageConfigNames, ReplacesTheRecordsNames) {
  const NameCase& c = GetParam();
  StubLanguageRecord record;
  record.storedCatName = c.catName;
  record.storedCastleName = c.castleName;
  ScopedTextTables tables("tables", &record);
  EXPECT_EQ(LanguageConfig::GetString(c.key), c.persian);
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::GetString(c.key), c.english);
}

// In the last case the greeting's #CatName first becomes #CastleName and then Gildmere, so the
// cat's name has to go in before the castle's. The reverse order would leave #CastleName in the
// text. The closing lambda gives each case a readable test name, which must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageConfigNames,
    testing::Values(
        NameCase{"CatName", "Greeting", "Misha", "", "سلام Misha", "Hello Misha"},
        NameCase{"CastleName", "CastleTitle", "", "Gildmere", "قلعهٔ Gildmere", "Gildmere Castle"},
        NameCase{"Both", "NamesBoth", "Misha", "Gildmere", "Misha در Gildmere زندگی می‌کند",
                 "Misha lives in Gildmere"},
        NameCase{"EmptyNameRemovesTheMarker", "Greeting", "", "", "سلام ", "Hello "},
        // A cat named after the castle marker: names go in one after the other, as the
        // record holds them.
        NameCase{"CatNamedLikeTheMarker", "Greeting", "#CastleName", "Gildmere", "سلام Gildmere",
                 "Hello Gildmere"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// No record is not the same as an empty name: without a record the marker stays in the text, while
// an empty name removes it.
TEST(LanguageConfig, OutsideTheGameTheMarkersStay) {
  ScopedTextTables tables("tables");
  EXPECT_EQ(LanguageConfig::GetString("Greeting"), "سلام #CatName");
}

// Both variants share the single Chinese column, so loading turns either of them into Chinese. The
// record is corrected in memory, and the zero saves show that it reaches storage only with some
// later save.
TEST(LanguageConfig, SavedChineseVariantsRunAsChineseAndAreWrittenBack) {
  for (const SystemLanguage saved : {SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional}) {
    StubLanguageRecord record;
    record.storedLanguage = saved;
    ScopedTextTables tables("tables", &record);
    EXPECT_EQ(LanguageConfig::GetCurrentLanguage(), SystemLanguage::Chinese);
    EXPECT_EQ(record.storedLanguage, SystemLanguage::Chinese);
    EXPECT_EQ(record.saves, 0) << "loading writes the language back without saving";
    EXPECT_EQ(LanguageConfig::GetString("Greeting"), "你好");
  }
}

// Arabic has no map at all. The fallback is English and not the Persian a new player gets, and the
// record is changed to match.
TEST(LanguageConfig, SavedLanguageWithoutATableFallsBackToEnglish) {
  StubLanguageRecord record;
  record.storedLanguage = SystemLanguage::Arabic;
  ScopedTextTables tables("tables", &record);
  EXPECT_EQ(LanguageConfig::GetCurrentLanguage(), SystemLanguage::English);
  EXPECT_EQ(record.storedLanguage, SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::GetString("Word"), "Father");
}

// Unlike Arabic, German does have a map and a column name, but no texts in this folder. Having a
// map is therefore not enough for a saved language to be kept.
TEST(LanguageConfig, SavedLanguageWhoseColumnIsEmptyFallsBackToEnglish) {
  StubLanguageRecord record;
  record.storedLanguage = SystemLanguage::German;  // chosen when the dialog still offered it
  ScopedTextTables tables("tables", &record);
  EXPECT_EQ(LanguageConfig::GetCurrentLanguage(), SystemLanguage::English);
  EXPECT_EQ(record.storedLanguage, SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::GetString("Word"), "Father") << "no raw keys";
}

// One empty cell is enough to keep a language out of the shipped list. Each part has its own
// block, so the first tables are gone before the second are loaded.
TEST(LanguageConfig, OnlyColumnsWithATextOnEveryRowAreShipped) {
  {
    // English has every row; Persian misses one, Chinese has one; the rest are empty.
    ScopedTextTables tables("tables");
    EXPECT_EQ(LanguageConfig::ShippedLanguages(), std::vector<SystemLanguage>{SystemLanguage::English});
  }
  {
    LogCapture log;
    ScopedTextTables tables("broken");
    // With no rows, "a text on every row" would hold for every language, so the empty table needs
    // its own answer.
    EXPECT_TRUE(LanguageConfig::ShippedLanguages().empty()) << "a table without rows ships nothing";
  }
}

TEST(LanguageConfig, ChangeLangageStoresSavesThenNotifies) {
  StubLanguageRecord record;
  ScopedTextTables tables("tables", &record);
  std::vector<int> savesSeenByListener;
  // The listener notes the save count at the moment it is called, which makes the order of saving
  // and notifying visible afterwards.
  const int token = LanguageConfig::OnLocalize.Add([&] {
    savesSeenByListener.push_back(record.saves);
    EXPECT_EQ(LanguageConfig::GetCurrentLanguage(), SystemLanguage::English);
  });
  LanguageConfig::ChangeLangage(SystemLanguage::English);
  // The listener holds references to locals of this test, so it must leave the static list before
  // they go out of scope.
  LanguageConfig::OnLocalize.Remove(token);
  EXPECT_EQ(record.storedLanguage, SystemLanguage::English);
  // The one save already holds English, so the language was stored in the record before saving.
  EXPECT_EQ(record.savedLanguages, std::vector<SystemLanguage>{SystemLanguage::English});
  // A single entry of 1 means one notice, sent after the save; a notice sent before it would have
  // recorded 0.
  EXPECT_EQ(savesSeenByListener, std::vector<int>{1});
  EXPECT_EQ(LanguageConfig::GetString("Word"), "Father");
}

// This is the quiet half of ChangeLangage: it switches the lookups but stores nothing, saves
// nothing and calls no listener.
TEST(LanguageConfig, SetCurrentLanguageTouchesNeitherRecordNorLabels) {
  StubLanguageRecord record;
  ScopedTextTables tables("tables", &record);
  int notices = 0;
  const int token = LanguageConfig::OnLocalize.Add([&] { ++notices; });
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  LanguageConfig::OnLocalize.Remove(token);
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(record.storedLanguage, SystemLanguage::Unknown);
  EXPECT_EQ(record.saves, 0);
}

// With no record there is nothing to store or save, but listeners are still told so that labels
// can refresh.
TEST(LanguageConfig, ChangeLangageOutsideTheGameOnlyNotifies) {
  ScopedTextTables tables("tables");
  int notices = 0;
  const int token = LanguageConfig::OnLocalize.Add([&] { ++notices; });
  LanguageConfig::ChangeLangage(SystemLanguage::German);
  LanguageConfig::OnLocalize.Remove(token);
  EXPECT_EQ(notices, 1);
  // German is kept although its column is empty here. The fallback to English applies when a saved
  // language is loaded, not when one is chosen at run time.
  EXPECT_EQ(LanguageConfig::GetCurrentLanguage(), SystemLanguage::German);
}

// A table that cannot be parsed must not stop the program: the error is logged and every lookup
// falls back to its key.
TEST(LanguageConfig, UnreadableMainTableIsLoggedAndLeavesEmptyTables) {
  LogCapture log;
  ScopedTextTables tables("broken");
  EXPECT_TRUE(log.Contains("not valid JSON"));
  EXPECT_TRUE(LanguageConfig::languageConfig.empty());
  // The language maps exist even without rows, so code that walks them still finds all eleven.
  EXPECT_EQ(LanguageConfig::LanguageTable.size(), 11u) << "every language still has its map";
  EXPECT_EQ(LanguageConfig::GetString("A"), "A");
}

TEST(LanguageConfig, BadRowsAreSkippedAndTheRestLoads) {
  LogCapture log;
  ScopedTextTables tables("badrows");
  EXPECT_TRUE(log.Contains("row 0 is not an object"));
  EXPECT_TRUE(log.Contains("row 1 has no key"));
  EXPECT_TRUE(log.Contains("row 2 column EN is not text"));
  // Rows 0 and 1 are dropped whole. Row 2 stays and loses only its EN cell, which is why Numeric
  // still has its Persian text below.
  ASSERT_EQ(LanguageConfig::languageConfig.size(), 3u);
  EXPECT_EQ(LanguageConfig::GetString("Good"), "خوب");
  EXPECT_EQ(LanguageConfig::GetString("Numeric"), "عدد");
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::GetString("Numeric"), "Numeric");
  // Absent columns are no error either; the row loads with the cells it has.
  EXPECT_EQ(LanguageConfig::GetString("Partial"), "only english, other columns absent");
}

// This folder has no story table. The optional stays empty and nothing is logged about it, whereas
// a missing main table is an error.
TEST(LanguageConfig, MissingStoryTableIsSkippedQuietly) {
  LogCapture log;
  ScopedTextTables tables("badrows");
  EXPECT_FALSE(LanguageConfig::plotLanguageConfig.has_value());
  EXPECT_FALSE(log.Contains("Plot"));
}

TEST(LanguageConfig, MissingMainTableIsAnError) {
  LogCapture log;
  ScopedTextTables tables("no-such-folder");
  // At least one error is asked for, so the test does not depend on how many messages a failed
  // load writes.
  EXPECT_GE(log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(LanguageConfig::languageConfig.empty());
  EXPECT_EQ(LanguageConfig::GetString("Word"), "Word");
}

// The shipped tables: every key the screens use has its Persian and English text.
TEST(LanguageConfigShipped, ScreensKeysHavePersianAndEnglish) {
  // Started before the load so that the two counts below cover it; a repeated key would already
  // fail the warning count.
  LogCapture log;
  ScopedTextTables tables("");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
  ASSERT_TRUE(LanguageConfig::plotLanguageConfig.has_value());
  const std::vector<std::string> keys{
      "LoadingDlg_Loading",     "MainLoadingText1",         "MainLoadingText2",
      "MainLoadingText3",       "MainLoadingText4",         "MainLoadingText5",
      "Main_Updating",          "SettingDlg_Version",       "RenameDlg_DisplayName",
      "RenameDlg_CatsName",     "RenameDlg_CastlesName",    "RenameDlg_CatDefaultName",
      "RenameDlg_CastlesDefaultName"};
  for (const SystemLanguage language : {SystemLanguage::Unknown, SystemLanguage::English}) {
    LanguageConfig::SetCurrentLanguage(language);
    for (const std::string& key : keys) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(LanguageConfig::IsContainKey(key));
      // A failed lookup returns the key, so a result that differs from the key proves that a text
      // was found. A text spelled exactly like its key would fail here too.
      EXPECT_NE(LanguageConfig::GetString(key), key);
    }
  }
  LanguageConfig::SetCurrentLanguage(SystemLanguage::Unknown);
  // The version number is put into this text, so a translation that loses the placeholder would
  // show no number.
  EXPECT_NE(LanguageConfig::GetString("SettingDlg_Version").find("{0}"), std::string::npos);
  // Persian letters, not their Arabic look-alikes.
  for (const auto& row : LanguageConfig::languageConfig) {
    SCOPED_TRACE(row.Key);
    // These two bytes are U+064A in UTF-8. Persian writes U+06CC, which looks alike in many
    // positions but compares as a different letter.
    EXPECT_EQ(row.FA.find("\xD9\x8A"), std::string::npos) << "Arabic yeh";
    // U+0643, where Persian uses U+06A9.
    EXPECT_EQ(row.FA.find("\xD9\x83"), std::string::npos) << "Arabic kaf";
  }
}

// The label keys the code looks up: the key arguments of the lookup calls in src/, written as
// text or as a named constant; keys built at run time are listed by the test.
std::set<std::string> KeysUsedBySource() {
  // Format is listed with its class name because a bare Format( would also match calls of other
  // functions. The rest match with or without a qualifier.
  static const std::vector<std::string> lookups{"Localize", "SetKey", "SetKeyString", "GetString",
                                                "IsContainKey", "KeyedRow", "BuildPresenter", "LanguageConfig::Format"};
  // Calls are searched file by file, but a constant may be defined in another file than the call
  // that uses it, so the joined text is kept as well.
  std::string all;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(GM_SOURCE_DIR) / "src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    all += files.back();
  }
  // Group 1 is the text between the quotes. A backslash is taken together with the character after
  // it, so an escaped quote does not end the literal.
  const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  // Named constants are recognised by their spelling alone: a k followed by a capital letter.
  const std::regex constant(R"(\b(k[A-Z]\w*)\b)");
  std::set<std::string> keys;
  for (const std::string& text : files) {
    for (const std::string& name : lookups) {
      const std::regex call("\\b" + name + "\\(");
      for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
        // The settings store's GetString takes a setting's name and default, not a label key.
        static const std::string prefs = "PlayerPrefs::";
        const auto at = static_cast<std::size_t>(m->position());
        // The size check comes first because the subtraction is unsigned and would wrap around for
        // a call near the start of a file.
        if (at >= prefs.size() && text.compare(at - prefs.size(), prefs.size(), prefs) == 0) continue;
        // The arguments, up to the matching parenthesis.
        std::size_t end = static_cast<std::size_t>(m->position() + m->length());
        // Depth starts at 1 for the parenthesis the match has already taken, so nested calls are
        // passed over. The scan ends one past the closing parenthesis: for GetString("Word") the
        // arguments are "Word" in its quotes and the final parenthesis.
        for (int depth = 1; end < text.size() && depth > 0; ++end) depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
        const std::string args = text.substr(static_cast<std::size_t>(m->position() + m->length()),
                                             end - static_cast<std::size_t>(m->position() + m->length()));
        for (auto l = std::sregex_iterator(args.begin(), args.end(), literal); l != std::sregex_iterator(); ++l) {
          const std::string before = args.substr(0, static_cast<std::size_t>(l->position()));
          const std::string after = args.substr(static_cast<std::size_t>(l->position() + l->length()));
          // A literal next to a plus sign is only a piece of a key. For "MainLoadingText" + n the
          // piece has no row of its own, so taking it as a key would report a false gap. Spaces
          // and line breaks around the plus are skipped.
          const bool joined = after.find_first_not_of(" \n") != std::string::npos &&
                              after[after.find_first_not_of(" \n")] == '+';
          const bool appended = before.find_last_not_of(" \n") != std::string::npos &&
                                before[before.find_last_not_of(" \n")] == '+';
          if (!joined && !appended && !(*l)[1].str().empty()) keys.insert((*l)[1].str());
        }
        for (auto c = std::sregex_iterator(args.begin(), args.end(), constant); c != std::sregex_iterator(); ++c) {
          // Accepts both forms of definition: kTitle = "Word" and kTitle{"Word"} each yield Word.
          // A constant that is not set to a literal this way adds no key.
          const std::regex definition("\\b" + (*c)[1].str() + "\\s*(?:=|\\{)\\s*\"([^\"]+)\"");
          std::smatch found;
          if (std::regex_search(all, found, definition)) keys.insert(found[1].str());
        }
      }
    }
  }
  return keys;
}

// Every shipped language has a text for every key, and every key the code looks up is there.
TEST(LanguageConfigShipped, EveryShippedLanguageIsCompleteAndHasEveryKeyTheCodeUses) {
  LogCapture log;
  ScopedTextTables tables("");
  // The comparison includes the order, which is that of the language maps: Persian before English.
  EXPECT_EQ(LanguageConfig::ShippedLanguages(),
            (std::vector<SystemLanguage>{SystemLanguage::Unknown, SystemLanguage::English}));

  // Read again on its own, column by column, so a loader fault cannot hide a gap.
  std::ifstream in(std::filesystem::path(GM_SOURCE_DIR) / "resources/Config/Language/LanguageConfig.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  std::set<std::string> tableKeys;
  for (const nlohmann::json& row : table["data"]) {
    const std::string key = row["Key"].get<std::string>();
    tableKeys.insert(key);
    for (const SystemLanguage language : LanguageConfig::ShippedLanguages()) {
      const std::string column(LanguageConfig::ColumnName(language));
      // The presence check must come first, because reading an absent member of a const JSON
      // object is not allowed.
      EXPECT_TRUE(row.contains(column) && !row[column].get<std::string>().empty()) << key << " in " << column;
    }
  }

  std::set<std::string> used = KeysUsedBySource();
  // Without this floor, a scan that found nothing would leave the loop below with hardly anything
  // to check and the test would pass.
  ASSERT_GT(used.size(), 40u) << "the scan finds the lookups";
  // Built at run time: "MainLoadingText" and a digit from 1 to 5.
  for (int n = 1; n <= 5; ++n) used.insert("MainLoadingText" + std::to_string(n));
  for (const std::string& key : used) {
    // Only the main table's rows count here, so a key found in the story table alone is still
    // reported.
    EXPECT_TRUE(tableKeys.contains(key)) << key << " is looked up but has no row";
    for (const SystemLanguage language : LanguageConfig::ShippedLanguages()) {
      LanguageConfig::SetCurrentLanguage(language);
      EXPECT_NE(LanguageConfig::GetString(key), key) << key << " in " << LanguageConfig::ColumnName(language);
    }
  }
}

// The digits the tables write: a Persian text writes its numbers in Persian digits (only a
// placeholder such as "{0}" stands in Latin ones), every other language in Latin digits; the
// numbers the game puts into a text follow the same rule.
TEST(LanguageConfigShipped, PersianTextsWritePersianDigitsAndTheOthersLatinOnes) {
  // Covers plain placeholders and those with a width or format, such as {0,5} or {0:F2}. They are
  // cut out before the check, since their Latin index would otherwise fail every Persian text that
  // has one.
  const std::regex placeholder(R"(\{\d+[^}]*\})");
  const std::regex latin("[0-9]");
  // Persian digits first, then the Arabic ones, which are separate characters even where they look
  // the same. Each takes two bytes in UTF-8, so they are searched as strings; a character class
  // over bytes would match halves of other letters.
  const std::string persianDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹", "٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
  for (const char* file : {"resources/Config/Language/LanguageConfig.json", "resources/Config/Plot/LanguageConfig.json"}) {
    std::ifstream in(std::filesystem::path(GM_SOURCE_DIR) / file);
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const nlohmann::json& row : table["data"]) {
      for (auto it = row.begin(); it != row.end(); ++it) {
        // The key is an identifier and not a translated text, so the digit rule does not apply to
        // it.
        if (it.key() == "Key" || !it->is_string()) continue;
        const std::string text = std::regex_replace(it->get<std::string>(), placeholder, "");
        SCOPED_TRACE(std::string(file) + " " + row["Key"].get<std::string>() + " " + it.key());
        if (it.key() == "FA") {
          EXPECT_FALSE(std::regex_search(text, latin)) << text;
        } else {
          for (const std::string& digit : persianDigits) EXPECT_EQ(text.find(digit), std::string::npos) << text;
        }
      }
    }
  }
}

TEST(LanguageConfig, FormatWritesTheNumbersInTheLanguagesDigits) {
  ScopedTextTables tables("");
  LanguageConfig::SetCurrentLanguage(SystemLanguage::Unknown);
  EXPECT_EQ(LanguageConfig::Format("EnterGameDlg_level", {"12"}), "مرحله ۱۲");
  // Only the digits change; the dots of a version number stay as they are.
  EXPECT_EQ(LanguageConfig::LocalDigits("1.0.9"), "۱.۰.۹");
  LanguageConfig::SetCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(LanguageConfig::Format("EnterGameDlg_level", {"12"}), "Level 12");
  // A missing key comes back as it is, and the arguments go unused.
  EXPECT_EQ(LanguageConfig::Format("Missing", {"12"}), "Missing");
  // PersianDigits converts whatever the current language is, here English, while LocalDigits
  // follows that language.
  EXPECT_EQ(LanguageConfig::PersianDigits("x 0123456789"), "x ۰۱۲۳۴۵۶۷۸۹");
  // The language is static state, so it is set back to Persian for whatever runs next.
  LanguageConfig::SetCurrentLanguage(SystemLanguage::Unknown);
}

}  // namespace
