// Names of the system-language values.
#include "engine/system/SystemLanguage.h"

namespace engine {

// Turns a language value into its English name by using the number as an index into a fixed table.
const char* SystemLanguageName(SystemLanguage language) {
  // The order must follow the enum's numeric values: 0 gives "Afrikaans" and 41
  // "ChineseTraditional".
  static const char* const kNames[] = {
      "Afrikaans", "Arabic",     "Basque",    "Belarusian", "Bulgarian",  "Catalan",
      "Chinese",   "Czech",      "Danish",    "Dutch",      "English",    "Estonian",
      "Faroese",   "Finnish",    "French",    "German",     "Greek",      "Hebrew",
      "Hungarian", "Icelandic",  "Indonesian", "Italian",   "Japanese",   "Korean",
      "Latvian",   "Lithuanian", "Norwegian", "Polish",     "Portuguese", "Romanian",
      "Russian",   "SerboCroatian", "Slovak", "Slovenian",  "Spanish",    "Swedish",
      "Thai",      "Turkish",    "Ukrainian", "Vietnamese", "ChineseSimplified",
      "ChineseTraditional"};
  const auto v = static_cast<int32_t>(language);
  // The bound comes from the table itself, so a negative or too large value falls through to
  // "Unknown".
  if (v >= 0 && v < static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]))) return kNames[v];
  return "Unknown";
}

}  // namespace engine
