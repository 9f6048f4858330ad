// The text tables: texts by key in the current language, the font of each language, and the
// notice to every localised label when the language changes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/events/GameVoidEvent.h"
#include "core/text/LanguageConfigData.h"
#include "core/text/LanguageRecordAccess.h"
#include "engine/system/SystemLanguage.h"

namespace game {

class LanguageConfig {
 public:
  using TextMap = std::unordered_map<std::string, std::string>;

  static constexpr std::string_view MainTablePath = "Config/Language/LanguageConfig";
  static constexpr std::string_view PlotTablePath = "Config/Plot/LanguageConfig";

  // One map per language of the tables, in the order the language choice lists them.
  static inline std::vector<std::pair<engine::SystemLanguage, TextMap>> LanguageTable;
  static inline std::vector<LanguageConfigData> languageConfig;
  // Empty when the story table was not found.
  static inline std::optional<std::vector<LanguageConfigData>> plotLanguageConfig;
  static inline engine::SystemLanguage languageStr = engine::SystemLanguage::Unknown;
  static inline GameVoidEvent OnLocalize;
  // Font resource path of each language.
  static inline std::map<engine::SystemLanguage, std::string> FontCollect;

  // Fonts, both tables and the current language (taken from the record). Once per process, after
  // the record is loaded. A missing or malformed main table is logged and leaves it empty. A
  // saved language with no texts at all (a column no longer shipped) becomes English.
  static void Load();
  static void DicInit();

  // The text of `key` in the current language, or `key` itself when that language lacks it.
  // While the game runs, "#CatName" and then "#CastleName" are replaced by the record's names.
  static std::string GetString(std::string_view key);
  static bool IsContainKey(std::string_view key);
  // The text of `key` with the arguments put in its numbered places ("{0}"), the key's text as
  // it is when they do not fit; numbers written in the current language's digits.
  static std::string Format(std::string_view key, const std::vector<std::string>& arguments);
  // The digits of a text as the current language writes them: Persian ones in Persian (as the
  // text tables write every Persian number), the text as it is otherwise.
  static std::string LocalDigits(std::string_view text);
  // Every digit 0 to 9 of the text as its Persian digit.
  static std::string PersianDigits(std::string_view text);
  // The languages the game offers, in table order: those whose column of the main table has a
  // text on every row (none when the table has no rows). A column with gaps would show raw keys.
  static std::vector<engine::SystemLanguage> ShippedLanguages();
  static engine::SystemLanguage GetCurrentLanguage();
  // Sets the current language only.
  static void SetCurrentLanguage(engine::SystemLanguage language);
  // Sets the current language, stores and saves it in the record while the game runs, then
  // raises OnLocalize.
  static void ChangeLangage(engine::SystemLanguage type);

  // The table column of a language: "FA" for Persian (43), "EN" for English, ...; empty for a
  // language the tables have no column for.
  static std::string_view ColumnName(engine::SystemLanguage language);

  // The player record while the game runs; null (the default) outside it.
  static void SetRecordAccess(std::unique_ptr<LanguageRecordAccess> record);
  static LanguageRecordAccess* RecordAccess();

 private:
  static const TextMap* FindTexts(engine::SystemLanguage language);
  static void AddRows(const std::vector<LanguageConfigData>& rows, std::string_view source);
  static std::optional<std::vector<LanguageConfigData>> ReadTable(std::string_view path);

  static inline std::unique_ptr<LanguageRecordAccess> record_;
};

}  // namespace game
