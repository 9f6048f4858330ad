// The save file's classes: names, members in declaration order, the closed list, and the
// record read back from every encoding an earlier release may have written.
#include "core/record/SaveFileSchema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/record/DesEncryption.h"

#include "UserDataSamples.h"
#include "savefile/NrbfArray.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/StoreError.h"
#include "support/NrbfBytes.h"

namespace {

using game::SaveFileSchema;
using game::UserData;
using game::VersionInfo;
using store::MemberKind;
using store::MemberType;
using testing_support::NrbfBytes;
using B = testing_support::NrbfBytes;

// Class names, member names and member order are part of the save format, so the first tests
// compare them with lists written out in full. Small helpers turn a schema into pairs of text for
// that comparison. Later tests read streams: some from the store's own writer, some built by hand
// record by record, and some from OtherWriter, which writes a real record in other forms. ReadSave
// parses them against the closed class list, and NrbfDecode then turns the object graph into a
// record. The seed test at the end reuses these writers for the fuzz corpus.
const store::ClassSchema& SchemaOf(const auto& binding) { return binding.Schema(); }

// "Int32", "String", "List<Strovik.GameEngine.Common.ItemUnlockInfo>", "PositionInfo".
std::string Short(const MemberType& t) {
  // A list's full name spells out the library of its item. Its first member is the item array, so
  // the element type of that member, shortened by the same function, gives a name such as
  // "List<PositionInfo>".
  if (t.kind == MemberKind::Class && t.classSchema->Name().starts_with("System.Collections.Generic.List`1[["))
    return "List<" + Short(t.classSchema->Members()[0].type.Element()) + ">";
  return t.Describe();
}

// Keeps the schema's order, so comparing the result checks the order of members as well as their
// names and types.
std::vector<std::pair<std::string, std::string>> Members(const store::ClassSchema& c) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& m : c.Members()) out.emplace_back(m.name, Short(m.type));
  return out;
}

TEST(SaveFileSchema, UserDataMembersInDeclarationOrder) {
  const std::string I = "Int32", L = "Int64", Bo = "Boolean", S = "String";
  // Spellings such as cameraSavePositioin and DailyBonuseLevel are the names in the file and must
  // stay as they are. Case counts too: lastQuitTime and LastQuitTime are two separate members.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"coin", I}, {"level", I}, {"preLevel", I}, {"life", I}, {"lifeConsumeTime", L}, {"exp", I},
      {"medal", I}, {"moneySpend", I}, {"LastBuyTime", L}, {"soundEnabled", Bo},
      {"firstEnterGame", Bo}, {"musicEnabled", Bo}, {"notificationEnabled", Bo},
      {"removeAdPurchased", Bo}, {"isDownloadAB", Bo}, {"isUnloadAB", Bo}, {"popRateLevel", I},
      {"sessionCount", I}, {"lastQuitTime", L}, {"lastLoginDay", L}, {"facebookId", S},
      {"sentGiftFriendIds", "List<String>"},
      {"unlockItemInfo", "List<Strovik.GameEngine.Common.ItemUnlockInfo>"}, {"unlockRoomIds", I},
      {"videoLeft", I}, {"scrollNum", I}, {"stage", I}, {"finishTaskString", S},
      {"currDoTaskString", S}, {"plotFinishNum", I}, {"unlimitedLife", Bo}, {"lifeRecoverTime", L},
      {"unlimitedLifeTM", L}, {"unlimitedLifeStartTM", L}, {"SaleStartTM", L}, {"SaleTM", L},
      {"isSaling", Bo}, {"BankSaleStartTM", L}, {"BankSaleTM", L}, {"isBanking", Bo},
      {"isShowBankLastTime", Bo}, {"language", "UnityEngine.SystemLanguage"}, {"castleName", S},
      {"catName", S}, {"avatarId", S}, {"tutorialProgress", I}, {"isCatUnlock", Bo},
      {"bombNumber", I}, {"rainBowBallNumber", I}, {"doubleBeesNumber", I}, {"malletNumber", I},
      {"magicMalletNumber", I}, {"gloveNumber", I}, {"LastQuitTime", L},
      {"PreGetDailyBonusTime", "DateTime"}, {"PreGetDailyBonusTime2", S}, {"SaveDate", I},
      {"SaveMonth", I}, {"SaveYear", I}, {"DailyBonuseLevel", I}, {"LastFinishTaskID", I},
      {"LastFinishTaskStage", I}, {"DailyBonuseArray", "List<Strovik.BrenaMatch3.Core.DropType>"},
      {"watchVideoTime", I}, {"watchVideoTimeTodayInGameWin", I},
      {"boosterTutorialShow", "List<Boolean>"}, {"HasBeenAskForLiftFriendList", "List<String>"},
      {"UnlockRoleIDList", "List<Int32>"}, {"UnlockRoomIDList", "List<Int32>"},
      {"cameraSavePositioin", "PositionInfo"}, {"roleSavePosition", "List<PositionInfo>"},
      {"roleSaveRotation", "List<RotationInfo>"}, {"boosterPurchaseData", "Int32[]"},
      {"currentVersion", I}, {"UnlockAreaBomb", Bo}, {"UnlockDoubleBee", Bo},
      {"UnlockColorBomb", Bo}, {"UnlockSpoon", Bo}, {"UnlockHammar", Bo}, {"UnlockGlove", Bo},
      {"NoGoldLevelSend", Bo}, {"NoLifeLevelSend", Bo}, {"DayPassLevelSend", "List<Boolean>"},
      {"FirstDownloadTime", L}, {"FirstDownloadVersion", S}, {"lastVersion", S},
      {"nowVersion", S}, {"isFreshMan", Bo}, {"SaleShowNum", I}, {"SaleShowTime", I},
      {"SaleShowTime_L", L}, {"BankSaleShowNum", I}, {"BankSaleShowTime", I},
      {"BankSaleShowTime_L", L}, {"ShowMagicBook", Bo}, {"rateVersion", S}, {"SalePackID", I},
      {"BankNum", I}, {"productData", "ShopConfigData"}, {"ComboStartTM", L}, {"ComboTM", L},
      {"isComboing", Bo}, {"ComboShowNum", I}, {"LastLoginTime", L}};
  // Catches an entry lost from the list above before the long comparison runs.
  ASSERT_EQ(expected.size(), 104u);
  const auto& schema = SchemaOf(store::NrbfClass<UserData>::Binding());
  EXPECT_EQ(schema.Name(), "Strovik.GameEngine.Common.UserData");
  EXPECT_EQ(Members(schema), expected);
}

TEST(SaveFileSchema, CompanionClassesCarryTheirNamespacesOrNone) {
  using P = std::vector<std::pair<std::string, std::string>>;
  const auto& item = SchemaOf(store::NrbfClass<game::ItemUnlockInfo>::Binding());
  EXPECT_EQ(item.Name(), "Strovik.GameEngine.Common.ItemUnlockInfo");
  EXPECT_EQ(Members(item), (P{{"roomID", "Int32"}, {"itemID", "Int32"}, {"selectIndex", "Int32"}}));
  const auto& pos = SchemaOf(store::NrbfClass<game::PositionInfo>::Binding());
  EXPECT_EQ(pos.Name(), "PositionInfo");
  EXPECT_EQ(Members(pos), (P{{"x", "Single"}, {"y", "Single"}, {"z", "Single"}}));
  const auto& rot = SchemaOf(store::NrbfClass<game::RotationInfo>::Binding());
  EXPECT_EQ(rot.Name(), "RotationInfo");
  EXPECT_EQ(Members(rot), (P{{"x", "Single"}, {"y", "Single"}, {"z", "Single"}, {"w", "Single"}}));
  const auto& ver = SchemaOf(store::NrbfClass<VersionInfo>::Binding());
  EXPECT_EQ(ver.Name(), "VersionInfo");
  EXPECT_EQ(Members(ver), (P{{"Version", "Int32"}}));
  const auto& shop = SchemaOf(store::NrbfClass<game::ShopConfigData>::Binding());
  EXPECT_EQ(shop.Name(), "ShopConfigData");
  EXPECT_EQ(Members(shop), (P{{"ID", "Int32"}, {"FirstEnterShow", "Int32"}, {"IsPack", "Int32"},
                              {"Name", "String"}, {"GoldNum", "Int32"}, {"ImageName", "String"},
                              {"Goods", "String"}, {"CostMoney", "String"}, {"RichMoney", "Int32"},
                              {"OffPercent", "Single"}}));
  // An enum is saved as a value class with one Int32 member named value__, so it needs a schema of
  // its own like any other class.
  const auto& drop = store::NrbfEnum<game::DropType>::Schema();
  EXPECT_EQ(drop.Name(), "Strovik.BrenaMatch3.Core.DropType");
  EXPECT_EQ(drop.Kind(), store::ClassKind::Value);
  EXPECT_EQ(Members(drop), (P{{"value__", "Int32"}}));
  EXPECT_EQ(store::NrbfEnum<engine::SystemLanguage>::Schema().Library(), SaveFileSchema::EngineLibrary());
  // The name of a generic list carries the full library name of its item, so a change to the game
  // library's name would change list names too.
  EXPECT_EQ(store::NrbfCodec<std::vector<game::ItemUnlockInfo>>::ListSchema().Name(),
            "System.Collections.Generic.List`1[[Strovik.GameEngine.Common.ItemUnlockInfo, "
            "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]");
}

TEST(SaveFileSchema, ClosedListHoldsTheSavedClassesOnly) {
  // Collected in a set, so the order of the closed list is not checked. List names are shortened
  // in the same way as in Short.
  std::set<std::string> names;
  for (const auto* c : SaveFileSchema::Types().Classes()) {
    const auto& n = c->Name();
    names.insert(n.starts_with("System.Collections.Generic.List`1[[")
                     ? "List<" + Short(c->Members()[0].type.Element()) + ">"
                     : n);
  }
  // boosterPurchaseData needs no entry: an Int32[] is an array record of a primitive type, not a
  // class.
  EXPECT_EQ(names, (std::set<std::string>{
                       "Strovik.GameEngine.Common.UserData", "VersionInfo",
                       "Strovik.GameEngine.Common.ItemUnlockInfo", "PositionInfo", "RotationInfo",
                       "ShopConfigData", "Strovik.BrenaMatch3.Core.DropType",
                       "UnityEngine.SystemLanguage", "List<String>",
                       "List<Strovik.GameEngine.Common.ItemUnlockInfo>",
                       "List<Strovik.BrenaMatch3.Core.DropType>", "List<Boolean>", "List<Int32>",
                       "List<PositionInfo>", "List<RotationInfo>"}));
}

// Builds the smallest valid save by hand: the header names object 1 as the root, library 2 is the
// game's, and object 1 is a VersionInfo whose single value follows its description.
std::vector<uint8_t> VersionStream(int32_t version) {
  NrbfBytes b;
  b.Header(1).Library(2, SaveFileSchema::GameLibrary());
  b.ClassWithMembersAndTypes(1, "VersionInfo", {B::Prim("Version", B::kInt32)}, 2).I32(version).End();
  return b.bytes();
}

store::NrbfObjectPtr ReadSave(const std::vector<uint8_t>& bytes) {
  return store::NrbfReader(SaveFileSchema::Types()).Read(bytes);
}

TEST(SaveFileSchema, VersionFileIsTheSerialiserStreamOfOneInt) {
  // Compares whole streams, so the store's writer must choose the same record forms and ids as the
  // hand-built one.
  EXPECT_EQ(store::NrbfWriter().Write(*store::NrbfEncode(VersionInfo{7})), VersionStream(7));
  const auto root = ReadSave(VersionStream(7));
  ASSERT_TRUE(store::NrbfIs<VersionInfo>(*root));
  EXPECT_FALSE(store::NrbfIs<UserData>(*root));
  EXPECT_EQ(store::NrbfDecode<VersionInfo>(*root).Version, 7);
  // Decoding into the wrong class throws instead of giving a record full of zeros.
  EXPECT_THROW(store::NrbfDecode<UserData>(*root), store::StoreError);
}

// Only the bits of the value and of the library name may change and still read; every other
// flipped bit breaks the stream's structure and is refused.
TEST(SaveFileSchema, VersionStreamRefusesEveryStructuralBitFlip) {
  const auto stream = VersionStream(7);
  // 17 bytes of header, 1 for the record type, 4 for the library id and 1 for the length of the
  // name, which fits in one byte because the name is under 128 bytes long.
  const std::size_t nameAt = 17 + 1 + 4 + 1;
  const std::size_t nameEnd = nameAt + SaveFileSchema::GameLibrary().size();
  // The stream ends with the four bytes of the value and the one-byte end record.
  const std::size_t valueAt = stream.size() - 5;
  for (std::size_t bit = 0; bit < stream.size() * 8; ++bit) {
    const std::size_t at = bit / 8;
    auto flipped = stream;
    flipped[at] ^= static_cast<uint8_t>(1u << (bit % 8));
    // Stays false both when the stream is refused and when it reads as some other class.
    bool read = false;
    try {
      read = store::NrbfIs<VersionInfo>(*ReadSave(flipped));
    } catch (const store::StoreError&) {
    }
    // Value bits must still read, bits outside the library name must not, and flips within the
    // name are left unchecked because either outcome is allowed.
    if (at >= valueAt && at < valueAt + 4) {
      EXPECT_TRUE(read) << "value bit " << bit;
    } else if (at < nameAt || at >= nameEnd) {
      EXPECT_FALSE(read) << "byte " << at << " bit " << bit % 8;
    }
  }
}

TEST(SaveFileSchema, EveryFieldSurvivesWriteAndRead) {
  const UserData full = core_test::FullRecord();
  const auto root = ReadSave(store::NrbfWriter().Write(*store::NrbfEncode(full)));
  ASSERT_TRUE(store::NrbfIs<UserData>(*root));
  EXPECT_EQ(store::NrbfDecode<UserData>(*root), full);
}

TEST(SaveFileSchema, NoProductIsANullReference) {
  UserData d = core_test::FullRecord();
  d.productData.reset();
  d.cameraSavePositioin.reset();
  const auto root = ReadSave(store::NrbfWriter().Write(*store::NrbfEncode(d)));
  // An empty optional is written as a null, which the graph holds as monostate, and decodes to an
  // empty optional again.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(root->Member("productData")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(root->Member("cameraSavePositioin")));
  EXPECT_EQ(store::NrbfDecode<UserData>(*root), d);
}

// An older save with few members, a list named with another standard-library version.
TEST(SaveFileSchema, AnOlderSaveReadsItsMissingMembersAsZero) {
  // Lists must be recognised whatever library version their item names: this one says mscorlib
  // 2.0.0.0.
  const std::string listOfInt =
      "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0, "
      "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
  NrbfBytes b;
  b.Header(1).Library(2, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  b.Library(3, "UnityEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  // Five members of the 104 are present. The reader has to match them by name, and the absent ones
  // come out as zero or empty.
  b.ClassWithMembersAndTypes(1, "Strovik.GameEngine.Common.UserData",
                             {B::Prim("coin", B::kInt32), B::Prim("level", B::kInt32),
                              B::Str("castleName"), B::Cls("language", "UnityEngine.SystemLanguage", 3),
                              B::Sys("UnlockRoleIDList", listOfInt)},
                             2);
  b.I32(500).I32(12).String(4, "Dezh");
  // The enum is written in place as a value with a negative id, and its number 10 must come back
  // as English.
  b.ClassWithMembersAndTypes(-5, "UnityEngine.SystemLanguage", {B::Prim("value__", B::kInt32)}, 3).I32(10);
  // Points ahead to object 6, which has not been written yet, so the reader must settle references
  // after reading on.
  b.Reference(6);
  b.SystemClassWithMembersAndTypes(6, listOfInt,
                                   {B::PrimArray("_items", B::kInt32), B::Prim("_size", B::kInt32),
                                    B::Prim("_version", B::kInt32)})
      .Reference(7).I32(1).I32(1);
  // The array has four slots but the list's _size is 1, so the three zeros are spare room and the
  // expected list is {1}, not {1, 0, 0, 0}.
  b.ArraySinglePrimitive(7, 4, B::kInt32).I32(1).I32(0).I32(0).I32(0).End();

  UserData expected;
  expected.coin = 500;
  expected.level = 12;
  expected.castleName = "Dezh";
  expected.language = engine::SystemLanguage::English;
  expected.UnlockRoleIDList = {1};
  // Not constructed: what the constructor would set is zero too.
  expected.stage = 0;
  expected.isFreshMan = false;
  expected.FirstDownloadTime = 0;
  expected.SalePackID = 0;
  expected.LastLoginTime = 0;
  EXPECT_EQ(store::NrbfDecode<UserData>(*ReadSave(b.bytes())), expected);
}

// Writes a graph in forms the store's writer never uses: class records with or without member
// types (members in reverse order), every object in place, each string once at the end of the
// stream after its references, arrays as BinaryArray records, null runs as the 32-bit record,
// the engine library declared just before its first use, and the item arrays naming a library
// declared between top-level records.
enum class Style { Typed, Untyped };

// Objects are written where they stand, while arrays wait in a queue and strings in a map; until
// then the stream holds references to their ids. Write therefore empties the queue before it
// writes the strings, because the arrays may add strings of their own. One instance writes one
// stream.
class OtherWriter {
 public:
  explicit OtherWriter(Style style) : style_(style) {}

  std::vector<uint8_t> Write(const store::NrbfObject& root) {
    b_.Header(1).Library(2, SaveFileSchema::GameLibrary());
    // Typed class records name the library of each member's class, so library 3 must be declared
    // before the root. Untyped records do not, and Object declares it later, when it meets the
    // first engine class.
    if (style_ == Style::Typed) Engine();
    Object(root, 1);
    // Writing an array may queue further arrays, so the loop runs until none is left.
    while (!arrays_.empty()) {
      // Takes a copy, since pop_front destroys the queued entry and Array may add new ones.
      const auto [array, id] = arrays_.front();
      arrays_.pop_front();
      Array(*array, id);
    }
    for (const auto& [text, id] : strings_) b_.String(id, text);
    b_.End();
    return b_.bytes();
  }

 private:
  // Can be called from several places; the flag keeps the library from being declared twice.
  void Engine() {
    if (!engineDeclared_) b_.Library(3, SaveFileSchema::EngineLibrary());
    engineDeclared_ = true;
  }

  int32_t LibraryOf(const store::ClassSchema& c) {
    return c.Library() == SaveFileSchema::EngineLibrary() ? 3 : 2;
  }

  B::Member Info(const std::string& name, const MemberType& t) {
    switch (t.kind) {
      case MemberKind::Primitive: return B::Prim(name, static_cast<uint8_t>(t.primitive));
      case MemberKind::String: return B::Str(name);
      case MemberKind::PrimitiveArray: return B::PrimArray(name, static_cast<uint8_t>(t.primitive));
      case MemberKind::StringArray: return B::StrArray(name);
      default: {
        const auto& c = *t.classSchema;
        // The type description names the array's own type, such as "PositionInfo[]", whereas the
        // schema gives the element's class.
        const std::string cls = t.IsArray() ? c.Name() + "[]" : c.Name();
        return c.IsSystem() ? B::Sys(name, cls) : B::Cls(name, cls, LibraryOf(c));
      }
    }
  }

  void Raw(const store::NrbfValue& v, store::PrimitiveType p) {
    switch (p) {
      case store::PrimitiveType::Boolean: b_.Bool(std::get<bool>(v)); break;
      case store::PrimitiveType::Int32: b_.I32(std::get<int32_t>(v)); break;
      case store::PrimitiveType::Int64: b_.I64(std::get<int64_t>(v)); break;
      case store::PrimitiveType::Single: b_.F32(std::get<float>(v)); break;
      case store::PrimitiveType::DateTime:
        // The 64 bits go out just as they are stored, with no conversion to a date and back.
        b_.I64(static_cast<int64_t>(std::get<store::NrbfDateTime>(v).raw));
        break;
      default: ADD_FAILURE() << "no such member in the save";
    }
  }

  void Object(const store::NrbfObject& o, int32_t id) {
    const auto& c = o.Schema();
    // The library record has to stand before the class record that refers to it.
    if (!c.IsSystem() && LibraryOf(c) == 3) Engine();
    std::vector<std::size_t> order;
    // Gives the indexes from last to first: 2, 1, 0 for three members. The decrement happens
    // inside the test, so index 0 is included and the unsigned counter stops there. The
    // description and the values must both follow this order.
    for (std::size_t i = c.Members().size(); i-- > 0;) order.push_back(i);
    // The first object of a class describes its members; later ones give just their own id and the
    // id of that first object.
    if (const auto known = layouts_.find(&c); known != layouts_.end()) {
      b_.ClassWithId(id, known->second);
    } else {
      // Recorded before the member values are written, so an object of the same class nested
      // inside could already refer to it.
      layouts_[&c] = id;
      if (style_ == Style::Typed) {
        std::vector<B::Member> members;
        for (auto i : order) members.push_back(Info(c.Members()[i].name, c.Members()[i].type));
        if (c.IsSystem())
          b_.SystemClassWithMembersAndTypes(id, c.Name(), members);
        else
          b_.ClassWithMembersAndTypes(id, c.Name(), members, LibraryOf(c));
      } else {
        std::vector<std::string> names;
        for (auto i : order) names.push_back(c.Members()[i].name);
        if (c.IsSystem())
          b_.SystemClassWithMembers(id, c.Name(), names);
        else
          b_.ClassWithMembers(id, c.Name(), names, LibraryOf(c));
      }
    }
    // Uses the same reversed order as the description above; otherwise values would land under the
    // wrong names.
    for (auto i : order) Value(o.Members()[i], c.Members()[i].type);
  }

  void Value(const store::NrbfValue& v, const MemberType& t) {
    // Primitives are settled first because they are never null. The null test comes next, so the
    // std::get calls below do not meet an empty value.
    if (t.kind == MemberKind::Primitive) {
      // An untyped class record says nothing about its members, so the value brings its own type:
      // one byte for the record kind and one for the primitive type.
      if (style_ == Style::Untyped) b_.U8(B::kMemberPrimitiveTyped).U8(static_cast<uint8_t>(t.primitive));
      Raw(v, t.primitive);
    } else if (std::holds_alternative<std::monostate>(v)) {
      b_.Null();
    } else if (t.kind == MemberKind::String) {
      // emplace keeps the existing entry when the text was seen before, so equal strings share one
      // id. The counter moves on just for new text.
      auto [it, added] = strings_.emplace(std::get<std::string>(v), nextId_);
      if (added) ++nextId_;
      b_.Reference(it->second);
    } else if (t.kind == MemberKind::Class) {
      // The id is taken and the counter raised before Object starts, so anything nested inside
      // gets later ids.
      Object(*std::get<store::NrbfObjectPtr>(v), nextId_++);
    } else {
      // Keeps a plain pointer into the graph, which is valid because the root outlives the Write
      // call.
      arrays_.emplace_back(std::get<store::NrbfArrayPtr>(v).get(), nextId_);
      b_.Reference(nextId_++);
    }
  }

  void Array(const store::NrbfArray& a, int32_t id) {
    const auto n = static_cast<int32_t>(a.Items().size());
    const MemberType& item = a.Element();
    if (item.kind == MemberKind::Primitive) {
      b_.BinaryArray(id, n, B::Prim("", static_cast<uint8_t>(item.primitive)));
      // Raw rather than Value: the array record already names the item type, and in the Untyped
      // style Value would add type bytes to every item.
      for (const auto& v : a.Items()) Raw(v, item.primitive);
      return;
    }
    if (item.kind == MemberKind::String) {
      b_.BinaryArray(id, n, B::Str(""));
    } else {
      if (!lateDeclared_)
        b_.Library(4, "Assembly-CSharp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
      lateDeclared_ = true;
      b_.BinaryArray(id, n, B::Cls("", item.classSchema->Name(), 4));
    }
    // Nulls are counted and written when the run ends. The items a, null, null, b become a, one
    // record for two nulls, then b; a single null uses the plain record.
    int32_t nulls = 0;
    for (const auto& v : a.Items()) {
      if (std::holds_alternative<std::monostate>(v)) {
        ++nulls;
        continue;
      }
      if (nulls) nulls == 1 ? b_.Null() : b_.Nulls(nulls);
      nulls = 0;
      Value(v, item);
    }
    // Writes a run that reaches the end of the array; without it the array would hold fewer items
    // than the length it declared.
    if (nulls) nulls == 1 ? b_.Null() : b_.Nulls(nulls);
  }

  Style style_;
  NrbfBytes b_;
  // Starts above 1 for the root and 2 to 4 for the libraries, so no id is used twice.
  int32_t nextId_ = 10;
  bool engineDeclared_ = false;
  bool lateDeclared_ = false;
  // For each class, the id of the first object written with it. Keyed by the schema's address, so
  // a class must have a single schema object.
  std::map<const store::ClassSchema*, int32_t> layouts_;
  std::map<std::string, int32_t> strings_;
  std::deque<std::pair<const store::NrbfArray*, int32_t>> arrays_;
};

class SaveFileSchemaOtherWriters : public ::testing::TestWithParam<Style> {};

TEST_P(SaveFileSchemaOtherWriters, GiveTheSameRecord) {
  const UserData full = core_test::FullRecord();
  const auto stream = OtherWriter(GetParam()).Write(*store::NrbfEncode(full));
  // Both sides go through the same reader, so a difference means that a record form was misread
  // rather than that a value was lost in writing.
  EXPECT_EQ(store::NrbfDecode<UserData>(*ReadSave(stream)), full);
}

INSTANTIATE_TEST_SUITE_P(Styles, SaveFileSchemaOtherWriters,
                         ::testing::Values(Style::Typed, Style::Untyped));

TEST(SaveFileSchema, AClassOutsideTheListIsRefused) {
  NrbfBytes b;
  b.Header(1).Library(2, SaveFileSchema::GameLibrary());
  // Built like the version stream that reads without error; the class name is the difference that
  // gets it refused.
  b.ClassWithMembersAndTypes(1, "Strovik.GameEngine.Common.Exploit", {B::Prim("Version", B::kInt32)}, 2)
      .I32(1).End();
  EXPECT_THROW(ReadSave(b.bytes()), store::StoreError);
}

// The fuzz target's seeds: plain streams of both writers and encrypted files. With
// GM_WRITE_FUZZ_SEEDS set the seeds are written afresh; otherwise each one must read.
TEST(SaveFileSchema, FuzzSeedsRead) {
  const std::filesystem::path folder = std::filesystem::path(GM_SOURCE_DIR) / "fuzz/corpus/save_reader";
  const game::DesEncryption fuzzCipher("fuzz.corpus.only.000000000");  // the fuzz target's
  const UserData full = core_test::FullRecord();
  // Being set is enough, even to an empty value, since getenv then returns a pointer that is not
  // null.
  if (std::getenv("GM_WRITE_FUZZ_SEEDS")) {
    const std::map<std::string, std::vector<uint8_t>> seeds = {
        {"user_full.nrbf", store::NrbfWriter().Write(*store::NrbfEncode(full))},
        {"user_empty.nrbf", store::NrbfWriter().Write(*store::NrbfEncode(UserData{}))},
        {"user_typed_other.nrbf", OtherWriter(Style::Typed).Write(*store::NrbfEncode(full))},
        {"user_untyped_other.nrbf", OtherWriter(Style::Untyped).Write(*store::NrbfEncode(full))},
        {"version.nrbf", VersionStream(3)},
        {"user_full.dat", fuzzCipher.Encrypt(store::NrbfWriter().Write(*store::NrbfEncode(full)))},
        {"version.dat", fuzzCipher.Encrypt(VersionStream(3))},
    };
    std::filesystem::create_directories(folder);
    // Replaces files of these names and leaves others in the folder alone, so extra seeds stay and
    // are checked below.
    for (const auto& [name, bytes] : seeds)
      std::ofstream(folder / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The extension decides: .dat seeds are encrypted, the others are read as plain streams.
    if (entry.path().extension() == ".dat") bytes = fuzzCipher.Decrypt(bytes);
    EXPECT_NO_THROW(ReadSave(bytes)) << entry.path();
    ++seeds;
  }
  // Seven is the number of seeds written above. More are allowed, but an empty folder fails here
  // instead of passing with nothing read.
  EXPECT_GE(seeds, 7u);
}

}  // namespace
