// Test helper: text tables from a fixture folder.
#include "support/TextTables.h"

#include <filesystem>
#include <memory>

#include "core/text/LanguageConfig.h"
#include "engine/system/Resources.h"

namespace testing_support {

namespace {

// The record stays the test's; the tables only see it through this forwarding copy.
class ForwardingRecord : public game::LanguageRecordAccess {
 public:
  // Keeps a reference, so the test's record must outlive the ScopedTextTables it was given to.
  explicit ForwardingRecord(StubLanguageRecord& record) : record_(record) {}
  engine::SystemLanguage language() const override { return record_.language(); }
  void SetLanguage(engine::SystemLanguage language) override { record_.SetLanguage(language); }
  std::string catName() const override { return record_.catName(); }
  std::string castleName() const override { return record_.castleName(); }
  void SaveWithNotification() override { record_.SaveWithNotification(); }

 private:
  StubLanguageRecord& record_;
};

}  // namespace

ScopedTextTables::ScopedTextTables(std::string_view fixtureFolder, StubLanguageRecord* record) {
  if (fixtureFolder.empty()) {
    engine::Resources::SetRoot({});
  } else {
    engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/text" /
                               fixtureFolder);
  }
  // SetRecordAccess takes a unique_ptr, and the test keeps its own record, so a wrapper is handed
  // over whose saves still count in the test's stub. Root and record are both in place before Load
  // runs.
  game::LanguageConfig::SetRecordAccess(record ? std::make_unique<ForwardingRecord>(*record)
                                               : nullptr);
  game::LanguageConfig::Load();
}

// The record goes first, so resetting the language to Unknown cannot change the test's stub or add
// to its saves.
ScopedTextTables::~ScopedTextTables() {
  game::LanguageConfig::SetRecordAccess(nullptr);
  engine::Resources::SetRoot({});
  game::LanguageConfig::SetCurrentLanguage(engine::SystemLanguage::Unknown);
}

}  // namespace testing_support
