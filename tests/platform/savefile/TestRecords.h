// Small records bound to stream classes, for the generic writer and reader tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "savefile/NrbfBinding.h"
#include "savefile/SchemaSet.h"

namespace store_test {

// Gives the stream tests plain records to write and read, and binds each record to a class name in
// the library named below. Defaulted equality lets a test compare a whole record in one check. A
// binding is a function-local static, built on the first call and shared after that, which pairs
// stream member names with pointers to C++ fields. TestTypes then gathers the schemas of the two
// outer records into one set.
inline const std::string kLib = "Test.Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// A .NET generic name carries its argument in double brackets, qualified by its assembly.
// "Test.Pet" and the text of kLib are repeated by hand here, so a change to either has to be made
// in this string as well.
inline const std::string kListOfPet =
    "System.Collections.Generic.List`1[[Test.Pet, Test.Lib, Version=1.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
inline const std::string kListOfString =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline const std::string kListOfColour =
    "System.Collections.Generic.List`1[[Test.Colour, Test.Lib, Version=1.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";

// Red is zero, so value-initialised elements such as those of Everything::pair start out as Red.
enum class Colour : int32_t { Red = 0, Green = 1, Blue = 2 };

struct Pet {
  int32_t age = 0;
  std::string name;
  bool operator==(const Pet&) const = default;
};

struct Owner {
  std::string name;
  std::string nickname;
  Colour colour = Colour::Red;
  std::vector<Pet> pets;
  // An empty optional and a Pet with age 0 and no name compare unequal, so equality still tells an
  // absent pet from a default one.
  std::optional<Pet> best;
  std::vector<std::string> tags;
  std::vector<std::string> moreTags;
  // Without the braces the two ints would be indeterminate, and comparing two fresh owners would
  // read them.
  std::array<int32_t, 2> numbers{};
  store::NrbfDateTime when;
  bool operator==(const Owner&) const = default;
};

// Every kind of member the bindings support.
struct Everything {
  bool b = false;
  uint8_t u8 = 0;
  int8_t i8 = 0;
  char16_t ch = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  store::NrbfDateTime when;
  store::NrbfTimeSpan span;
  store::NrbfDecimal money;
  std::string text;
  Colour colour = Colour::Red;
  Pet pet;
  std::optional<Pet> maybe;
  std::vector<Colour> colours;
  // std::vector<bool> packs its elements and hands out proxies instead of bool&, so code that
  // fills vectors through element references needs another way for this one.
  std::vector<bool> flags;
  std::vector<int64_t> longs;
  std::vector<Pet> pets;
  std::array<std::string, 3> names{};
  std::array<Colour, 2> pair{};
  bool operator==(const Everything&) const = default;
};

}  // namespace store_test

namespace store {

// An explicit specialisation must be declared before anything would instantiate the primary
// template, so the enum and Pet come ahead of the records that hold them.
template <>
struct NrbfEnum<store_test::Colour> {
  static const ClassSchema& Schema() {
    static const ClassSchema schema = ClassSchema::Enumeration("Test.Colour", store_test::kLib);
    return schema;
  }
};

template <>
struct NrbfClass<store_test::Pet> {
  static const NrbfBinding<store_test::Pet>& Binding() {
    using T = store_test::Pet;
    // The lambda fills a mutable binding and returns it into the const static, so callers can't
    // see it half built.
    static const NrbfBinding<T> b = [] {
      NrbfBinding<T> x("Test.Pet", store_test::kLib);
      x.Member("age", &T::age).Member("name", &T::name);
      return x;
    }();
    return b;
  }
};

template <>
struct NrbfClass<store_test::Owner> {
  static const NrbfBinding<store_test::Owner>& Binding() {
    using T = store_test::Owner;
    static const NrbfBinding<T> b = [] {
      NrbfBinding<T> x("Test.Owner", store_test::kLib);
      // String and pointer are matched only by standing together. A field left out here would stay
      // unbound, while operator== would still compare it.
      x.Member("name", &T::name)
          .Member("nickname", &T::nickname)
          .Member("colour", &T::colour)
          .Member("pets", &T::pets)
          .Member("best", &T::best)
          .Member("tags", &T::tags)
          .Member("moreTags", &T::moreTags)
          .Member("numbers", &T::numbers)
          .Member("when", &T::when);
      return x;
    }();
    return b;
  }
};

template <>
struct NrbfClass<store_test::Everything> {
  static const NrbfBinding<store_test::Everything>& Binding() {
    using T = store_test::Everything;
    static const NrbfBinding<T> b = [] {
      NrbfBinding<T> x("Test.Everything", store_test::kLib);
      x.Member("b", &T::b).Member("u8", &T::u8).Member("i8", &T::i8).Member("ch", &T::ch)
          .Member("i16", &T::i16).Member("u16", &T::u16).Member("i32", &T::i32)
          .Member("u32", &T::u32).Member("i64", &T::i64).Member("u64", &T::u64)
          .Member("f", &T::f).Member("d", &T::d).Member("when", &T::when)
          .Member("span", &T::span).Member("money", &T::money).Member("text", &T::text)
          .Member("colour", &T::colour).Member("pet", &T::pet).Member("maybe", &T::maybe)
          .Member("colours", &T::colours).Member("flags", &T::flags).Member("longs", &T::longs)
          .Member("pets", &T::pets).Member("names", &T::names).Member("pair", &T::pair);
      return x;
    }();
    return b;
  }
};

}  // namespace store

namespace store_test {

inline const store::SchemaSet& TestTypes() {
  // Both bindings are built while this set is being initialised, so they are destroyed after it
  // and the schema addresses passed in stay valid.
  static const store::SchemaSet set{&store::NrbfClass<Owner>::Binding().Schema(),
                                    &store::NrbfClass<Everything>::Binding().Schema()};
  return set;
}

}  // namespace store_test
