// The writer emits records in the .NET serialiser's order and forms, byte for byte.
#include "savefile/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestRecords.h"
#include "savefile/StoreError.h"
#include "support/NrbfBytes.h"

namespace {

using store_test::Colour;
using store_test::kLib;
using store_test::Owner;
using store_test::Pet;
using testing_support::NrbfBytes;
using B = testing_support::NrbfBytes;

constexpr uint64_t kWhen = 0x48D9D1B4A2C3E400ull;  // a local-kind date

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

// Header; the root's library; the root with member names and types; strings in place, a string
// met again by reference, the enumeration in place with a negative id, reference members by id;
// then the queued objects in the order first met: a list, an empty list, a second list reusing
// the first one's layout and sharing the empty array, the int array, the list's item array with
// its trailing nulls as one run, the string array, the pets (the second reusing the layout).
std::vector<uint8_t> ExpectedOwnerStream() {
  NrbfBytes b;
  b.Header(1).Library(2, kLib);
  b.ClassWithMembersAndTypes(1, "Test.Owner",
                             {B::Str("name"), B::Str("nickname"), B::Cls("colour", "Test.Colour", 2),
                              B::Sys("pets", store_test::kListOfPet), B::Cls("best", "Test.Pet", 2),
                              B::Sys("tags", store_test::kListOfString),
                              B::Sys("moreTags", store_test::kListOfString),
                              B::PrimArray("numbers", B::kInt32), B::Prim("when", B::kDateTime)},
                             2);
  b.String(3, "Ann").Reference(3);
  b.ClassWithMembersAndTypes(-4, "Test.Colour", {B::Prim("value__", B::kInt32)}, 2).I32(2);
  b.Reference(5).Null().Reference(6).Reference(7).Reference(8).I64(static_cast<int64_t>(kWhen));
  b.SystemClassWithMembersAndTypes(5, store_test::kListOfPet,
                                   {B::Cls("_items", "Test.Pet[]", 2), B::Prim("_size", B::kInt32),
                                    B::Prim("_version", B::kInt32)})
      .Reference(9).I32(2).I32(2);
  b.SystemClassWithMembersAndTypes(6, store_test::kListOfString,
                                   {B::StrArray("_items"), B::Prim("_size", B::kInt32),
                                    B::Prim("_version", B::kInt32)})
      .Reference(10).I32(0).I32(0);
  b.ClassWithId(7, 6).Reference(10).I32(0).I32(0);
  b.ArraySinglePrimitive(8, 2, B::kInt32).I32(1).I32(2);
  b.BinaryArray(9, 4, B::Cls("", "Test.Pet", 2)).Reference(11).Reference(12).Nulls256(2);
  b.ArraySingleString(10, 0);
  b.ClassWithMembersAndTypes(11, "Test.Pet", {B::Prim("age", B::kInt32), B::Str("name")}, 2)
      .I32(3).String(13, "Rex");
  b.ClassWithId(12, 11).I32(5).Reference(3);
  b.End();
  return b.bytes();
}

TEST(NrbfWriter, WritesRecordsAsTheDotNetSerialiserDoes) {
  const auto written = store::NrbfWriter().Write(*store::NrbfEncode(SampleOwner()));
  EXPECT_EQ(written, ExpectedOwnerStream());
}

TEST(NrbfWriter, ListOfValueClassesPadsWithZeroObjectsNotNulls) {
  store_test::Everything e;
  e.colours = {Colour::Green};
  const auto bytes = store::NrbfWriter().Write(*store::NrbfEncode(e));
  // The item array: four enumeration objects in place, the first in full, then by layout id.
  NrbfBytes items;
  items.BinaryArray(0, 4, B::Cls("", "Test.Colour", 2));
  const std::vector<uint8_t> head(items.bytes().begin() + 5, items.bytes().end());  // after the id
  const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
  ASSERT_NE(at, bytes.end());
  const std::size_t next = static_cast<std::size_t>(at - bytes.begin()) + head.size();
  ASSERT_EQ(bytes[next], B::kClassWithId);  // Colour's full layout came with the root's own member
  // Each item: record type, id, layout id, then the value; the padding items hold 0.
  EXPECT_EQ(bytes[next + 9], 1);
  EXPECT_EQ(bytes[next + 13], B::kClassWithId);
  EXPECT_EQ(bytes[next + 26], B::kClassWithId);
  EXPECT_EQ(bytes[next + 39], B::kClassWithId);
  EXPECT_EQ(bytes[next + 48], 0);
}

struct NullRunCase {
  int32_t count;
  std::vector<uint8_t> record;
};

class NrbfWriterNullRun : public ::testing::TestWithParam<NullRunCase> {};

TEST_P(NrbfWriterNullRun, WritesOneRecordPerRun) {
  const store::ClassSchema* pet = &store::NrbfClass<Pet>::Binding().Schema();
  std::vector<store::NrbfValue> items(static_cast<std::size_t>(GetParam().count));
  items.push_back(store::NrbfEncode(Pet{1, "x"}));
  const auto array = std::make_shared<const store::NrbfArray>(store::MemberType::Class(*pet), items);
  store::ClassSchema holder("Test.Holder", kLib, store::ClassKind::Reference);
  holder.AddMember("pets", store::MemberType::ClassArray(*pet));
  const auto bytes = store::NrbfWriter().Write(store::NrbfObject(holder, {array}));
  std::vector<uint8_t> expected = GetParam().record;
  expected.push_back(B::kMemberReference);
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, NrbfWriterNullRun,
    ::testing::Values(NullRunCase{1, {B::kObjectNull}},
                      NullRunCase{2, {B::kObjectNullMultiple256, 2}},
                      NullRunCase{255, {B::kObjectNullMultiple256, 255}},
                      NullRunCase{256, {B::kObjectNullMultiple, 0, 1, 0, 0}},
                      NullRunCase{70000, {B::kObjectNullMultiple, 0x70, 0x11, 0x01, 0}}));

TEST(NrbfWriter, SameObjectTwiceIsWrittenOnceAndReferred) {
  const auto pet = store::NrbfEncode(Pet{2, "Tom"});
  store::ClassSchema twins("Test.Twins", kLib, store::ClassKind::Reference);
  const auto petType = store::NrbfCodec<Pet>::Type();
  twins.AddMember("a", petType).AddMember("b", petType);
  const auto bytes = store::NrbfWriter().Write(store::NrbfObject(twins, {pet, pet}));
  NrbfBytes refs;
  refs.Reference(3).Reference(3);
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), refs.bytes().begin(), refs.bytes().end()),
            bytes.end());
  const std::vector<uint8_t> tom{3, 'T', 'o', 'm'};
  std::size_t copies = 0;
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), tom.begin(), tom.end())) != bytes.end(); ++at)
    ++copies;
  EXPECT_EQ(copies, 1u);
}

TEST(NrbfWriter, RefusesAValueThatDoesNotFitItsMember) {
  store::ClassSchema c("Test.Bad", kLib, store::ClassKind::Reference);
  c.AddMember("n", store::MemberType::Primitive(store::PrimitiveType::Int32));
  try {
    store::NrbfWriter().Write(store::NrbfObject(c, {std::string("text")}));
    FAIL() << "written";
  } catch (const store::StoreError& e) {
    EXPECT_EQ(e.Kind(), store::StoreErrorKind::Format);
    EXPECT_NE(std::string(e.what()).find("Test.Bad.n"), std::string::npos);
  }
}

}  // namespace
