// Test helper: the text tables loaded from a fixture folder, with a stand-in player record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/LanguageRecordAccess.h"
#include "support/LogCapture.h"
#include "engine/system/SystemLanguage.h"

namespace testing_support {

class StubLanguageRecord : public game::LanguageRecordAccess {
 public:
  engine::SystemLanguage storedLanguage = engine::SystemLanguage::Unknown;
  std::string storedCatName;
  std::string storedCastleName;
  int saves = 0;
  // The language the record held at each save.
  std::vector<engine::SystemLanguage> savedLanguages;

  engine::SystemLanguage language() const override { return storedLanguage; }
  void SetLanguage(engine::SystemLanguage language) override { storedLanguage = language; }
  std::string catName() const override { return storedCatName; }
  std::string castleName() const override { return storedCastleName; }
  void SaveWithNotification() override {
    ++saves;
    savedLanguages.push_back(storedLanguage);
  }
};

// While alive: resources from tests/fixtures/text/<folder> (or the shipped ones when empty),
// the given record installed (none when null), and the tables loaded. Restores the default
// resources root and removes the record afterwards.
class ScopedTextTables {
 public:
  explicit ScopedTextTables(std::string_view fixtureFolder = "tables",
                            StubLanguageRecord* record = nullptr);
  ~ScopedTextTables();
  ScopedTextTables(const ScopedTextTables&) = delete;
  ScopedTextTables& operator=(const ScopedTextTables&) = delete;

 private:
  LogCapture quiet_;  // keeps the loading lines off the console; tests capture their own
};

}  // namespace testing_support
