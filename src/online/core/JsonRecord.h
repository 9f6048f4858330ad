// The one mapping of records to JSON text and back. A record lists its fields once, in order,
// with their JSON names:
//
//   struct AppVersionsData {
//     std::string current_version;
//     static constexpr auto JsonFields() {
//       return std::make_tuple(JsonField("current_version", &AppVersionsData::current_version));
//     }
//   };
//
// Writing: one member per field in field order; absent text as "", absent list as [], an absent
// nested record as its zero values, an optional number only when it has a value. Reading: each
// field takes the member of its exact name or, failing that, one whose name matches ignoring
// case; other members are ignored, missing ones leave the field as it was. JSON null leaves
// text, lists, records, maps, optionals and free-form values empty (so does {} for a list: the
// server's Lua runtime writes an empty list so); null or a wrong type for a
// number or a boolean makes the text unreadable (JsonRecordError).
#pragma once

#include <array>
#include <cctype>
#include <concepts>
#include <cmath>
#include <limits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>
#include <nlohmann/ordered_map.hpp>

#include "core/config/JsonField.h"
#include "savefile/NrbfValue.h"

namespace game {

class JsonRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_record_detail {

using Out = nlohmann::ordered_json;
using In = nlohmann::json;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct Codec;

// Types the mapping can write and read (records, texts, numbers, flags, enums, free-form values
// and lists, maps and optionals of these).
template <class T>
concept Encodable = requires(const T& value, const In& tree, T& out) {
  Codec<T>::Write(value);
  Codec<T>::Read(tree, out);
};

inline const In* FindMember(const In& object, std::string_view name) {
  auto exact = object.find(std::string(name));
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    }
    if (same) return &*it;
  }
  return nullptr;
}

template <>
struct Codec<std::string> {
  static Out Write(const std::string& v) { return v; }
  static void Read(const In& j, std::string& v) {
    if (j.is_null()) {
      v.clear();
    } else if (j.is_string()) {
      v = j.get<std::string>();
    } else {
      throw JsonRecordError("expected a text, found " + j.dump());
    }
  }
};

template <>
struct Codec<bool> {
  static Out Write(bool v) { return v; }
  static void Read(const In& j, bool& v) {
    if (!j.is_boolean()) throw JsonRecordError("expected true or false, found " + j.dump());
    v = j.get<bool>();
  }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
  static Out Write(T v) { return v; }
  static void Read(const In& j, T& v) {
    long double value = 0;
    if (j.is_number_integer()) {
      value = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>()) : static_cast<long double>(j.get<int64_t>());
    } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>()) {
      value = j.get<double>();
    } else if (j.is_string()) {
      // Numbers as text, as the server's 64-bit values sometimes come.
      try {
        std::size_t used = 0;
        const std::string text = j.get<std::string>();
        value = static_cast<long double>(std::stoll(text, &used));
        if (used != text.size()) throw JsonRecordError("");
      } catch (const std::exception&) {
        throw JsonRecordError("expected a whole number, found " + j.dump());
      }
    } else {
      throw JsonRecordError("expected a whole number, found " + j.dump());
    }
    if (value < static_cast<long double>(std::numeric_limits<T>::min()) ||
        value > static_cast<long double>(std::numeric_limits<T>::max())) {
      throw JsonRecordError("the number " + j.dump() + " does not fit");
    }
    v = static_cast<T>(value);
  }
};

template <class T>
  requires std::is_floating_point_v<T>
struct Codec<T> {
  static Out Write(T v) { return v; }
  static void Read(const In& j, T& v) {
    if (!j.is_number()) throw JsonRecordError("expected a number, found " + j.dump());
    v = j.get<T>();
  }
};

template <class T>
  requires std::is_enum_v<T>
struct Codec<T> {
  static Out Write(T v) { return static_cast<std::underlying_type_t<T>>(v); }
  static void Read(const In& j, T& v) {
    std::underlying_type_t<T> raw{};
    Codec<std::underlying_type_t<T>>::Read(j, raw);
    v = static_cast<T>(raw);
  }
};

template <>
struct Codec<nlohmann::json> {
  static Out Write(const nlohmann::json& v) { return Out::parse(v.dump()); }
  static void Read(const In& j, nlohmann::json& v) { v = j; }
};

template <>
struct Codec<nlohmann::ordered_json> {
  static Out Write(const nlohmann::ordered_json& v) { return v; }
  static void Read(const In& j, nlohmann::ordered_json& v) { v = Out::parse(j.dump()); }
};

template <class T>
  requires Encodable<T>
struct Codec<std::optional<T>> {
  static Out Write(const std::optional<T>& v) { return v ? Codec<T>::Write(*v) : Out(); }
  static void Read(const In& j, std::optional<T>& v) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    T value{};
    Codec<T>::Read(j, value);
    v = std::move(value);
  }
};

template <class T>
  requires Encodable<T>
struct Codec<std::vector<T>> {
  static Out Write(const std::vector<T>& v) {
    Out out = Out::array();
    for (const auto& item : v) out.push_back(Codec<T>::Write(static_cast<const T&>(item)));
    return out;
  }
  static void Read(const In& j, std::vector<T>& v) {
    v.clear();
    // The server's Lua runtime writes an empty list as an empty object.
    if (j.is_null() || (j.is_object() && j.empty())) return;
    if (!j.is_array()) throw JsonRecordError("expected a list, found " + j.dump());
    for (const In& item : j) {
      T value{};
      Codec<T>::Read(item, value);
      v.push_back(std::move(value));
    }
  }
};

// A fixed-length list: written whole; read from a list of at most N items, the rest zero.
template <class T, std::size_t N>
  requires Encodable<T>
struct Codec<std::array<T, N>> {
  static Out Write(const std::array<T, N>& v) {
    Out out = Out::array();
    for (const T& item : v) out.push_back(Codec<T>::Write(item));
    return out;
  }
  static void Read(const In& j, std::array<T, N>& v) {
    v.fill(T{});
    if (j.is_null() || (j.is_object() && j.empty())) return;
    if (!j.is_array()) throw JsonRecordError("expected a list, found " + j.dump());
    if (j.size() > N) throw JsonRecordError("a list of " + std::to_string(j.size()) + " does not fit " + std::to_string(N));
    for (std::size_t i = 0; i < j.size(); ++i) Codec<T>::Read(j[i], v[i]);
  }
};

// A saved date as its raw value (ticks and kind), the number the save file holds.
template <>
struct Codec<store::NrbfDateTime> {
  static Out Write(const store::NrbfDateTime& v) { return v.raw; }
  static void Read(const In& j, store::NrbfDateTime& v) { Codec<uint64_t>::Read(j, v.raw); }
};

template <class T>
  requires Encodable<T>
struct Codec<std::map<std::string, T>> {
  static Out Write(const std::map<std::string, T>& v) {
    Out out = Out::object();
    for (const auto& [key, value] : v) out[key] = Codec<T>::Write(value);
    return out;
  }
  static void Read(const In& j, std::map<std::string, T>& v) {
    v.clear();
    if (j.is_null()) return;
    if (!j.is_object()) throw JsonRecordError("expected an object, found " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it) {
      T value{};
      Codec<T>::Read(it.value(), value);
      v[it.key()] = std::move(value);
    }
  }
};

// An insertion-ordered map keeps the order of the text (and of its defaults).
template <class T>
  requires Encodable<T>
struct Codec<nlohmann::ordered_map<std::string, T>> {
  using Map = nlohmann::ordered_map<std::string, T>;
  static Out Write(const Map& v) {
    Out out = Out::object();
    for (const auto& [key, value] : v) out[key] = Codec<T>::Write(value);
    return out;
  }
  static void Read(const In& j, Map& v) {
    v.clear();
    Merge(j, v);
  }
  static void Merge(const In& j, Map& v) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_object()) throw JsonRecordError("expected an object, found " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it) {
      T value{};
      Codec<T>::Read(it.value(), value);
      v[it.key()] = std::move(value);
    }
  }
};

// Reading a list member by appending to the items already there, or a map member by merging.
template <class M>
void ReadAppending(const In& j, M& v) {
  Codec<M>::Read(j, v);
}
template <class T>
void ReadAppending(const In& j, std::vector<T>& v) {
  if (j.is_null()) {
    v.clear();
    return;
  }
  std::vector<T> items;
  Codec<std::vector<T>>::Read(j, items);
  for (auto& item : items) v.push_back(std::move(item));
}
template <class T>
void ReadMerging(const In& j, std::map<std::string, T>& v) {
  if (j.is_null()) {
    v.clear();
    return;
  }
  std::map<std::string, T> items;
  Codec<std::map<std::string, T>>::Read(j, items);
  for (auto& [key, value] : items) v[key] = std::move(value);
}
template <class T>
void ReadMerging(const In& j, nlohmann::ordered_map<std::string, T>& v) {
  Codec<nlohmann::ordered_map<std::string, T>>::Merge(j, v);
}
template <class M>
void ReadMerging(const In& j, M& v) {
  Codec<M>::Read(j, v);
}

template <JsonRecordType T>
struct Codec<T> {
  static Out Write(const T& record) {
    Out out = Out::object();
    std::apply([&](const auto&... field) { (WriteField(out, record, field), ...); }, T::JsonFields());
    return out;
  }
  static void Read(const In& j, T& record) {
    if (j.is_null()) return;
    if (!j.is_object()) throw JsonRecordError("expected an object, found " + j.dump());
    std::apply([&](const auto&... field) { (ReadField(j, record, field), ...); }, T::JsonFields());
    // A record that wants to know what the text held (which members were missing) is told.
    if constexpr (requires { record.AfterJsonRead(j); }) record.AfterJsonRead(j);
  }

 private:
  // A field may be a member of a base the record shares with others.
  template <class R, class M>
    requires std::derived_from<T, R>
  static void WriteField(Out& out, const T& record, const JsonFieldRef<R, M>& field) {
    const M& value = record.*(field.member);
    if constexpr (IsOptional<M>::value) {
      using Inner = typename M::value_type;
      if constexpr (JsonRecordType<Inner>) {
        out[field.name] = Codec<Inner>::Write(value ? *value : Inner{});
      } else if (value) {
        out[field.name] = Codec<Inner>::Write(*value);
      }
    } else {
      out[field.name] = Codec<M>::Write(value);
    }
  }
  template <class R, class M>
    requires std::derived_from<T, R>
  static void ReadField(const In& j, T& record, const JsonFieldRef<R, M>& field) {
    const In* member = FindMember(j, field.name);
    if (!member) return;
    try {
      switch (field.read) {
        case JsonRead::Replace: Codec<M>::Read(*member, record.*(field.member)); break;
        case JsonRead::Append: ReadAppending(*member, record.*(field.member)); break;
        case JsonRead::Merge: ReadMerging(*member, record.*(field.member)); break;
      }
    } catch (const JsonRecordError& e) {
      throw JsonRecordError(std::string(field.name) + ": " + e.what());
    }
  }
};

}  // namespace json_record_detail

class JsonRecord {
 public:
  template <JsonRecordType T>
  static std::string Write(const T& record) {
    return json_record_detail::Codec<T>::Write(record).dump();
  }
  template <JsonRecordType T>
  static nlohmann::ordered_json WriteTree(const T& record) {
    return json_record_detail::Codec<T>::Write(record);
  }

  // Null for the JSON literal null or an empty text; throws JsonRecordError for text that is not
  // JSON or does not fit the record.
  template <JsonRecordType T>
  static std::shared_ptr<T> Read(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
    nlohmann::json tree;
    try {
      tree = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      throw JsonRecordError(std::string("not JSON: ") + e.what());
    }
    return ReadTree<T>(tree);
  }
  template <JsonRecordType T>
  static std::shared_ptr<T> ReadTree(const nlohmann::json& tree) {
    if (tree.is_null()) return nullptr;
    auto record = std::make_shared<T>();
    json_record_detail::Codec<T>::Read(tree, *record);
    return record;
  }
};

}  // namespace game
