// Maps C++ records to serialised classes: each record type declares its class name, library and
// members, and the member types follow from the C++ field types.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "savefile/ClassSchema.h"
#include "savefile/NrbfArray.h"
#include "savefile/NrbfObject.h"
#include "savefile/NrbfStandardTypes.h"
#include "savefile/StoreError.h"

namespace store {

template <class T>
class NrbfBinding;

// Specialise for a record type T with
//   static const NrbfBinding<T>& Binding();
template <class T>
struct NrbfClass;

// Specialise for an enumeration E with
//   static const ClassSchema& Schema();   // usually ClassSchema::Enumeration(...)
template <class E>
struct NrbfEnum;

// How one C++ type is written as a member and read back. Field types and their stream forms:
//   bool, integers, float, double, char16_t, NrbfDateTime, NrbfTimeSpan, NrbfDecimal: primitives;
//   std::string: a string (null reads as empty); a bound record T: an object (null reads as T{});
//   std::optional<T> of a record: an object or null; a bound enumeration: its value object;
//   std::vector<T>: the standard generic list of T; std::array<T, N>: an array of T (a null or
//   shorter array reads with zeros for the missing items, a longer one keeps its first N);
//   std::optional<number>: a nullable number; nlohmann::ordered_map<K, V>: the standard generic
//   dictionary, in insertion order. NrbfBinding::ArrayMember binds a std::vector<T> as an array.
template <class T, class = void>
struct NrbfCodec;

namespace detail {

template <class T>
concept BoundRecord = requires { NrbfClass<T>::Binding(); };

template <class T>
concept BoundEnum = std::is_enum_v<T> && requires { NrbfEnum<T>::Schema(); };

[[noreturn]] inline void Misread(const std::string& what) {
  throw StoreError(StoreErrorKind::Format, "object stream: " + what);
}

template <class V>
const V& As(const NrbfValue& v) {
  const V* p = std::get_if<V>(&v);
  if (!p) Misread("a value is not of its member's type");
  return *p;
}

template <class T, PrimitiveType P>
struct PrimitiveCodec {
  static MemberType Type() { return MemberType::Primitive(P); }
  static NrbfValue Encode(const T& v) { return NrbfValue(std::in_place_type<T>, v); }
  static void Decode(const NrbfValue& v, T& out) { out = As<T>(v); }
};

}  // namespace detail

template <> struct NrbfCodec<bool> : detail::PrimitiveCodec<bool, PrimitiveType::Boolean> {};
template <> struct NrbfCodec<uint8_t> : detail::PrimitiveCodec<uint8_t, PrimitiveType::Byte> {};
template <> struct NrbfCodec<int8_t> : detail::PrimitiveCodec<int8_t, PrimitiveType::SByte> {};
template <> struct NrbfCodec<char16_t> : detail::PrimitiveCodec<char16_t, PrimitiveType::Char> {};
template <> struct NrbfCodec<int16_t> : detail::PrimitiveCodec<int16_t, PrimitiveType::Int16> {};
template <> struct NrbfCodec<uint16_t> : detail::PrimitiveCodec<uint16_t, PrimitiveType::UInt16> {};
template <> struct NrbfCodec<int32_t> : detail::PrimitiveCodec<int32_t, PrimitiveType::Int32> {};
template <> struct NrbfCodec<uint32_t> : detail::PrimitiveCodec<uint32_t, PrimitiveType::UInt32> {};
template <> struct NrbfCodec<int64_t> : detail::PrimitiveCodec<int64_t, PrimitiveType::Int64> {};
template <> struct NrbfCodec<uint64_t> : detail::PrimitiveCodec<uint64_t, PrimitiveType::UInt64> {};
template <> struct NrbfCodec<float> : detail::PrimitiveCodec<float, PrimitiveType::Single> {};
template <> struct NrbfCodec<double> : detail::PrimitiveCodec<double, PrimitiveType::Double> {};
template <> struct NrbfCodec<NrbfDateTime> : detail::PrimitiveCodec<NrbfDateTime, PrimitiveType::DateTime> {};
template <> struct NrbfCodec<NrbfTimeSpan> : detail::PrimitiveCodec<NrbfTimeSpan, PrimitiveType::TimeSpan> {};
template <> struct NrbfCodec<NrbfDecimal> : detail::PrimitiveCodec<NrbfDecimal, PrimitiveType::Decimal> {};

template <>
struct NrbfCodec<std::string> {
  static MemberType Type() { return MemberType::String(); }
  static NrbfValue Encode(const std::string& v) { return v; }
  static void Decode(const NrbfValue& v, std::string& out) {
    out = std::holds_alternative<std::monostate>(v) ? std::string() : detail::As<std::string>(v);
  }
};

template <class E>
struct NrbfCodec<E, std::enable_if_t<detail::BoundEnum<E>>> {
  using Underlying = NrbfCodec<std::underlying_type_t<E>>;
  static MemberType Type() { return MemberType::Class(NrbfEnum<E>::Schema()); }
  static NrbfValue Encode(const E& v) {
    return std::make_shared<const NrbfObject>(
        NrbfEnum<E>::Schema(),
        std::vector<NrbfValue>{Underlying::Encode(static_cast<std::underlying_type_t<E>>(v))});
  }
  static void Decode(const NrbfValue& v, E& out) {
    std::underlying_type_t<E> raw{};
    if (!std::holds_alternative<std::monostate>(v))
      Underlying::Decode(detail::As<NrbfObjectPtr>(v)->Members().at(0), raw);
    out = static_cast<E>(raw);
  }
};

template <class T>
struct NrbfCodec<T, std::enable_if_t<detail::BoundRecord<T>>> {
  static MemberType Type() { return MemberType::Class(NrbfClass<T>::Binding().Schema()); }
  static NrbfValue Encode(const T& v) { return NrbfClass<T>::Binding().Encode(v); }
  static void Decode(const NrbfValue& v, T& out) {
    if (std::holds_alternative<std::monostate>(v)) {
      out = T{};
      return;
    }
    NrbfClass<T>::Binding().Decode(*detail::As<NrbfObjectPtr>(v), out);
  }
};

template <class T>
struct NrbfCodec<std::optional<T>, std::enable_if_t<detail::BoundRecord<T>>> {
  static MemberType Type() { return NrbfCodec<T>::Type(); }
  static NrbfValue Encode(const std::optional<T>& v) {
    return v ? NrbfCodec<T>::Encode(*v) : NrbfValue{};
  }
  static void Decode(const NrbfValue& v, std::optional<T>& out) {
    if (std::holds_alternative<std::monostate>(v)) {
      out.reset();
      return;
    }
    out.emplace();
    NrbfCodec<T>::Decode(v, *out);
  }
};

namespace detail {

// The value an unused array slot holds: zero, null, or a zero value object.
template <class T>
NrbfValue UnusedItem() {
  const MemberType type = NrbfCodec<T>::Type();
  if (type.kind == MemberKind::Class && type.classSchema->Kind() == ClassKind::Value)
    return NrbfCodec<T>::Encode(T{});
  return ZeroValue(type);
}

}  // namespace detail

template <class T>
struct NrbfCodec<std::vector<T>> {
  static const ClassSchema& ListSchema() {
    static const ClassSchema& schema = NrbfStandardTypes::List(NrbfCodec<T>::Type());
    return schema;
  }
  static MemberType Type() { return MemberType::Class(ListSchema()); }

  // Written as a list filled by adding items: capacity 0, then 4, doubling; every empty list of
  // one item type shares one empty array, as the standard list does.
  static NrbfValue Encode(const std::vector<T>& v) {
    static const NrbfArrayPtr empty =
        std::make_shared<const NrbfArray>(NrbfCodec<T>::Type(), std::vector<NrbfValue>{});
    const auto size = static_cast<int32_t>(v.size());
    NrbfArrayPtr items = empty;
    if (!v.empty()) {
      const std::size_t capacity = std::max<std::size_t>(4, std::bit_ceil(v.size()));
      std::vector<NrbfValue> values;
      values.reserve(capacity);
      for (const auto& item : v) values.push_back(NrbfCodec<T>::Encode(item));
      values.resize(capacity, detail::UnusedItem<T>());
      items = std::make_shared<const NrbfArray>(NrbfCodec<T>::Type(), std::move(values));
    }
    return std::make_shared<const NrbfObject>(
        ListSchema(), std::vector<NrbfValue>{items, NrbfValue(size), NrbfValue(size)});
  }

  static void Decode(const NrbfValue& v, std::vector<T>& out) {
    out.clear();
    if (std::holds_alternative<std::monostate>(v)) return;
    const NrbfObject& list = *detail::As<NrbfObjectPtr>(v);
    const auto& items = detail::As<NrbfArrayPtr>(list.Members().at(0))->Items();
    const auto size = static_cast<std::size_t>(detail::As<int32_t>(list.Members().at(1)));
    if (size > items.size()) detail::Misread("a list is larger than its array");
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
      T item{};
      NrbfCodec<T>::Decode(items[i], item);
      out.push_back(std::move(item));
    }
  }
};

template <class T>
struct NrbfCodec<std::optional<T>, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static const ClassSchema& Schema() { return NrbfStandardTypes::Nullable(NrbfCodec<T>::Type().primitive); }
  static MemberType Type() { return MemberType::Class(Schema()); }
  static NrbfValue Encode(const std::optional<T>& v) {
    return std::make_shared<const NrbfObject>(
        Schema(), std::vector<NrbfValue>{NrbfValue(v.has_value()), NrbfCodec<T>::Encode(v.value_or(T{}))});
  }
  static void Decode(const NrbfValue& v, std::optional<T>& out) {
    out.reset();
    if (std::holds_alternative<std::monostate>(v)) return;
    const NrbfObject& nullable = *detail::As<NrbfObjectPtr>(v);
    if (!detail::As<bool>(nullable.Members().at(0))) return;
    T value{};
    NrbfCodec<T>::Decode(nullable.Members().at(1), value);
    out = value;
  }
};

template <class K, class V>
struct NrbfCodec<nlohmann::ordered_map<K, V>> {
  using Map = nlohmann::ordered_map<K, V>;
  static const ClassSchema& Schema() {
    static const ClassSchema& schema = NrbfStandardTypes::Dictionary(NrbfCodec<K>::Type(), NrbfCodec<V>::Type());
    return schema;
  }
  static const ClassSchema& PairSchema() {
    static const ClassSchema& schema = NrbfStandardTypes::KeyValuePair(NrbfCodec<K>::Type(), NrbfCodec<V>::Type());
    return schema;
  }
  static MemberType Type() { return MemberType::Class(Schema()); }

  // Written as a dictionary filled by adding the entries in order: its version counts the adds.
  static NrbfValue Encode(const Map& v) {
    std::vector<NrbfValue> pairs;
    pairs.reserve(v.size());
    for (const auto& [key, value] : v) {
      pairs.push_back(std::make_shared<const NrbfObject>(
          PairSchema(), std::vector<NrbfValue>{NrbfCodec<K>::Encode(key), NrbfCodec<V>::Encode(value)}));
    }
    const auto comparer = std::make_shared<const NrbfObject>(
        NrbfStandardTypes::EqualityComparer(NrbfCodec<K>::Type()), std::vector<NrbfValue>{});
    return std::make_shared<const NrbfObject>(
        Schema(), std::vector<NrbfValue>{
                      NrbfValue(static_cast<int32_t>(v.size())), NrbfValue(comparer),
                      NrbfValue(NrbfStandardTypes::DictionaryHashSize(v.size())),
                      NrbfValue(std::make_shared<const NrbfArray>(MemberType::Class(PairSchema()), std::move(pairs)))});
  }

  static void Decode(const NrbfValue& v, Map& out) {
    out.clear();
    if (std::holds_alternative<std::monostate>(v)) return;
    const NrbfObject& dictionary = *detail::As<NrbfObjectPtr>(v);
    const NrbfValue& pairs = dictionary.Members().at(3);
    if (std::holds_alternative<std::monostate>(pairs)) return;
    for (const NrbfValue& item : detail::As<NrbfArrayPtr>(pairs)->Items()) {
      if (std::holds_alternative<std::monostate>(item)) detail::Misread("a dictionary entry is null");
      const NrbfObject& pair = *detail::As<NrbfObjectPtr>(item);
      K key{};
      V value{};
      NrbfCodec<K>::Decode(pair.Members().at(0), key);
      NrbfCodec<V>::Decode(pair.Members().at(1), value);
      if (out.find(key) != out.end()) detail::Misread("a dictionary repeats a key");
      out.emplace(std::move(key), std::move(value));
    }
  }
};

namespace detail {

// A std::vector<T> bound as a one-dimensional array of T (null reads as empty).
template <class T>
struct VectorAsArray {
  static MemberType Type() { return NrbfCodec<T>::Type().ArrayOf(); }
  static NrbfValue Encode(const std::vector<T>& v) {
    std::vector<NrbfValue> values;
    values.reserve(v.size());
    for (const auto& item : v) values.push_back(NrbfCodec<T>::Encode(item));
    return std::make_shared<const NrbfArray>(NrbfCodec<T>::Type(), std::move(values));
  }
  static void Decode(const NrbfValue& v, std::vector<T>& out) {
    out.clear();
    if (std::holds_alternative<std::monostate>(v)) return;
    for (const NrbfValue& item : As<NrbfArrayPtr>(v)->Items()) {
      T value{};
      NrbfCodec<T>::Decode(item, value);
      out.push_back(std::move(value));
    }
  }
};

}  // namespace detail

template <class T, std::size_t N>
struct NrbfCodec<std::array<T, N>> {
  static MemberType Type() { return NrbfCodec<T>::Type().ArrayOf(); }
  static NrbfValue Encode(const std::array<T, N>& v) {
    std::vector<NrbfValue> values;
    values.reserve(N);
    for (const auto& item : v) values.push_back(NrbfCodec<T>::Encode(item));
    return std::make_shared<const NrbfArray>(NrbfCodec<T>::Type(), std::move(values));
  }
  static void Decode(const NrbfValue& v, std::array<T, N>& out) {
    out.fill(T{});
    if (std::holds_alternative<std::monostate>(v)) return;
    const auto& items = detail::As<NrbfArrayPtr>(v)->Items();
    for (std::size_t i = 0; i < N && i < items.size(); ++i) NrbfCodec<T>::Decode(items[i], out[i]);
  }
};

// The class of record type T and the way each bound field maps to a member.
template <class T>
class NrbfBinding {
 public:
  // library: the declaring library's full name; empty for a class of the standard library.
  NrbfBinding(std::string name, std::string library, ClassKind kind = ClassKind::Reference,
              MissingMembers missing = MissingMembers::ReadAsZero)
      : schema_(std::move(name), std::move(library), kind, missing) {}

  // The next member, in declaration order.
  template <class M>
  NrbfBinding& Member(std::string name, M T::*field) {
    schema_.AddMember(std::move(name), NrbfCodec<M>::Type());
    encoders_.push_back([field](const T& t) { return NrbfCodec<M>::Encode(t.*field); });
    decoders_.push_back([field](const NrbfValue& v, T& t) { NrbfCodec<M>::Decode(v, t.*field); });
    return *this;
  }

  // The next member, a list field written as a plain array.
  template <class M>
  NrbfBinding& ArrayMember(std::string name, std::vector<M> T::*field) {
    using Codec = detail::VectorAsArray<M>;
    schema_.AddMember(std::move(name), Codec::Type());
    encoders_.push_back([field](const T& t) { return Codec::Encode(t.*field); });
    decoders_.push_back([field](const NrbfValue& v, T& t) { Codec::Decode(v, t.*field); });
    return *this;
  }

  const ClassSchema& Schema() const { return schema_; }

  NrbfObjectPtr Encode(const T& record) const {
    std::vector<NrbfValue> values;
    values.reserve(encoders_.size());
    for (const auto& encode : encoders_) values.push_back(encode(record));
    return std::make_shared<const NrbfObject>(schema_, std::move(values));
  }

  // Sets every bound field from the object, which must be of this class.
  void Decode(const NrbfObject& object, T& out) const {
    if (&object.Schema() != &schema_)
      detail::Misread("the object is a " + object.Schema().Name() + ", not a " + schema_.Name());
    for (std::size_t i = 0; i < decoders_.size(); ++i) decoders_[i](object.Members()[i], out);
  }

 private:
  ClassSchema schema_;
  std::vector<std::function<NrbfValue(const T&)>> encoders_;
  std::vector<std::function<void(const NrbfValue&, T&)>> decoders_;
};

template <class T>
NrbfObjectPtr NrbfEncode(const T& record) {
  return NrbfClass<T>::Binding().Encode(record);
}

template <class T>
bool NrbfIs(const NrbfObject& object) {
  return &object.Schema() == &NrbfClass<T>::Binding().Schema();
}

// Throws StoreError (Format) when the object is of another class.
template <class T>
T NrbfDecode(const NrbfObject& object) {
  T out{};
  NrbfClass<T>::Binding().Decode(object, out);
  return out;
}

}  // namespace store
