// Strict reading of the binary object stream: a checked pass over the records, then the graph.
#include "savefile/NrbfReader.h"

#include <bit>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "savefile/NrbfArray.h"
#include "savefile/NrbfRecordType.h"
#include "savefile/StoreError.h"

namespace store {

namespace {

using RT = NrbfRecordType;
using BT = NrbfBinaryType;

// One member or array item as the stream gave it.
struct Slot {
  // Absent marks a declared member the stream did not list, and Builder gives it a zero value;
  // Null was written explicitly. Ref leaves the target's id in `ref`, and Value fills `value`.
  enum class Kind : uint8_t { Absent, Null, Value, Ref };
  Kind kind = Kind::Absent;
  int32_t ref = 0;
  NrbfValue value;
};

// A full class record's layout, which later records may reuse by id.
struct Layout {
  const ClassSchema* schema = nullptr;
  bool typed = false;
  // Stream order may differ from declaration order. If the stream lists declared members 2 and
  // then 0, this holds {2, 0}, and member 1 keeps its Absent slot.
  std::vector<std::size_t> schemaIndex;  // per stream member: its declared member
  std::vector<bool> inPlace;             // per stream member: a primitive written without a record
};

struct ParsedString {
  std::string value;
};
struct ParsedClass {
  // Points into Parser::layouts_, so a parsed class is usable only while its Parser lives.
  const Layout* layout = nullptr;
  std::vector<Slot> members;  // in declaration order
};
struct ParsedArray {
  MemberType element;
  std::vector<Slot> items;
};
using Entity = std::variant<ParsedString, ParsedClass, ParsedArray>;

// Gives the bytes per item for the length check in ParseArray, which handles Char and Decimal
// itself before asking here.
std::size_t FixedSize(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    default: return 8;  // Char and Decimal have variable sizes of at least one byte
  }
}

bool IsClassRecord(uint8_t r) {
  return r >= static_cast<uint8_t>(RT::ClassWithId) &&
         r <= static_cast<uint8_t>(RT::ClassWithMembersAndTypes);
}

// The range also takes in ArraySingleObject, so that ParseArray can refuse it with a message of
// its own.
bool IsArrayRecord(uint8_t r) {
  return r == static_cast<uint8_t>(RT::BinaryArray) ||
         (r >= static_cast<uint8_t>(RT::ArraySinglePrimitive) &&
          r <= static_cast<uint8_t>(RT::ArraySingleString));
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Length of a valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Sequence(const std::string& s, std::size_t i, uint32_t& cp) {
  // The caller must pass an i below s.size(), since the first byte is read unchecked.
  const auto b0 = static_cast<uint8_t>(s[i]);
  std::size_t n = 0;
  uint32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    // `min` is the smallest code point that needs this length. The bytes C0 80 decode to 0, below
    // 0x80, and are refused later as an overlong form.
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - i < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, values above the Unicode range and the surrogates, which UTF-8 may not
  // encode.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool ValidUtf8(const std::string& s) {
  uint32_t cp = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8Sequence(s, i, cp);
    if (!n) return false;
    i += n;
  }
  return true;
}

// Accepts an optional minus sign, digits and at most one point, with at least one digit somewhere.
// "-12.50", ".5" and "5." pass, while "-", "1e5", "+1" and "1.2.3" fail.
bool ValidDecimal(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digit = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// Makes one forward pass over the bytes and stores each string, class object and array by id.
// References are kept as bare ids, because a target may be defined later in the stream; Builder
// resolves them afterwards.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, const SchemaSet& schemas, const NrbfLimits& limits)
      : bytes_(bytes), schemas_(schemas), limits_(limits) {}

  void Run() {
    if (bytes_.size() > limits_.maxBytes)
      Fail("the stream's " + std::to_string(bytes_.size()) + " bytes exceed the limit of " +
           std::to_string(limits_.maxBytes));
    // The empty test comes first so that an empty input gets this message and not the one about a
    // stream cut short.
    if (bytes_.empty() || U8() != static_cast<uint8_t>(RT::SerializedStreamHeader))
      Fail("not an object stream: no header record");
    rootId_ = I32();
    const int32_t headerId = I32();
    const int32_t major = I32();
    const int32_t minor = I32();
    if (major != 1 || minor != 0)
      Fail("stream version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    if (headerId != -1) Fail("unexpected header id " + std::to_string(headerId));
    // Define refuses id 0 for every record, so a root id of 0 could not be found later.
    if (rootId_ == 0) Fail("the header names no root object");
    while (true) {
      if (Remaining() == 0) Fail("the stream ends before its end record");
      const uint8_t rec = U8();
      // Each record is charged to the same budget as members and array items, the end record
      // included.
      CountItems(1);
      if (rec == static_cast<uint8_t>(RT::MessageEnd)) break;
      if (rec == static_cast<uint8_t>(RT::BinaryLibrary)) {
        ParseLibrary();
      } else if (IsClassRecord(rec)) {
        // Top-level records start at depth 0, and objects written inside one another go one deeper
        // each time.
        ParseClass(rec, 0);
      } else if (rec == static_cast<uint8_t>(RT::BinaryObjectString)) {
        ParseString();
      } else if (IsArrayRecord(rec)) {
        ParseArray(rec);
      } else {
        Fail("record type " + std::to_string(rec) + " is not expected here");
      }
    }
    if (Remaining() != 0) Fail(std::to_string(Remaining()) + " bytes follow the end record");
    // The root can be looked up only after the end record, as it need not be the first record.
    // Builder::Root relies on this check and the next one when it fetches the root without
    // testing.
    const auto root = entities_.find(rootId_);
    if (root == entities_.end())
      Fail("the root object (id " + std::to_string(rootId_) + ") is not in the stream");
    if (!std::holds_alternative<ParsedClass>(root->second)) Fail("the root is not a class object");
  }

  int32_t RootId() const { return rootId_; }
  const std::unordered_map<int32_t, Entity>& Entities() const { return entities_; }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw StoreError(StoreErrorKind::Format,
                     "object stream: " + what + " (at byte " + std::to_string(pos_) + ")");
  }

  std::size_t Remaining() const { return bytes_.size() - pos_; }

  // pos_ stays within the span, so Remaining cannot wrap, and comparing with n avoids an addition
  // that might overflow.
  void Need(std::size_t n) const {
    if (Remaining() < n) Fail("the stream is cut short");
  }

  uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }

  template <class T>
  T Le() {
    Need(sizeof(T));
    using U = std::make_unsigned_t<T>;
    U u = 0;
    // Assembles the value from its least significant byte up, whatever the host's byte order: 2C
    // 01 00 00 gives 0x12C, or 300. The outer cast returns the promoted shift result to U for
    // narrow types.
    for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(bytes_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    return static_cast<T>(u);
  }

  int32_t I32() { return Le<int32_t>(); }

  std::size_t Count(const char* what) {
    const int32_t n = I32();
    if (n < 0) Fail(std::string("negative ") + what);
    // Only non-negative values get here, so the conversion to size_t cannot turn -1 into a huge
    // count.
    return static_cast<std::size_t>(n);
  }

  // Called before storage for members or items is allocated, so that a large declared length is
  // stopped by the limit and not by memory running out.
  void CountItems(std::size_t n) {
    items_ += n;
    if (items_ > limits_.maxItems)
      Fail("more than " + std::to_string(limits_.maxItems) + " records, members and items");
  }

  // Objects, strings, arrays and libraries share one id space. The id is claimed before a record's
  // content is read, so a nested record cannot take the id of the one around it.
  void Define(int32_t id) {
    if (id == 0) Fail("object id 0");
    if (!ids_.insert(id).second) Fail("id " + std::to_string(id) + " is defined twice");
  }

  // A length-prefixed UTF-8 string.
  std::string Text() {
    uint32_t n = 0;
    for (int i = 0;; ++i) {
      const uint8_t b = U8();
      // The fifth byte may supply only bits 28 to 30. The mask refuses higher bits and also the
      // continuation bit, so the loop ends here at the latest and the length stays below 2^31.
      if (i == 4 && (b & 0xF8)) Fail("string length out of range");
      // Each byte adds seven bits, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300.
      n |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    // Checked before the string is built, so a false length allocates nothing.
    if (n > Remaining()) Fail("a string of " + std::to_string(n) + " bytes runs past the stream");
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    if (!ValidUtf8(s)) Fail("a string is not valid UTF-8");
    return s;
  }

  NrbfValue ReadPrimitive(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Boolean: {
        const uint8_t b = U8();
        // Only 0 and 1 are accepted; other bytes are not folded to true.
        if (b > 1) Fail("boolean byte " + std::to_string(b));
        return b == 1;
      }
      case PrimitiveType::Byte: return U8();
      case PrimitiveType::Char: {
        const std::size_t start = pos_;
        const uint8_t b0 = U8();
        // One UTF-16 unit reaches U+FFFF, which takes at most three UTF-8 bytes. A four-byte lead
        // would need a surrogate pair, so it gives 0 here, as does a stray continuation byte.
        const std::size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 0;
        if (n == 0) Fail("a character is not one UTF-16 unit in UTF-8");
        // The lead byte is already consumed, so only the n - 1 bytes after it have to be present.
        Need(n - 1);
        pos_ = start + n;
        uint32_t cp = 0;
        const std::string seq(reinterpret_cast<const char*>(bytes_.data() + start), n);
        if (Utf8Sequence(seq, 0, cp) != n) Fail("a character is not valid UTF-8");
        return static_cast<char16_t>(cp);
      }
      case PrimitiveType::Decimal: {
        std::string text = Text();
        if (!ValidDecimal(text)) Fail("decimal text " + Quoted(text));
        return NrbfDecimal{std::move(text)};
      }
      case PrimitiveType::Double: return std::bit_cast<double>(Le<uint64_t>());
      case PrimitiveType::Int16: return Le<int16_t>();
      case PrimitiveType::Int32: return Le<int32_t>();
      case PrimitiveType::Int64: return Le<int64_t>();
      case PrimitiveType::SByte: return Le<int8_t>();
      case PrimitiveType::Single: return std::bit_cast<float>(Le<uint32_t>());
      case PrimitiveType::TimeSpan: return NrbfTimeSpan{Le<int64_t>()};
      case PrimitiveType::DateTime: {
        const NrbfDateTime d{Le<uint64_t>()};
        if (d.Ticks() > NrbfDateTime::kMaxTicks) Fail("a date beyond the year 9999");
        return d;
      }
      case PrimitiveType::UInt16: return Le<uint16_t>();
      case PrimitiveType::UInt32: return Le<uint32_t>();
      case PrimitiveType::UInt64: return Le<uint64_t>();
    }
    Fail("unknown primitive type");
  }

  PrimitiveType PrimitiveCode() {
    const uint8_t p = U8();
    // Tested before the cast, so that the callers receive only codes that IsValuePrimitive
    // accepts.
    if (!IsValuePrimitive(p)) Fail("primitive type code " + std::to_string(p));
    return static_cast<PrimitiveType>(p);
  }

  void ParseLibrary() {
    const int32_t id = I32();
    Define(id);
    if (Text().empty()) Fail("a library without a name");
    // Only the id is kept: class records name their library by id, and RequireLibrary asks whether
    // that id has been declared.
    libraries_.insert(id);
  }

  void RequireLibrary(int32_t id) {
    if (!libraries_.count(id))
      Fail("library id " + std::to_string(id) + " is used before it is declared");
  }

  int32_t ParseString() {
    const int32_t id = I32();
    Define(id);
    entities_.emplace(id, ParsedString{Text()});
    return id;
  }

  // The class of a member-type or array-item name ("X" or, when arrays are allowed, "X[]").
  MemberType ClassType(const std::string& name, bool system, bool arrayAllowed) {
    // The size test keeps a bare "[]" from counting as an array of a class with an empty name.
    // With arrays disallowed the suffix stays in the name, and the lookup decides on the whole of
    // it.
    const bool isArray = arrayAllowed && name.size() > 2 && name.ends_with("[]");
    const std::string base = isArray ? name.substr(0, name.size() - 2) : name;
    const ClassSchema* c = schemas_.Find(base);
    if (!c) Fail("class " + Quoted(base) + " is not one this file may hold");
    // The record type or type code says whether a class belongs to the standard library, and this
    // has to agree with the schema as well as the name.
    if (c->IsSystem() != system)
      Fail("class " + Quoted(base) + (system ? " is written as a standard-library class"
                                             : " is written as a class of another library"));
    return isArray ? MemberType::ClassArray(*c) : MemberType::Class(*c);
  }

  // A member's type information; returns true when the member's value is written in place.
  bool ReadTypeInfo(uint8_t binary, const MemberType& expected, const ClassSchema& owner,
                    const std::string& member) {
    MemberType got;
    switch (static_cast<BT>(binary)) {
      case BT::Primitive: got = MemberType::Primitive(PrimitiveCode()); break;
      case BT::String: got = MemberType::String(); break;
      case BT::StringArray: got = MemberType::StringArray(); break;
      case BT::PrimitiveArray: got = MemberType::PrimitiveArray(PrimitiveCode()); break;
      case BT::SystemClass: got = ClassType(Text(), true, true); break;
      case BT::Class: {
        const std::string name = Text();
        // The library id follows the name in the stream, so the name is read first and the class
        // is looked up after both.
        RequireLibrary(I32());
        got = ClassType(name, false, true);
        break;
      }
      default:
        Fail("member " + Quoted(member) + " of " + owner.Name() + " is declared as an object");
    }
    // The declared type must equal the schema's exactly, with no widening: an Int32 in the stream
    // does not satisfy an Int64 member.
    if (!(got == expected))
      Fail("member " + Quoted(member) + " of " + owner.Name() + " is declared as " +
           got.Describe() + ", not " + expected.Describe());
    return got.kind == MemberKind::Primitive;
  }

  int32_t ParseClass(uint8_t rec, int depth) {
    // Objects written in place recurse through ParseMembers and ReadRecordValue, so this limit
    // bounds the call stack.
    if (depth > limits_.maxDepth) Fail("records nested deeper than " + std::to_string(limits_.maxDepth));
    const int32_t id = I32();
    Define(id);
    const Layout* layout = nullptr;
    // A ClassWithId record carries just its own id and that of an earlier class record, followed
    // by member values read with the earlier layout.
    if (rec == static_cast<uint8_t>(RT::ClassWithId)) {
      const int32_t meta = I32();
      const auto it = layouts_.find(meta);
      if (it == layouts_.end())
        Fail("a class record reuses the layout of id " + std::to_string(meta) +
             ", which no earlier record defines");
      layout = &it->second;
    } else {
      // The layout is stored before the members are read, so an object nested in this one can
      // already reuse it. The pointer survives later insertions because unordered_map does not
      // move its elements when it rehashes.
      layout = &layouts_.emplace(id, ParseLayout(rec)).first->second;
    }
    CountItems(layout->schema->Members().size());
    // One slot per declared member, all starting as Absent; ParseMembers fills those the stream
    // lists.
    ParsedClass parsed{layout, std::vector<Slot>(layout->schema->Members().size())};
    ParseMembers(*layout, parsed.members, depth);
    // Stored only once its members are complete. A member may still refer to an id that is not
    // stored yet, as no reference is followed during parsing.
    entities_.emplace(id, std::move(parsed));
    return id;
  }

  Layout ParseLayout(uint8_t rec) {
    const auto r = static_cast<RT>(rec);
    const bool system = r == RT::SystemClassWithMembers || r == RT::SystemClassWithMembersAndTypes;
    const std::string name = Text();
    Layout layout;
    layout.schema = ClassType(name, system, false).classSchema;
    const ClassSchema& c = *layout.schema;
    const std::size_t count = Count("member count");
    // Bounds the name loop by the schema before any name is read.
    if (count > c.Members().size())
      Fail(c.Name() + " has " + std::to_string(count) + " members in the stream but " +
           std::to_string(c.Members().size()) + " declared");
    std::vector<bool> seen(c.Members().size());
    for (std::size_t i = 0; i < count; ++i) {
      const std::string member = Text();
      const auto index = c.FindMember(member);
      if (!index) Fail(c.Name() + " has no member " + Quoted(member));
      if (seen[*index]) Fail("member " + Quoted(member) + " of " + c.Name() + " appears twice");
      seen[*index] = true;
      layout.schemaIndex.push_back(*index);
    }
    // Repeated names were refused above, so a smaller count means that some declared member is
    // missing. Unless the schema rejects that, its slot stays Absent.
    if (count < c.Members().size() && c.Missing() == MissingMembers::Reject)
      for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) Fail(c.Name() + " lacks member " + Quoted(c.Members()[i].name));
    layout.typed = r == RT::SystemClassWithMembersAndTypes || r == RT::ClassWithMembersAndTypes;
    layout.inPlace.assign(count, false);
    if (layout.typed) {
      // The stream gives the type codes of all members first and the extra information for each
      // afterwards, so the codes must be collected before ReadTypeInfo can run.
      std::vector<uint8_t> binary(count);
      for (auto& b : binary) {
        b = U8();
        if (b > static_cast<uint8_t>(BT::PrimitiveArray)) Fail("member type code " + std::to_string(b));
      }
      for (std::size_t i = 0; i < count; ++i) {
        const MemberSchema& m = c.Members()[layout.schemaIndex[i]];
        layout.inPlace[i] = ReadTypeInfo(binary[i], m.type, c, m.name);
      }
    }
    // The library id comes last in the record, after any type information. System classes carry
    // none.
    if (r == RT::ClassWithMembers || r == RT::ClassWithMembersAndTypes) RequireLibrary(I32());
    return layout;
  }

  void ParseMembers(const Layout& layout, std::vector<Slot>& slots, int depth) {
    const ClassSchema& c = *layout.schema;
    const std::size_t n = layout.schemaIndex.size();
    // Nulls still owed by the latest run. One null record may cover several members, and those
    // after the first consume no bytes.
    std::size_t nulls = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const MemberSchema& m = c.Members()[layout.schemaIndex[i]];
      Slot& slot = slots[layout.schemaIndex[i]];
      if (nulls > 0) {
        // A primitive written in place has no record of its own, so a run of nulls cannot stand
        // for it.
        if (layout.inPlace[i] || !m.type.AcceptsNull())
          Fail("a run of nulls covers member " + Quoted(m.name) + " of " + c.Name() +
               ", which cannot be null");
        slot.kind = Slot::Kind::Null;
        --nulls;
        continue;
      }
      if (layout.inPlace[i]) {
        slot.kind = Slot::Kind::Value;
        slot.value = ReadPrimitive(m.type.primitive);
        continue;
      }
      std::size_t run = 0;
      // Without type information a primitive arrives as a record carrying its own type code, so
      // typed primitives are allowed only for an untyped layout.
      slot = ReadRecordValue(m.type, !layout.typed, depth, run);
      if (run > 0) {
        if (!m.type.AcceptsNull())
          Fail("member " + Quoted(m.name) + " of " + c.Name() + " cannot be null");
        // The current member takes one null of the run. With n = 5 and i = 1, three members
        // remain, so a run of up to 4 fits; a run of 3 leaves nulls at 2 for the next two members.
        if (run - 1 > n - i - 1) Fail("a run of nulls is longer than the members left");
        nulls = run - 1;
      }
    }
  }

  // A value given as a record: null (run), reference, string, typed primitive or object in place.
  Slot ReadRecordValue(const MemberType& expected, bool typedPrimitiveAllowed, int depth,
                       std::size_t& nullRun) {
    const auto expectedName = [&] { return expected.Describe(); };
    // Loops only because library records may stand before the value; each other record returns or
    // fails.
    while (true) {
      const uint8_t rec = U8();
      CountItems(1);
      Slot slot;
      switch (static_cast<RT>(rec)) {
        // Here `continue` restarts the while loop, so the record after the library declaration is
        // tried as the value.
        case RT::BinaryLibrary: ParseLibrary(); continue;
        // A non-zero nullRun tells the caller that a null was read and how many slots it covers.
        // The other kinds of value leave it at the caller's 0.
        case RT::ObjectNull: nullRun = 1; break;
        case RT::ObjectNullMultiple256:
          nullRun = U8();
          if (nullRun == 0) Fail("an empty run of nulls");
          break;
        case RT::ObjectNullMultiple: {
          const int32_t n = I32();
          if (n <= 0) Fail("an empty run of nulls");
          nullRun = static_cast<std::size_t>(n);
          break;
        }
        case RT::MemberReference:
          if (expected.kind == MemberKind::Primitive)
            Fail("a reference where a " + expectedName() + " value belongs");
          slot.kind = Slot::Kind::Ref;
          // Only 0 is refused here. Whether the id exists and has the right type is settled in
          // Builder::Build, as the target may come later.
          slot.ref = I32();
          if (slot.ref == 0) Fail("a reference to id 0");
          return slot;
        case RT::BinaryObjectString:
          if (expected.kind != MemberKind::String)
            Fail("a string where a " + expectedName() + " belongs");
          slot.kind = Slot::Kind::Ref;
          // A string written in place is stored under its id like a top-level one, and the slot
          // refers to it. Later members can then refer to the same id.
          slot.ref = ParseString();
          return slot;
        case RT::MemberPrimitiveTyped: {
          if (!typedPrimitiveAllowed || expected.kind != MemberKind::Primitive)
            Fail("a typed primitive where a " + expectedName() + " belongs");
          const PrimitiveType p = PrimitiveCode();
          if (p != expected.primitive)
            Fail("a " + MemberType::Primitive(p).Describe() + " where a " + expectedName() + " belongs");
          slot.kind = Slot::Kind::Value;
          slot.value = ReadPrimitive(p);
          return slot;
        }
        default:
          if (IsClassRecord(rec) && expected.kind == MemberKind::Class) {
            slot.kind = Slot::Kind::Ref;
            // The nested object goes into entities_ and the slot keeps its id. Arrays have no such
            // branch, so an array member must be a reference to a top-level array record.
            slot.ref = ParseClass(rec, depth + 1);
            return slot;
          }
          Fail("record type " + std::to_string(rec) + " where a " + expectedName() + " belongs");
      }
      // Covers primitives only; the callers apply AcceptsNull for the other types and name the
      // member or array in their message.
      if (expected.kind == MemberKind::Primitive) Fail("a null where a " + expectedName() + " belongs");
      slot.kind = Slot::Kind::Null;
      return slot;
    }
  }

  void ParseArray(uint8_t rec) {
    const auto r = static_cast<RT>(rec);
    if (r == RT::ArraySingleObject) Fail("an array of objects is not expected in this file");
    const int32_t id = I32();
    Define(id);
    ParsedArray array;
    bool inPlace = false;
    std::size_t length = 0;
    if (r == RT::ArraySinglePrimitive) {
      length = Count("array length");
      array.element = MemberType::Primitive(PrimitiveCode());
      inPlace = true;
    } else if (r == RT::ArraySingleString) {
      length = Count("array length");
      array.element = MemberType::String();
    } else {
      if (U8() != static_cast<uint8_t>(NrbfArrayShape::Single))
        Fail("only one-dimensional arrays from index 0 are expected");
      if (I32() != 1) Fail("an array of rank other than 1");
      length = Count("array length");
      const uint8_t binary = U8();
      switch (static_cast<BT>(binary)) {
        case BT::Primitive:
          array.element = MemberType::Primitive(PrimitiveCode());
          inPlace = true;
          break;
        case BT::String: array.element = MemberType::String(); break;
        case BT::SystemClass: array.element = ClassType(Text(), true, false); break;
        case BT::Class: {
          const std::string name = Text();
          RequireLibrary(I32());
          array.element = ClassType(name, false, false);
          break;
        }
        default: Fail("arrays of arrays or of objects are not expected in this file");
      }
    }
    if (inPlace) {
      const PrimitiveType p = array.element.primitive;
      // Char and Decimal vary in size, so they count as one byte, the least they can take.
      const std::size_t minSize =
          p == PrimitiveType::Char || p == PrimitiveType::Decimal ? 1 : FixedSize(p);
      // Stops a length the remaining bytes cannot hold before the items are allocated: 1000 Int32
      // items need 4000 bytes. Items given as records are not tested here, since one null record
      // can cover many of them.
      if (length * minSize > Remaining()) Fail("an array runs past the stream");
    }
    CountItems(length);
    array.items.resize(length);
    // No step in the header, because a run of nulls moves i by more than one.
    for (std::size_t i = 0; i < length;) {
      if (inPlace) {
        array.items[i].kind = Slot::Kind::Value;
        array.items[i].value = ReadPrimitive(array.element.primitive);
        ++i;
        continue;
      }
      std::size_t run = 0;
      // Run starts each array at the top level, so its items get a fixed depth of 1 and an object
      // written inside it is parsed at depth 2.
      Slot slot = ReadRecordValue(array.element, false, 1, run);
      if (run == 0) {
        array.items[i++] = std::move(slot);
        continue;
      }
      if (!array.element.AcceptsNull())
        Fail("a null item in an array of " + array.element.Describe());
      // i is below length here, so the subtraction cannot wrap. With length 10 and i = 7, a run of
      // 3 fits and a run of 4 fails.
      if (run > length - i) Fail("a run of nulls is longer than the items left");
      for (std::size_t k = 0; k < run; ++k) array.items[i + k].kind = Slot::Kind::Null;
      i += run;
    }
    entities_.emplace(id, std::move(array));
  }

  std::span<const uint8_t> bytes_;
  const SchemaSet& schemas_;
  const NrbfLimits& limits_;
  std::size_t pos_ = 0;
  std::size_t items_ = 0;
  int32_t rootId_ = 0;
  std::unordered_set<int32_t> ids_;
  std::unordered_set<int32_t> libraries_;
  std::unordered_map<int32_t, Layout> layouts_;
  std::unordered_map<int32_t, Entity> entities_;
};

// Turns the checked records into the graph, resolving and type-checking every reference.
class Builder {
 public:
  Builder(const Parser& parser, const NrbfLimits& limits) : parser_(parser), limits_(limits) {}

  NrbfObjectPtr Root() {
    const auto& root = std::get<ParsedClass>(parser_.Entities().at(parser_.RootId()));
    return BuildObject(parser_.RootId(), root, 0);
  }

 private:
  // Describes a slot for error messages. Either `owner` or `arrayItem` is set, and Text decides by
  // `owner`.
  struct Where {
    const ClassSchema* owner = nullptr;  // a member of this class, or
    std::size_t index = 0;               // the member's index or the item's index
    const MemberType* arrayItem = nullptr;

    std::string Text() const {
      if (owner) return "member '" + owner->Members()[index].name + "' of " + owner->Name();
      return "item " + std::to_string(index) + " of an array of " + arrayItem->Describe();
    }
  };

  [[noreturn]] static void Fail(const std::string& what) {
    throw StoreError(StoreErrorKind::Format, "object stream: " + what);
  }

  static std::string Describe(const Entity& e) {
    if (std::holds_alternative<ParsedString>(e)) return "a string";
    if (const auto* c = std::get_if<ParsedClass>(&e)) return "an object of " + c->layout->schema->Name();
    return "an array of " + std::get<ParsedArray>(e).element.Describe();
  }

  [[noreturn]] static void Mismatch(const Where& where, const Entity& e, const MemberType& type) {
    Fail(where.Text() + " refers to " + Describe(e) + " where a " + type.Describe() + " belongs");
  }

  NrbfValue Build(const Slot& slot, const MemberType& type, int depth, const Where& where) {
    // Shared objects are rebuilt for each reference, so a small stream can describe a huge graph:
    // 30 levels whose objects each refer twice to the next make about 2^30 values. Counting here,
    // nulls and absent members included, bounds that growth.
    if (++values_ > limits_.maxValues)
      Fail("the graph has more than " + std::to_string(limits_.maxValues) + " values");
    switch (slot.kind) {
      case Slot::Kind::Absent: return ZeroValue(type);
      case Slot::Kind::Value: return slot.value;
      case Slot::Kind::Null:
        if (!type.AcceptsNull()) Fail(where.Text() + " cannot be null");
        return std::monostate{};
      case Slot::Kind::Ref: break;
    }
    const auto it = parser_.Entities().find(slot.ref);
    if (it == parser_.Entities().end())
      Fail(where.Text() + " refers to id " + std::to_string(slot.ref) +
           ", which the stream does not define");
    // path_ holds the ids of the objects and arrays now being built, from the root down. Meeting
    // one again means a cycle, which would recurse without end; two siblings sharing a target are
    // allowed.
    if (path_.count(slot.ref)) Fail(where.Text() + " refers back to an object that holds it");
    const Entity& e = it->second;
    switch (type.kind) {
      case MemberKind::String: {
        const auto* s = std::get_if<ParsedString>(&e);
        if (!s) Mismatch(where, e, type);
        // Counted for each use, because every reference to a string makes another copy of its
        // text.
        stringBytes_ += s->value.size();
        if (stringBytes_ > limits_.maxStringBytes)
          Fail("the graph's strings exceed " + std::to_string(limits_.maxStringBytes) + " bytes");
        return s->value;
      }
      case MemberKind::Class: {
        const auto* c = std::get_if<ParsedClass>(&e);
        // Compares schema addresses and not names, so the schema found for the record must be the
        // very object that the member type points to.
        if (!c || c->layout->schema != type.classSchema) Mismatch(where, e, type);
        return BuildObject(slot.ref, *c, depth + 1);
      }
      case MemberKind::Primitive: Mismatch(where, e, type);
      default: {
        const auto* a = std::get_if<ParsedArray>(&e);
        if (!a || !(a->element == type.Element())) Mismatch(where, e, type);
        return BuildArray(slot.ref, *a, depth + 1);
      }
    }
  }

  void Enter(int32_t id, int depth) {
    if (depth > limits_.maxDepth)
      Fail("objects nested deeper than " + std::to_string(limits_.maxDepth));
    // Paired with the erase in BuildObject and BuildArray once the children are done. A failure in
    // between leaves the id behind, but the exception also ends the build.
    path_.insert(id);
  }

  NrbfObjectPtr BuildObject(int32_t id, const ParsedClass& parsed, int depth) {
    Enter(id, depth);
    const ClassSchema& c = *parsed.layout->schema;
    std::vector<NrbfValue> members;
    members.reserve(c.Members().size());
    for (std::size_t i = 0; i < c.Members().size(); ++i)
      members.push_back(Build(parsed.members[i], c.Members()[i].type, depth, Where{&c, i, nullptr}));
    // From here a sibling may refer to the same id without being taken for a cycle.
    path_.erase(id);
    auto object = std::make_shared<const NrbfObject>(c, std::move(members));
    // Runs after the members are built, so nested objects have passed their own checks first. An
    // empty string from the check means that the object is acceptable.
    if (c.GetCheck()) {
      const std::string fault = c.GetCheck()(*object);
      if (!fault.empty()) Fail(c.Name() + ": " + fault);
    }
    return object;
  }

  NrbfArrayPtr BuildArray(int32_t id, const ParsedArray& parsed, int depth) {
    Enter(id, depth);
    std::vector<NrbfValue> items;
    items.reserve(parsed.items.size());
    for (std::size_t i = 0; i < parsed.items.size(); ++i)
      items.push_back(Build(parsed.items[i], parsed.element, depth, Where{nullptr, i, &parsed.element}));
    path_.erase(id);
    return std::make_shared<const NrbfArray>(parsed.element, std::move(items));
  }

  const Parser& parser_;
  const NrbfLimits& limits_;
  std::size_t values_ = 0;
  std::size_t stringBytes_ = 0;
  // Holds just the current path and not every id visited, which is what lets shared objects
  // through.
  std::unordered_set<int32_t> path_;
};

}  // namespace

NrbfReader::NrbfReader(SchemaSet schemas, NrbfLimits limits)
    : schemas_(std::move(schemas)), limits_(limits) {}

// Each call uses its own Parser and Builder, so no state carries over between streams. The
// returned objects keep pointers to their schemas, which must outlive them.
NrbfObjectPtr NrbfReader::Read(std::span<const uint8_t> bytes) const {
  Parser parser(bytes, schemas_, limits_);
  parser.Run();
  // Builder reads the parser's entities and layouts by reference, so the parser must stay alive
  // until Root returns. The finished graph holds its own values and does not refer to the parser
  // or the input bytes.
  return Builder(parser, limits_).Root();
}

}  // namespace store
