// The text tables and the current language.
#include "core/text/LanguageConfig.h"

#include <algorithm>
#include <array>

#include "core/text/CompositeFormat.h"
#include "core/text/LanguageConfigDataList.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"

namespace game {

namespace {

using engine::SystemLanguage;
using Column = std::string LanguageConfigData::*;

// Ties each language to its column name, its member in a table row and its font. Load takes the
// fonts from these rows, DicInit makes one text map per row, and AddRows fills the maps by
// position, so LanguageTable must keep this order. Lookups then go through FindTexts with the
// current language, which Load takes from the record and ChangeLangage replaces.
struct LanguageInfo {
  SystemLanguage language;
  const char* columnName;
  Column column;
  const char* font;
};

constexpr const char* kPersianFont = "Font/vazir/Vazir-Bold";
constexpr const char* kLatinFont = "Font/Poetsen One";

// In the order the language choice shows them.
constexpr std::array<LanguageInfo, 11> kLanguages{{
    {SystemLanguage::Unknown, "FA", &LanguageConfigData::FA, kPersianFont},
    {SystemLanguage::English, "EN", &LanguageConfigData::EN, kLatinFont},
    {SystemLanguage::French, "FR", &LanguageConfigData::FR, kLatinFont},
    {SystemLanguage::Spanish, "ES", &LanguageConfigData::ES, kLatinFont},
    {SystemLanguage::German, "DE", &LanguageConfigData::DE, kLatinFont},
    {SystemLanguage::Portuguese, "PT", &LanguageConfigData::PT, kLatinFont},
    {SystemLanguage::Japanese, "JP", &LanguageConfigData::JP, kLatinFont},
    {SystemLanguage::Korean, "KR", &LanguageConfigData::KR, kLatinFont},
    {SystemLanguage::Russian, "RU", &LanguageConfigData::RU, kLatinFont},
    {SystemLanguage::Italian, "IT", &LanguageConfigData::IT, kLatinFont},
    {SystemLanguage::Chinese, "CN", &LanguageConfigData::CN, kLatinFont},
}};

// Writes only when GM_DEV_BUILD is nonzero; callers build the line in either case.
void DevelopmentLog(const std::string& line) {
#if GM_DEV_BUILD
  engine::Debug::Log(line);
#else
  (void)line;
#endif
}

void ReplaceAll(std::string& text, std::string_view marker, const std::string& value) {
  std::size_t at = 0;
  while ((at = text.find(marker, at)) != std::string::npos) {
    text.replace(at, marker.size(), value);
    // Continues after the inserted value, so a name that itself contains the marker cannot make
    // the loop endless.
    at += value.size();
  }
}

}  // namespace

// The order matters: the saved language can be checked only after DicInit has filled the maps, and
// the result goes back to the record last. Unlike ChangeLangage, this neither asks the record to
// save nor raises OnLocalize.
void LanguageConfig::Load() {
  FontCollect.clear();
  for (const LanguageInfo& info : kLanguages) {
    FontCollect[info.language] = info.font;
  }

  // Without a record the language is Unknown, which is the Persian row of kLanguages.
  languageStr = record_ ? record_->language() : SystemLanguage::Unknown;
  // The tables have one Chinese column. Left as they are, these two values would find no map and
  // end up as English.
  if (languageStr == SystemLanguage::ChineseSimplified ||
      languageStr == SystemLanguage::ChineseTraditional) {
    languageStr = SystemLanguage::Chinese;
  }
  DevelopmentLog(std::string("Processing Language Infos...") +
                 engine::SystemLanguageName(languageStr) + "   operation language : " +
                 engine::SystemLanguageName(engine::Application::systemLanguage()));

  languageConfig.clear();
  if (auto rows = ReadTable(MainTablePath)) {
    languageConfig = std::move(*rows);
  } else {
    engine::Debug::LogError("LanguageConfig: the main text table could not be read");
  }
  // Reset first, so a repeated load cannot keep an old story table. A missing one is not logged
  // here.
  plotLanguageConfig.reset();
  if (engine::Resources::Exists(PlotTablePath)) {
    plotLanguageConfig = ReadTable(PlotTablePath);
  }

  DicInit();

  const TextMap* current = FindTexts(languageStr);
  // An empty map counts only when the main table has rows; otherwise a failed read would turn the
  // player's saved language into English.
  if (current == nullptr || (current->empty() && !languageConfig.empty())) {
    languageStr = SystemLanguage::English;
  }
  if (record_) {
    record_->SetLanguage(languageStr);
  }
}

// Rebuilds every map from the rows already read. The main table goes in first, so its text wins
// when the story table has the same key.
void LanguageConfig::DicInit() {
  LanguageTable.clear();
  for (const LanguageInfo& info : kLanguages) {
    LanguageTable.emplace_back(info.language, TextMap{});
  }
  AddRows(languageConfig, MainTablePath);
  if (plotLanguageConfig) {
    AddRows(*plotLanguageConfig, PlotTablePath);
  }
}

std::string LanguageConfig::Format(std::string_view key, const std::vector<std::string>& arguments) {
  const std::string format = GetString(key);
  // Digits are converted last because Apply recognises only ASCII digits in placeholders. The
  // message's own digits change too: in Persian, "{0}/5" with "12" comes out wholly in Persian
  // digits.
  return LocalDigits(CompositeFormat::Apply(format, arguments).value_or(format));
}

std::string LanguageConfig::LocalDigits(std::string_view text) {
  return GetCurrentLanguage() == engine::SystemLanguage::Unknown ? PersianDigits(text) : std::string(text);
}

std::string LanguageConfig::PersianDigits(std::string_view text) {
  // U+06F0 .. U+06F9, two bytes each in UTF-8.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // For '5' the code is 0x06F5: the upper bits give 0xDB and the low six give 0xB5.
      const int code = 0x06F0 + (c - '0');
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += c;
    }
  }
  return out;
}

std::string LanguageConfig::GetString(std::string_view key) {
  const TextMap* texts = FindTexts(languageStr);
  if (texts == nullptr) {
    return std::string(key);
  }
  const auto found = texts->find(std::string(key));
  if (found == texts->end()) {
    return std::string(key);
  }
  // Works on a copy, so the table keeps its markers and a later change of name shows at the next
  // call.
  std::string text = found->second;
  if (record_) {
    ReplaceAll(text, "#CatName", record_->catName());
    ReplaceAll(text, "#CastleName", record_->castleName());
  }
  return text;
}

// Tells a real text from the key that GetString hands back on a miss. Empty cells are never
// stored, so they count as absent.
bool LanguageConfig::IsContainKey(std::string_view key) {
  const TextMap* texts = FindTexts(languageStr);
  return texts != nullptr && texts->contains(std::string(key));
}

std::vector<engine::SystemLanguage> LanguageConfig::ShippedLanguages() {
  std::vector<SystemLanguage> shipped;
  // all_of is true for an empty range, so without this check an empty table would offer all eleven
  // languages.
  if (languageConfig.empty()) return shipped;
  for (const LanguageInfo& info : kLanguages) {
    const bool complete = std::all_of(languageConfig.begin(), languageConfig.end(),
                                      [&info](const LanguageConfigData& row) { return !(row.*info.column).empty(); });
    if (complete) shipped.push_back(info.language);
  }
  return shipped;
}

engine::SystemLanguage LanguageConfig::GetCurrentLanguage() { return languageStr; }

void LanguageConfig::SetCurrentLanguage(engine::SystemLanguage language) { languageStr = language; }

// The language is taken as given, with none of Load's Chinese folding or English fallback; one
// without a map makes GetString return keys.
void LanguageConfig::ChangeLangage(engine::SystemLanguage type) {
  languageStr = type;
  if (record_) {
    record_->SetLanguage(type);
    record_->SaveWithNotification();
  }
  // Raised after the language is set, so listeners that call GetString get the new texts.
  OnLocalize.Invoke();
  DevelopmentLog(std::string("change : ") + engine::SystemLanguageName(type));
}

std::string_view LanguageConfig::ColumnName(engine::SystemLanguage language) {
  for (const LanguageInfo& info : kLanguages) {
    if (info.language == language) {
      return info.columnName;
    }
  }
  return {};
}

// Takes ownership and destroys the previous access object; null detaches the record, and GetString
// then leaves the name markers in place.
void LanguageConfig::SetRecordAccess(std::unique_ptr<LanguageRecordAccess> record) {
  record_ = std::move(record);
}

LanguageRecordAccess* LanguageConfig::RecordAccess() { return record_.get(); }

// Null for a language without a map, and for every language before DicInit has run. The pointer is
// good only until DicInit clears the table again.
const LanguageConfig::TextMap* LanguageConfig::FindTexts(engine::SystemLanguage language) {
  for (const auto& [tableLanguage, texts] : LanguageTable) {
    if (tableLanguage == language) {
      return &texts;
    }
  }
  return nullptr;
}

// Needs LanguageTable to hold one entry per kLanguages row in the same order, as DicInit leaves
// it. It adds to what the maps already hold.
void LanguageConfig::AddRows(const std::vector<LanguageConfigData>& rows, std::string_view source) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    TextMap& texts = LanguageTable[i].second;
    const Column column = kLanguages[i].column;
    for (const LanguageConfigData& row : rows) {
      const std::string& text = row.*column;
      // Leaving empty cells out makes a gap show as its key rather than as blank text.
      if (text.empty()) {
        continue;
      }
      // The first text of a key wins; a repeat is a table mistake worth seeing, not a crash.
      if (!texts.emplace(row.Key, text).second) {
        engine::Debug::LogWarning("LanguageConfig: " + std::string(source) + ": key \"" + row.Key +
                                  "\" repeated in column " + kLanguages[i].columnName);
      }
    }
  }
}

// A missing resource and a malformed one both give nullopt; the caller decides whether that is
// worth an error line.
std::optional<std::vector<LanguageConfigData>> LanguageConfig::ReadTable(std::string_view path) {
  const std::optional<std::string> json = engine::Resources::LoadText(path);
  if (!json) {
    return std::nullopt;
  }
  auto table = LanguageConfigDataList::Parse(*json, path);
  if (!table) {
    return std::nullopt;
  }
  // A member of a local is not moved implicitly on return, so without std::move all rows would be
  // copied.
  return std::move(table->data);
}

}  // namespace game
