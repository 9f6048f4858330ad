// One row of a text table: a key and its text in every language column.
#pragma once

#include <string>

namespace game {

// Members in the table's column order; an empty cell means the language has no text for the key.
struct LanguageConfigData {
  std::string Key;
  std::string CN;
  std::string EN;
  std::string ES;
  std::string DE;
  std::string FR;
  std::string PT;
  std::string KR;
  std::string RU;
  std::string IT;
  std::string JP;
  std::string FA;
};

}  // namespace game
