// Level reader fuzz target: bytes are refused or read, and what is read writes back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/LevelData.h"
#include "board/LevelParseResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::LevelParseResult result = game::LevelData::Parse(text, "fuzz");
  if (result.ok() != result.error.empty()) std::abort();  // a level or an error, never both
  if (!result.ok()) return 0;
  const game::LevelParseResult again = game::LevelData::Parse(result.level->ToText(), "fuzz");
  if (!again.ok() || !(*again.level == *result.level)) std::abort();
  return 0;
}
