// The reader takes every encoding the .NET serialiser may write for the declared classes, and
// refuses everything else with an error naming the fault.
#include "savefile/NrbfReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestRecords.h"
#include "savefile/NrbfTypeName.h"
#include "savefile/NrbfWriter.h"
#include "savefile/StoreError.h"
#include "support/NrbfBytes.h"

namespace {

using store::NrbfLimits;
using store::NrbfReader;
using store::StoreError;
using store_test::Colour;
using store_test::Everything;
using store_test::kLib;
using store_test::Owner;
using store_test::Pet;
using testing_support::NrbfBytes;
using B = testing_support::NrbfBytes;

// Feeds byte streams to the reader and compares the result with C++ values, or the refusal with an
// expected phrase. Streams come from the writer, or are built by hand with NrbfBytes for forms and
// faults the writer does not produce. Read parses bytes into an object graph against a set of
// schemas, ReadAs decodes that graph into a struct, and RejectionOf turns a refusal into its
// message. Hand-built streams are positional: a class record's layout fixes which values must
// follow it and in what order. Later tests cover nesting, size limits, damaged streams and the
// matching of generic type names.
constexpr uint64_t kWhen = 0x48D9D1B4A2C3E400ull;

// The text Ann appears as name, nickname and the second pet's name, so a written stream holds it
// once and refers back to it. The members not set here keep their defaults and test the null and
// empty forms.
Owner SampleOwner() {
  Owner o;
  o.name = "Ann";
  o.nickname = "Ann";
  o.colour = Colour::Blue;
  o.pets = {Pet{3, "Rex"}, Pet{5, "Ann"}};
  o.numbers = {1, 2};
  o.when.raw = kWhen;
  return o;
}

store::NrbfObjectPtr Read(const std::vector<uint8_t>& bytes, NrbfLimits limits = {}) {
  return NrbfReader(store_test::TestTypes(), limits).Read(bytes);
}

template <class T>
T ReadAs(const std::vector<uint8_t>& bytes) {
  return store::NrbfDecode<T>(*Read(bytes));
}

// Returns the refusal's message, or the word accepted when the read succeeds, so a caller can
// search the text either way. Only StoreError is caught; another exception type escapes and fails
// the test. Decoding is not run here, so the faults expected by the callers must be found by Read
// itself.
std::string RejectionOf(const std::vector<uint8_t>& bytes, const store::SchemaSet& set,
                        NrbfLimits limits = {}) {
  try {
    NrbfReader(set, limits).Read(bytes);
  } catch (const StoreError& e) {
    EXPECT_EQ(e.Kind(), store::StoreErrorKind::Format);
    return e.what();
  }
  return "accepted";
}

std::vector<B::Member> PetMembers(int32_t lib = 2) {
  (void)lib;
  // This order decides how streams continue: a bare int32 for age, then a string, reference or
  // null record for name.
  return {B::Prim("age", B::kInt32), B::Str("name")};
}

const std::vector<B::Member> kListMembers(const std::string& itemsClass) {
  // The three fields of a .NET List: the backing array, the number of slots in use, and a change
  // counter. The array may be longer than the size.
  return {B::Cls("_items", itemsClass, 2), B::Prim("_size", B::kInt32), B::Prim("_version", B::kInt32)};
}

TEST(NrbfReader, ReadsBackWhatTheWriterWrote) {
  const Owner owner = SampleOwner();
  EXPECT_EQ(ReadAs<Owner>(store::NrbfWriter().Write(*store::NrbfEncode(owner))), owner);
}

TEST(NrbfReader, ReadsBackEveryKindOfMember) {
  Everything e;
  e.b = true;
  e.u8 = 250;
  e.i8 = -7;
  e.ch = u'\u062C';
  e.i16 = -30000;
  e.u16 = 65000;
  e.i32 = -2000000000;
  e.u32 = 4000000000u;
  e.i64 = -9000000000000000000ll;
  e.u64 = 18000000000000000000ull;
  e.f = 1.5f;
  e.d = -2.25;
  // The top two bits hold the date's kind and the lower 62 its ticks. Kind 2 sets the highest bit,
  // so the raw value must survive as unsigned; the ticks fall in 2019.
  e.when.raw = (2ull << 62) | 637000000000000000ull;
  // Ticks are 100 nanoseconds, so this is minus one hour.
  e.span.ticks = -36000000000;
  e.money.text = "-12.50";
  e.text = "\xD9\x82\xD9\x84\xD8\xB9\xD9\x87";  // Persian text
  e.colour = Colour::Green;
  e.pet = Pet{9, "Tom"};
  e.maybe = Pet{0, ""};
  e.colours = {Colour::Blue, Colour::Red, Colour::Green, Colour::Blue, Colour::Green};
  e.flags = {true, false, true};
  e.longs = {1, -1};
  e.pets = {Pet{1, "a"}, Pet{2, "b"}, Pet{3, "a"}};
  e.names = {"x", "", "x"};
  e.pair = {Colour::Green, Colour::Blue};
  EXPECT_EQ(ReadAs<Everything>(store::NrbfWriter().Write(*store::NrbfEncode(e))), e);
  // A default value takes the null and empty paths that the filled one above does not.
  EXPECT_EQ(ReadAs<Everything>(store::NrbfWriter().Write(*store::NrbfEncode(Everything{}))), Everything{});
}

// The same owner as SampleOwner, in forms the writer never uses but the .NET serialiser may:
// members without types and in another order, a string defined before the root and one after
// its use, a library declared inline before the record that needs it and another between
// top-level objects, the enumeration and the pets in place, a layout reused by an in-place
// record, a generic list named with another library version, arrays as BinaryArray records,
// a run of nulls over two members and a long run of nulls as one record.
std::vector<uint8_t> AlternativeOwnerStream() {
  const std::string otherListOfPet =
      "System.Collections.Generic.List`1[[Test.Pet, Test.Lib, Version=0.9.0.0, Culture=neutral, "
      "PublicKeyToken=null]]";
  NrbfBytes b;
  b.Header(1).String(20, "Ann").Library(2, kLib);
  // This record names the members but gives no types, so the reader must take the types from the
  // schema and match members by name, not by position.
  b.ClassWithMembers(1, "Test.Owner",
                     {"when", "name", "nickname", "colour", "pets", "best", "tags", "moreTags", "numbers"}, 2);
  // With no declared types, a primitive carries its own: a record byte, a type byte, then the
  // value.
  b.U8(B::kMemberPrimitiveTyped).U8(B::kDateTime).I64(static_cast<int64_t>(kWhen));
  // Name points back to string 20 and nickname ahead to string 30, which is defined just before
  // the end. References can therefore be resolved only after later records are read.
  b.Reference(20).Reference(30);
  // A library record may stand between two member values without counting as one; the next record
  // is still the value of colour.
  b.Library(3, "Other.Lib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
  b.ClassWithMembersAndTypes(-5, "Test.Colour", {B::Prim("value__", B::kInt32)}, 3).I32(2);
  // These records fill the five members left: pets is object 6, best is null, the run of two
  // covers tags and moreTags, and numbers is array 8.
  b.Reference(6).Null().Nulls256(2).Reference(8);
  // The size of 2 selects the first two slots of array 9. The version of 17 has no effect on the
  // decoded owner.
  b.SystemClassWithMembers(6, otherListOfPet, {"_items", "_size", "_version"})
      .Reference(9).TypedInt32(2).TypedInt32(17);
  b.BinaryArray(8, 2, B::Prim("", B::kInt32)).I32(1).I32(2);
  b.Library(4, "Late.Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  // The array has 300 slots: two pets in place and the run of 298 nulls below. The run is too long
  // for the one-byte count, so it needs the record with a four-byte count.
  b.BinaryArray(9, 300, B::Cls("", "Test.Pet", 4));
  // Name comes before age here, the reverse of PetMembers, so the values follow in that order too.
  b.ClassWithMembersAndTypes(10, "Test.Pet", {B::Str("name"), B::Prim("age", B::kInt32)}, 4)
      .String(11, "Rex").I32(3);
  // Object 12 borrows the layout of object 10, including its swapped order: first the name by
  // reference to Ann, then the age 5.
  b.ClassWithId(12, 10).Reference(20).I32(5);
  b.Nulls(298);
  b.String(30, "Ann");
  b.End();
  return b.bytes();
}

TEST(NrbfReader, ReadsTheOtherEncodingsOfTheSameGraph) {
  EXPECT_EQ(ReadAs<Owner>(AlternativeOwnerStream()), SampleOwner());
}

TEST(NrbfReader, MembersMissingFromTheStreamReadAsZero) {
  NrbfBytes b;
  b.Header(1).Library(2, kLib);
  b.ClassWithMembersAndTypes(1, "Test.Owner", {B::Str("name"), B::PrimArray("numbers", B::kInt32)}, 2);
  b.String(3, "Bo").Reference(4).ArraySinglePrimitive(4, 1, B::kInt32).I32(8).End();
  Owner expected;
  expected.name = "Bo";
  // The stream's array holds one int but the member has two places, so the second reads as zero.
  expected.numbers = {8, 0};
  EXPECT_EQ(ReadAs<Owner>(b.bytes()), expected);
}

TEST(NrbfReader, SharedObjectIsCopiedIntoEachPlace) {
  NrbfBytes b;
  b.Header(1).Library(2, kLib);
  b.SystemClassWithMembersAndTypes(1, store_test::kListOfPet, kListMembers("Test.Pet[]"));
  b.Reference(3).I32(3).I32(0);
  // Three slots refer to object 4 before it is defined. Decoding gives three equal pets held by
  // value, so the sharing in the stream does not survive.
  b.BinaryArray(3, 3, B::Cls("", "Test.Pet", 2)).Reference(4).Reference(4).Reference(4);
  b.ClassWithMembersAndTypes(4, "Test.Pet", PetMembers(), 2).I32(1).String(5, "x").End();
  const auto list = Read(b.bytes());
  std::vector<Pet> pets;
  store::NrbfCodec<std::vector<Pet>>::Decode(list, pets);
  EXPECT_EQ(pets, (std::vector<Pet>(3, Pet{1, "x"})));
}

// A minimal valid stream: one pet as the root.
NrbfBytes PetStream() {
  // Stops right after the root's layout. The caller must append the age, a record for the name and
  // the end record, and must use ids from 3 up, since 1 and 2 are taken.
  NrbfBytes b;
  b.Header(1).Library(2, kLib).ClassWithMembersAndTypes(1, "Test.Pet", PetMembers(), 2);
  return b;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The stream is a function, so its bytes are built when the case runs.
struct Rejection {
  const char* name;
  std::function<std::vector<uint8_t>()> stream;
  const char* fault;
};

class NrbfReaderRejects : public ::testing::TestWithParam<Rejection> {};

TEST_P(NrbfReaderRejects, WithAnErrorNamingTheFault) {
  const std::string error = RejectionOf(GetParam().stream(), store_test::TestTypes());
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// A case passes only if its own phrase is in the message. If a change to the reader's order of
// checks brings another fault to light first, the case fails even though the stream is still
// refused.
const Rejection kRejections[] = {
    {"Empty", [] { return std::vector<uint8_t>{}; }, "no header record"},
    {"NoHeader", [] { return NrbfBytes().U8(B::kObjectNull).bytes(); }, "no header record"},
    {"OtherVersion", [] { return NrbfBytes().Header(1, -1, 2, 0).End().bytes(); }, "is not 1.0"},
    {"HeaderId", [] { return NrbfBytes().Header(1, 7).End().bytes(); }, "header id 7"},
    {"UnknownClass",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Cat", PetMembers(), 2).I32(1).Null().End().bytes();
     },
     "'Test.Cat' is not one this file may hold"},
    {"UnknownMember",
     [] {
       // A member unknown to the schema is refused, whereas a declared member absent from the
       // stream reads as zero.
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Pet", {B::Prim("legs", B::kInt32)}, 2).I32(4).End().bytes();
     },
     "Test.Pet has no member 'legs'"},
    {"MemberTwice",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Pet", {B::Prim("age", B::kInt32), B::Prim("age", B::kInt32)}, 2)
           .I32(1).I32(2).End().bytes();
     },
     "appears twice"},
    {"MoreMembersThanDeclared",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembers(1, "Test.Pet", {"age", "name", "x"}, 2).End().bytes();
     },
     "has 3 members in the stream but 2 declared"},
    {"WrongPrimitiveType",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Pet", {B::Prim("age", B::kInt64), B::Str("name")}, 2)
           .I64(1).Null().End().bytes();
     },
     "member 'age' of Test.Pet is declared as Int64, not Int32"},
    {"StringDeclaredAsClass",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Pet", {B::Prim("age", B::kInt32), B::Cls("name", "Test.Pet", 2)}, 2)
           .I32(1).Null().End().bytes();
     },
     "declared as Test.Pet, not String"},
    {"ObjectMember",
     [] {
       auto m = B::Str("name");
       // Only the declared type is changed. The value that follows is null, so the refusal must
       // come from the declaration and not from the value.
       m.binary = B::kObject;
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Pet", {B::Prim("age", B::kInt32), m}, 2).I32(1).Null().End().bytes();
     },
     "declared as an object"},
    {"LibraryUsedBeforeDeclared",
     [] {
       // The library record is present but comes after the class that uses it, so its position
       // alone is at fault.
       return NrbfBytes().Header(1).ClassWithMembersAndTypes(1, "Test.Pet", PetMembers(), 2)
           .I32(1).Null().Library(2, kLib).End().bytes();
     },
     "library id 2 is used before it is declared"},
    {"GameClassAsStandardClass",
     [] {
       return NrbfBytes().Header(1).SystemClassWithMembersAndTypes(1, "Test.Pet", PetMembers())
           .I32(1).Null().End().bytes();
     },
     "'Test.Pet' is written as a standard-library class"},
    {"ReferenceToNothing", [] { return PetStream().I32(1).Reference(44).End().bytes(); },
     "refers to id 44, which the stream does not define"},
    {"ReferenceToAnotherKind",
     [] {
       // The name refers ahead to object 3, which turns out to be a pet. The mismatch can be seen
       // only once that later record is known.
       return PetStream().I32(1).Reference(3)
           .ClassWithId(3, 1).I32(2).Null().End().bytes();
     },
     "member 'name' of Test.Pet refers to an object of Test.Pet where a String belongs"},
    {"IdTwice", [] { return PetStream().I32(1).String(1, "x").End().bytes(); }, "id 1 is defined twice"},
    {"IdZero", [] { return PetStream().I32(1).String(0, "x").End().bytes(); }, "object id 0"},
    {"NullRunPastTheMembers", [] { return PetStream().I32(1).Nulls256(2).End().bytes(); },
     "run of nulls is longer than the members left"},
    {"NullForAPrimitive",
     [] {
       // The run of two gives its first null to name, which may be null, and its second to age,
       // which is an Int32 and may not.
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembers(1, "Test.Pet", {"name", "age"}, 2).Nulls256(2).End().bytes();
     },
     "member 'age' of Test.Pet, which cannot be null"},
    {"TypedPrimitiveInATypedRecord",
     [] { return PetStream().I32(1).TypedInt32(5).End().bytes(); },
     "a typed primitive where a String belongs"},
    {"PrimitiveOfTheWrongType",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembers(1, "Test.Pet", {"age", "name"}, 2).TypedInt64(5).Null().End().bytes();
     },
     "a Int64 where a Int32 belongs"},
    {"EndRecordAsAMember", [] { return PetStream().I32(1).End().bytes(); },
     "record type 11 where a String belongs"},
    {"StringPastTheEnd",
     [] { return PetStream().I32(1).U8(B::kBinaryObjectString).I32(3).U8(100).U8('a').bytes(); },
     "runs past the stream"},
    {"InvalidUtf8",
     [] {
       // The byte 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte.
       return PetStream().I32(1).U8(B::kBinaryObjectString).I32(3).U8(2).U8(0xC3).U8(0x28).End().bytes();
     },
     "not valid UTF-8"},
    {"OverlongUtf8",
     [] {
       // These two bytes would decode to a slash, which fits in one byte. UTF-8 forbids such
       // longer forms, so checking the continuation bits alone is not enough.
       return PetStream().I32(1).U8(B::kBinaryObjectString).I32(3).U8(2).U8(0xC0).U8(0xAF).End().bytes();
     },
     "not valid UTF-8"},
    {"BytesAfterTheEnd", [] { return PetStream().I32(1).Null().End().U8(0).bytes(); },
     "1 bytes follow the end record"},
    {"NoEndRecord", [] { return PetStream().I32(1).Null().bytes(); }, "ends before its end record"},
    {"ObjectArray",
     [] { return PetStream().I32(1).Null().U8(B::kArraySingleObject).I32(5).I32(0).End().bytes(); },
     "array of objects"},
    {"RootMissing",
     [] {
       return NrbfBytes().Header(5).Library(2, kLib).ClassWithMembersAndTypes(1, "Test.Pet", PetMembers(), 2)
           .I32(1).Null().End().bytes();
     },
     "root object (id 5) is not in the stream"},
    {"RootIsAString", [] { return NrbfBytes().Header(3).String(3, "x").End().bytes(); },
     "root is not a class object"},
    {"UnknownLayout", [] { return NrbfBytes().Header(1).ClassWithId(1, 99).End().bytes(); },
     "layout of id 99, which no earlier record defines"},
    {"NegativeMemberCount",
     [] { return NrbfBytes().Header(1).U8(B::kSystemClassWithMembers).I32(1).Text(store_test::kListOfPet).I32(-1).bytes(); },
     "negative member count"},
    {"JaggedArray",
     [] {
       // The pet is complete and nothing refers to this array, yet its kind is still checked.
       return PetStream().I32(1).Null().U8(B::kBinaryArray).I32(5).U8(1).I32(1).I32(0).U8(B::kString).End().bytes();
     },
     "only one-dimensional arrays"},
    {"ListWithoutAMember",
     [] {
       // Unlike the members of Test.Owner, those of a list may not be left out.
       return NrbfBytes().Header(1).Library(2, kLib)
           .SystemClassWithMembers(1, store_test::kListOfPet, {"_items", "_size"}).Null().TypedInt32(0).End().bytes();
     },
     "lacks member '_version'"},
    {"ListLargerThanItsArray",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .SystemClassWithMembersAndTypes(1, store_test::kListOfColour, kListMembers("Test.Colour[]"))
           .Reference(3).I32(5).I32(0).BinaryArray(3, 1, B::Cls("", "Test.Colour", 2))
           .ClassWithMembersAndTypes(-4, "Test.Colour", {B::Prim("value__", B::kInt32)}, 2).I32(1).End().bytes();
     },
     "list size 5 outside its array of 1"},
    {"ListWithoutItsArray",
     [] {
       // Even a size of zero does not excuse a null item array.
       return NrbfBytes().Header(1).Library(2, kLib)
           .SystemClassWithMembersAndTypes(1, store_test::kListOfPet, kListMembers("Test.Pet[]"))
           .Null().I32(0).I32(0).End().bytes();
     },
     "list without its item array"},
    {"NullInAnArrayOfValues",
     [] {
       // Test.Colour is a value class, so its slots cannot be null; unused ones must hold zero
       // objects.
       return NrbfBytes().Header(1).Library(2, kLib)
           .SystemClassWithMembersAndTypes(1, store_test::kListOfColour, kListMembers("Test.Colour[]"))
           .Reference(3).I32(1).I32(0).BinaryArray(3, 1, B::Cls("", "Test.Colour", 2)).Null().End().bytes();
     },
     "null item in an array of Test.Colour"},
    {"NullRunPastTheItems",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .SystemClassWithMembersAndTypes(1, store_test::kListOfPet, kListMembers("Test.Pet[]"))
           .Reference(3).I32(0).I32(0).BinaryArray(3, 2, B::Cls("", "Test.Pet", 2)).Nulls256(3).End().bytes();
     },
     "run of nulls is longer than the items left"},
    {"ArrayOfAnotherItemType",
     [] {
       // The array is empty, so no item could have the wrong type; the declared item type alone is
       // enough for refusal.
       return NrbfBytes().Header(1).Library(2, kLib)
           .SystemClassWithMembersAndTypes(1, store_test::kListOfPet, kListMembers("Test.Pet[]"))
           .Reference(3).I32(0).I32(0).ArraySingleString(3, 0).End().bytes();
     },
     "refers to an array of String where a Test.Pet[] belongs"},
    {"PrimitiveArrayPastTheEnd",
     [] {
       // The count claims a million ints, or 4,000,000 bytes, while only one int and the end
       // record follow. The length has to be compared with the bytes left.
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Owner", {B::PrimArray("numbers", B::kInt32)}, 2).Reference(3)
           .ArraySinglePrimitive(3, 1000000, B::kInt32).I32(1).End().bytes();
     },
     "an array runs past the stream"},
    {"DateBeyond9999",
     [] {
       // The two kind bits are clear and the 62 tick bits are all set, about 4.6e18, while the
       // last tick of the year 9999 is about 3.16e18.
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Owner", {B::Prim("when", B::kDateTime)}, 2)
           .I64(0x3FFFFFFFFFFFFFFFll).End().bytes();
     },
     "a date beyond the year 9999"},
    {"BooleanByte",
     [] {
       return NrbfBytes().Header(1).Library(2, kLib)
           .ClassWithMembersAndTypes(1, "Test.Everything", {B::Prim("b", B::kBoolean)}, 2).U8(2).End().bytes();
     },
     "boolean byte 2"},
    {"StringLengthTooLong",
     [] { return PetStream().I32(1).U8(B::kBinaryObjectString).I32(3).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).bytes(); },
     "string length out of range"},
};

INSTANTIATE_TEST_SUITE_P(Streams, NrbfReaderRejects, ::testing::ValuesIn(kRejections),
                         [](const auto& info) { return std::string(info.param.name); });

// A class that holds itself, to build cycles and deep chains.
struct NodeSchema {
  store::ClassSchema node{"Test.Node", kLib, store::ClassKind::Reference};
  // The member's type is the schema it is added to, so this must happen in the body, once node has
  // been constructed.
  NodeSchema() { node.AddMember("next", store::MemberType::Class(node)); }
};

std::vector<B::Member> NodeMembers() { return {B::Cls("next", "Test.Node", 2)}; }

TEST(NrbfReader, RefusesACycle) {
  NodeSchema s;
  NrbfBytes b;
  // Node 1 refers to node 3, and node 3 refers back to node 1. The next test has the same two
  // nodes but ends in a null.
  b.Header(1).Library(2, kLib).ClassWithMembersAndTypes(1, "Test.Node", NodeMembers(), 2).Reference(3);
  b.ClassWithId(3, 1).Reference(1).End();
  EXPECT_NE(RejectionOf(b.bytes(), store::SchemaSet{&s.node}).find("refers back to an object that holds it"),
            std::string::npos);
}

TEST(NrbfReader, AcceptsAChainWithinTheDepthLimit) {
  NodeSchema s;
  NrbfBytes b;
  b.Header(1).Library(2, kLib).ClassWithMembersAndTypes(1, "Test.Node", NodeMembers(), 2).Reference(3);
  b.ClassWithId(3, 1).Null().End();
  // The schema set takes a pointer to the node schema, so the NodeSchema must outlive the reader
  // and the objects it returns.
  const auto root = NrbfReader(store::SchemaSet{&s.node}).Read(b.bytes());
  const auto& next = std::get<store::NrbfObjectPtr>(root->Member("next"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(next->Member("next")));
}

TEST(NrbfReader, RefusesRecordsNestedTooDeeply) {
  NodeSchema s;
  NrbfBytes b;
  b.Header(1).Library(2, kLib).ClassWithMembersAndTypes(1, "Test.Node", NodeMembers(), 2);
  // With no reference between them, each record here is the value of the previous one's next
  // member, so nesting grows as the bytes are read. The refusal must come at the default depth of
  // 32, long before 5000 levels.
  for (int i = 0; i < 5000; ++i) b.ClassWithId(10 + i, 1);
  b.Null();
  b.End();
  EXPECT_NE(RejectionOf(b.bytes(), store::SchemaSet{&s.node}).find("records nested deeper than 32"),
            std::string::npos);
}

TEST(NrbfReader, RefusesReferenceChainsTooDeep) {
  NodeSchema s;
  NrbfBytes b;
  b.Header(1).Library(2, kLib).ClassWithMembersAndTypes(1, "Test.Node", NodeMembers(), 2).Reference(10);
  // These records lie side by side and nest only when references are followed: 1 to 10, 10 to 11,
  // and so on to 110. That is 102 objects deep, so a limit on record nesting alone would let it
  // through.
  for (int i = 0; i < 100; ++i) b.ClassWithId(10 + i, 1).Reference(11 + i);
  b.ClassWithId(110, 1).Null().End();
  EXPECT_NE(RejectionOf(b.bytes(), store::SchemaSet{&s.node}).find("objects nested deeper than 32"),
            std::string::npos);
}

// Stores one pet and one name, however many copies are asked for. The stream grows by one
// reference a copy, while the decoded list grows by a whole pet and its text.
std::vector<uint8_t> SharedPetStream(int copies, const std::string& name) {
  NrbfBytes b;
  b.Header(1).Library(2, kLib);
  b.SystemClassWithMembersAndTypes(1, store_test::kListOfPet, kListMembers("Test.Pet[]"));
  b.Reference(3).I32(copies).I32(0);
  b.BinaryArray(3, copies, B::Cls("", "Test.Pet", 2));
  for (int i = 0; i < copies; ++i) b.Reference(4);
  b.ClassWithMembersAndTypes(4, "Test.Pet", PetMembers(), 2).I32(1).String(5, name).End();
  return b.bytes();
}

struct LimitCase {
  const char* name;
  NrbfLimits limits;
  const char* fault;
};

class NrbfReaderLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(NrbfReaderLimits, AreEnforced) {
  const auto stream = SharedPetStream(1000, std::string(100, 'n'));
  // The default limits must accept this stream; otherwise the refusal below would not show that
  // the tightened limit caused it.
  ASSERT_NO_THROW(Read(stream));
  const std::string error = RejectionOf(stream, store_test::TestTypes(), GetParam().limits);
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Starts from the default limits and lets the caller tighten one, so a case tests a single cap.
NrbfLimits With(std::function<void(NrbfLimits&)> f) {
  NrbfLimits l;
  f(l);
  return l;
}

// The stream has 1000 references of five bytes, which passes the byte cap of 1000 and the item cap
// of 500. The other two caps depend on counting a shared object once per place: 1000 pets of two
// members, plus the list around them, exceed 2000 values, and 1000 names of 100 bytes make 100,000
// against a cap of 50,000.
INSTANTIATE_TEST_SUITE_P(
    Caps, NrbfReaderLimits,
    ::testing::Values(
        LimitCase{"Bytes", With([](NrbfLimits& l) { l.maxBytes = 1000; }), "exceed the limit of 1000"},
        LimitCase{"Items", With([](NrbfLimits& l) { l.maxItems = 500; }), "more than 500 records, members and items"},
        LimitCase{"Values", With([](NrbfLimits& l) { l.maxValues = 2000; }), "more than 2000 values"},
        LimitCase{"StringBytes", With([](NrbfLimits& l) { l.maxStringBytes = 50000; }),
                  "strings exceed 50000 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, EveryCutOfAStreamIsRefused) {
  for (const auto& stream : {store::NrbfWriter().Write(*store::NrbfEncode(SampleOwner())), AlternativeOwnerStream()}) {
    // Lengths run from zero to one byte short of the whole. Even the longest cut must fail,
    // because it loses the end record.
    for (std::size_t n = 0; n < stream.size(); ++n) {
      const std::vector<uint8_t> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_NE(RejectionOf(cut, store_test::TestTypes()), "accepted") << "cut at " << n;
    }
  }
}

TEST(NrbfReader, EveryBitFlipIsRefusedOrReadsAsAWellFormedOwner) {
  const auto stream = store::NrbfWriter().Write(*store::NrbfEncode(SampleOwner()));
  std::size_t refused = 0;
  for (std::size_t bit = 0; bit < stream.size() * 8; ++bit) {
    auto flipped = stream;
    // Bit 19, for example, is in byte 2 under the mask 8.
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    try {
      const auto root = Read(flipped);
      // A flip may leave a readable root of another class, so the class is checked before
      // decoding. Decoding may still refuse with a StoreError, which counts below; another
      // exception type fails the test.
      if (store::NrbfIs<Owner>(*root)) store::NrbfDecode<Owner>(*root);
    } catch (const StoreError&) {
      ++refused;
    }
  }
  // Flips inside values, string text and library names read as other values; the rest must fail.
  EXPECT_GT(refused, stream.size() * 8 / 2);
}

TEST(SchemaSet, FindsGenericNamesWhateverTheirArgumentsLibraries) {
  const auto& set = store_test::TestTypes();
  const auto* list = set.Find(store_test::kListOfPet);
  ASSERT_NE(list, nullptr);
  // The pointers are compared, so another version, or no library at all, must lead to the very
  // same schema object.
  EXPECT_EQ(set.Find("System.Collections.Generic.List`1[[Test.Pet, Test.Lib, Version=3.1.0.0]]"), list);
  EXPECT_EQ(set.Find("System.Collections.Generic.List`1[[Test.Pet]]"), list);
  EXPECT_EQ(set.Find("System.Collections.Generic.List`1[[Test.Cat, Test.Lib]]"), nullptr);
  // The brackets are never closed, so the name matches nothing.
  EXPECT_EQ(set.Find("System.Collections.Generic.List`1[[Test.Pet, Test.Lib"), nullptr);
  EXPECT_EQ(set.Find("Test.Pet"), &store::NrbfClass<Pet>::Binding().Schema());
}

TEST(SchemaSet, RefusesTwoClassesThatReadAlike) {
  store::ClassSchema a("System.Collections.Generic.List`1[[A, One]]", "", store::ClassKind::Reference);
  store::ClassSchema b("System.Collections.Generic.List`1[[A, Two]]", "", store::ClassKind::Reference);
  // Without their libraries both names end in [[A]], so a lookup could not tell them apart. The
  // error is a logic_error because the declarations are at fault, not a file. The extra
  // parentheses keep the macro from splitting its argument at the comma.
  EXPECT_THROW((store::SchemaSet{&a, &b}), std::logic_error);
}

TEST(NrbfTypeName, DropsTheLibrariesOfNestedGenericArguments) {
  // Libraries are dropped at both depths: mscorlib goes from the inner Int32 and from the list
  // that holds it, while the brackets and the comma between the two arguments stay.
  EXPECT_EQ(store::NrbfTypeName::WithoutLibraries(
                "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0],"
                "[System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib]]"),
            "System.Collections.Generic.Dictionary`2[[System.String],"
            "[System.Collections.Generic.List`1[[System.Int32]]]]");
  EXPECT_EQ(store::NrbfTypeName::WithoutLibraries("A.B[]"), "A.B[]");
  // One closing bracket is missing, so the name comes back unchanged instead of half stripped.
  EXPECT_EQ(store::NrbfTypeName::WithoutLibraries("List`1[[A, L]"), "List`1[[A, L]");
}

}  // namespace
