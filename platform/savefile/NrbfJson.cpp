// Object graphs as JSON.
#include "savefile/NrbfJson.h"

#include <type_traits>

#include "savefile/NrbfArray.h"
#include "savefile/NrbfObject.h"

namespace store {

// Dispatches on the variant's current type and calls itself for nested values, so recursion is as
// deep as the graph. An object reached by two paths is written out twice, since JSON has no
// references.
nlohmann::ordered_json NrbfJson::ToJson(const NrbfValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, NrbfDecimal>) {
          // The decimal stays a JSON string, which keeps its digits exactly; a JSON number could
          // be rounded to a double when parsed.
          return v.text;
        } else if constexpr (std::is_same_v<T, NrbfTimeSpan>) {
          return v.ticks;
        } else if constexpr (std::is_same_v<T, NrbfDateTime>) {
          return v.Ticks();
        } else if constexpr (std::is_same_v<T, char16_t>) {
          // A character becomes its UTF-16 code unit as a number, so 'A' gives 65 and an unpaired
          // surrogate still has a JSON form.
          return static_cast<uint32_t>(v);
        } else if constexpr (std::is_same_v<T, NrbfObjectPtr>) {
          if (!v) return nullptr;
          const auto& members = v->Schema().Members();
          // An enumeration reads as its number.
          if (members.size() == 1 && members.front().name == "value__") return ToJson(v->Members().front());
          // ordered_json keeps insertion order, so the keys follow the declared members.
          nlohmann::ordered_json out = nlohmann::ordered_json::object();
          for (std::size_t i = 0; i < members.size() && i < v->Members().size(); ++i) {
            out[members[i].name] = ToJson(v->Members()[i]);
          }
          return out;
        } else if constexpr (std::is_same_v<T, NrbfArrayPtr>) {
          if (!v) return nullptr;
          nlohmann::ordered_json out = nlohmann::ordered_json::array();
          for (const NrbfValue& item : v->Items()) out.push_back(ToJson(item));
          return out;
        } else {
          return v;
        }
      },
      value);
}

}  // namespace store
