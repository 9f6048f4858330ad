// How a record names its JSON fields, so records low in the game can declare their mapping; the
// mapping itself lives in online/core/JsonRecord.h.
#pragma once

namespace game {

// What reading a member present in the text does to a list or map field: replace it whole, or
// (for documents laid over their defaults) append the list's items / merge the map key by key.
enum class JsonRead { Replace, Append, Merge };

template <class R, class M>
struct JsonFieldRef {
  const char* name;
  M R::*member;
  JsonRead read = JsonRead::Replace;
};

template <class R, class M>
constexpr JsonFieldRef<R, M> JsonField(const char* name, M R::*member, JsonRead read = JsonRead::Replace) {
  return {name, member, read};
}

template <class T>
concept JsonRecordType = requires { T::JsonFields(); };

}  // namespace game
