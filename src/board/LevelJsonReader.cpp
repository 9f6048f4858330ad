// Reads the level file's JSON into its records, keeping the first fault with the place it was found.
#include "board/LevelJsonReader.h"

#include <charconv>
#include <limits>
#include <utility>

namespace game {

namespace {

// Turns JSON nodes into integers and lists, and stores the first fault as text with a dotted path
// such as boardData[0].map[3]. A fault does not throw: the failing read returns zero, null or an
// empty list, and Int, IntList, LimitCount and Required return early once one is stored. A caller
// can therefore read a whole record and ask Failed() once at the end. Keyed lookups share one
// helper, which treats a null value, or a parent that is not an object, like an absent key.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

std::optional<int32_t> LevelJsonReader::IntValue(const nlohmann::json& node) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Unsigned has to be tested first, because nlohmann's is_number_integer() is true for unsigned
  // values too. Read as int64_t, 18446744073709551615 would wrap to -1 and pass the range test.
  if (node.is_number_unsigned()) {
    const uint64_t v = node.get<uint64_t>();
    if (v > static_cast<uint64_t>(kMax)) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (node.is_number_integer()) {
    const int64_t v = node.get<int64_t>();
    if (v < kMin || v > kMax) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (node.is_string()) {
    // Older writers quoted their numbers; the decimal text is read as it stands.
    const std::string& text = node.get_ref<const std::string&>();
    int32_t v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    // The whole string must be the number: "12a" stops before the end, " 12" and "+12" do not
    // parse, and "3000000000" overflows. "-5" is accepted.
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    return v;
  }
  // Floats land here too, so 3.0 is refused although it is whole.
  return std::nullopt;
}

std::string LevelJsonReader::Join(const std::string& path, std::string_view key) {
  // At the root the path is empty, and the key stands alone without a leading dot.
  if (path.empty()) return std::string(key);
  return path + "." + std::string(key);
}

std::string LevelJsonReader::ItemPath(const std::string& path, std::string_view key,
                                      std::size_t index) {
  return Join(path, key) + "[" + std::to_string(index) + "]";
}

bool LevelJsonReader::Has(const nlohmann::json& object, std::string_view key) const {
  return Find(object, key) != nullptr;
}

const nlohmann::json* LevelJsonReader::Required(const nlohmann::json& object, std::string_view key,
                                              const std::string& path) {
  if (Failed()) return nullptr;
  const nlohmann::json* node = Find(object, key);
  if (node == nullptr) Fail(Join(path, key) + " is missing");
  return node;
}

bool LevelJsonReader::ExpectObject(const nlohmann::json& node, const std::string& path) {
  if (node.is_object()) return true;
  Fail(path + " is not an object");
  return false;
}

int LevelJsonReader::Int(const nlohmann::json& object, std::string_view key,
                         const std::string& path, Presence presence) {
  if (Failed()) return 0;
  const nlohmann::json* node = Find(object, key);
  if (node == nullptr) {
    if (presence == Presence::Required) Fail(Join(path, key) + " is missing");
    return 0;
  }
  const auto value = IntValue(*node);
  if (!value) {
    Fail(Join(path, key) + " is not a 32-bit integer");
    return 0;
  }
  return *value;
}

// Null means either an absent list, which is no fault, or a value of the wrong type, which is;
// Failed() tells them apart.
const nlohmann::json* LevelJsonReader::ListNode(const nlohmann::json& object, std::string_view key,
                                                const std::string& path) {
  if (Failed()) return nullptr;
  const nlohmann::json* node = Find(object, key);
  if (node == nullptr) return nullptr;
  if (!node->is_array()) {
    Fail(Join(path, key) + " is not a list");
    return nullptr;
  }
  return node;
}

void LevelJsonReader::LimitCount(const nlohmann::json& object, std::string_view key,
                                 const std::string& path, std::size_t maxItems) {
  if (Failed()) return;
  const nlohmann::json* node = Find(object, key);
  // A value that is not a list passes here, since ListNode reports it when the list is read.
  if (node == nullptr || !node->is_array() || node->size() <= maxItems) return;
  Fail(Join(path, key) + " has " + std::to_string(node->size()) + " entries, at most " +
       std::to_string(maxItems) + " are allowed");
}

std::vector<int> LevelJsonReader::IntList(const nlohmann::json& object, std::string_view key,
                                          const std::string& path) {
  std::vector<int> result;
  const nlohmann::json* list = ListNode(object, key, path);
  if (list == nullptr) return result;
  result.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto value = IntValue((*list)[i]);
    if (!value) {
      Fail(ItemPath(path, key, i) + " is not a 32-bit integer");
      // Items already read are dropped, so a faulty list never comes back half filled.
      return {};
    }
    result.push_back(*value);
  }
  return result;
}

void LevelJsonReader::Fail(std::string fault) {
  // Later faults are ignored. Failed() tests this text, so an empty fault would not count as a
  // failure.
  if (fault_.empty()) fault_ = std::move(fault);
}

}  // namespace game
