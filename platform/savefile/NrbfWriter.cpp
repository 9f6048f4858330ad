// Record emission for the binary object stream.
#include "savefile/NrbfWriter.h"

#include <bit>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <variant>

#include "savefile/NrbfArray.h"
#include "savefile/NrbfRecordType.h"
#include "savefile/StoreError.h"

namespace store {

namespace {

// Serialises an object graph into bytes in one forward pass, never going back over what is
// written. Session holds the state of one run: Sink collects the bytes, one counter hands out ids,
// and maps remember what already has an id. Run writes the header and the root, then drains a
// queue that WriteValue fills through Schedule, so a reference can come before the record it
// names. A library record has to be out before the record that mentions the library is begun.
constexpr int kMaxInlineDepth = 64;

class Sink {
 public:
  void U8(uint8_t v) { out_.push_back(v); }
  void Record(NrbfRecordType t) { U8(static_cast<uint8_t>(t)); }
  void Binary(NrbfBinaryType t) { U8(static_cast<uint8_t>(t)); }
  template <class T>
  void Le(T v) {
    using U = std::make_unsigned_t<T>;
    // Goes through the unsigned type of the same width so the shifts take the bit pattern as it
    // stands: int16_t -2 is 0xFFFE and comes out as FE FF.
    const U u = static_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void I32(int32_t v) { Le(v); }
  void F32(float v) { Le(std::bit_cast<uint32_t>(v)); }
  void F64(double v) { Le(std::bit_cast<uint64_t>(v)); }
  // A length-prefixed UTF-8 string: the byte count in 7-bit groups, low group first.
  void Text(const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    // Runs at least once, so an empty string still writes its length byte 0. A length of 300 gives
    // 0x2C with the continuation bit set, 0xAC, then 0x02.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      U8(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Utf8(char16_t c) {
    uint32_t cp = c;
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    if (cp < 0x80) {
      U8(static_cast<uint8_t>(cp));
    } else if (cp < 0x800) {
      U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      // Three bytes cover the rest of the 16-bit range: 0x20AC becomes E2 82 AC.
      U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    }
  }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

[[noreturn]] void Misfit(const std::string& where, const MemberType& type) {
  throw StoreError(StoreErrorKind::Format,
                   "cannot write " + where + ": its value is not a " + type.Describe());
}

// Good for one Run, as ids, maps and bytes are not reset. It keeps raw pointers into the graph,
// which must stay alive until Run returns.
class Session {
 public:
  std::vector<uint8_t> Run(const NrbfObject& root) {
    const int32_t rootId = NewId();
    // Registered before anything is written, so a member that leads back to the root becomes a
    // reference to id 1 and not a second copy.
    scheduled_[&root] = rootId;
    sink_.Record(NrbfRecordType::SerializedStreamHeader);
    sink_.I32(rootId);
    sink_.I32(-1);
    sink_.I32(1);
    sink_.I32(0);
    WriteObject(root, rootId, 0);
    while (!queue_.empty()) {
      // Copied, since pop_front destroys the entry before it is written.
      const Pending next = queue_.front();
      queue_.pop_front();
      if (next.object)
        WriteObject(*next.object, next.id, 0);
      else
        WriteArray(*next.array, next.id);
    }
    sink_.Record(NrbfRecordType::MessageEnd);
    return sink_.Take();
  }

 private:
  struct Pending {
    const NrbfObject* object = nullptr;
    const NrbfArray* array = nullptr;
    int32_t id = 0;
  };

  // Objects, arrays, strings and libraries all draw from this counter, so no two of them share an
  // id.
  int32_t NewId() { return nextId_++; }

  // Returns the library's id and, on first use, writes its record at the current place in the
  // stream. Because of that side effect a new library must not be met halfway through another
  // record.
  int32_t LibraryId(const std::string& library) {
    const auto it = libraries_.find(library);
    if (it != libraries_.end()) return it->second;
    const int32_t id = NewId();
    libraries_.emplace(library, id);
    sink_.Record(NrbfRecordType::BinaryLibrary);
    sink_.I32(id);
    sink_.Text(library);
    return id;
  }

  void DeclareLibraryOf(const MemberType& type) {
    if (type.classSchema && !type.classSchema->IsSystem()) LibraryId(type.classSchema->Library());
  }

  void WriteTypeInfo(const MemberType& type) {
    switch (type.kind) {
      case MemberKind::Primitive:
      case MemberKind::PrimitiveArray: sink_.U8(static_cast<uint8_t>(type.primitive)); break;
      case MemberKind::Class:
      case MemberKind::ClassArray: {
        const ClassSchema& c = *type.classSchema;
        sink_.Text(type.IsArray() ? c.Name() + "[]" : c.Name());
        // Only a lookup by now: WriteObject and WriteArray have declared the library already, or
        // its record would land in the middle of theirs.
        if (!c.IsSystem()) sink_.I32(LibraryId(c.Library()));
        break;
      }
      default: break;
    }
  }

  static NrbfBinaryType BinaryTypeOf(const MemberType& type) {
    switch (type.kind) {
      case MemberKind::Primitive: return NrbfBinaryType::Primitive;
      case MemberKind::String: return NrbfBinaryType::String;
      case MemberKind::PrimitiveArray: return NrbfBinaryType::PrimitiveArray;
      case MemberKind::StringArray: return NrbfBinaryType::StringArray;
      default:
        // Class and ClassArray both end here and need classSchema set. The "[]" that WriteTypeInfo
        // adds to the name tells the array from the single object.
        return type.classSchema->IsSystem() ? NrbfBinaryType::SystemClass : NrbfBinaryType::Class;
    }
  }

  void WriteObject(const NrbfObject& object, int32_t id, int depth) {
    // Depth grows only through value objects, which recurse in place; other objects wait in the
    // queue, so a long linked list does not deepen the stack. Depth 64 is still written, 65
    // throws.
    if (depth > kMaxInlineDepth)
      throw StoreError(StoreErrorKind::Format, "value objects nested too deeply to write");
    const ClassSchema& c = object.Schema();
    const int32_t library = c.IsSystem() ? 0 : LibraryId(c.Library());
    // Puts out the libraries of the member types while no class record is open.
    for (const MemberSchema& m : c.Members()) DeclareLibraryOf(m.type);
    const auto known = layouts_.find(&c);
    if (known != layouts_.end()) {
      sink_.Record(NrbfRecordType::ClassWithId);
      sink_.I32(id);
      sink_.I32(known->second);
    } else {
      sink_.Record(c.IsSystem() ? NrbfRecordType::SystemClassWithMembersAndTypes
                                : NrbfRecordType::ClassWithMembersAndTypes);
      sink_.I32(id);
      sink_.Text(c.Name());
      sink_.I32(static_cast<int32_t>(c.Members().size()));
      for (const MemberSchema& m : c.Members()) sink_.Text(m.name);
      for (const MemberSchema& m : c.Members()) sink_.Binary(BinaryTypeOf(m.type));
      for (const MemberSchema& m : c.Members()) WriteTypeInfo(m.type);
      if (!c.IsSystem()) sink_.I32(library);
      // Keyed by the schema's address and stored before the members are written, so value objects
      // nested in them can already reuse the layout.
      layouts_.emplace(&c, id);
    }
    for (std::size_t i = 0; i < c.Members().size(); ++i) {
      const MemberSchema& m = c.Members()[i];
      const NrbfValue& v = object.Members()[i];
      // WriteValue and WritePrimitive rely on this check: they call std::get without testing the
      // type again.
      if (!ValueFits(v, m.type)) Misfit(c.Name() + "." + m.name, m.type);
      WriteValue(v, m.type, depth);
    }
  }

  void WriteValue(const NrbfValue& v, const MemberType& type, int depth) {
    // Comes before the null test because a primitive goes out as bare bytes with no record in
    // front; its type stands in the class layout or array header.
    if (type.kind == MemberKind::Primitive) {
      WritePrimitive(v, type.primitive);
      return;
    }
    if (std::holds_alternative<std::monostate>(v)) {
      sink_.Record(NrbfRecordType::ObjectNull);
      return;
    }
    switch (type.kind) {
      case MemberKind::String: WriteString(std::get<std::string>(v)); break;
      case MemberKind::Class: {
        const NrbfObject& object = *std::get<NrbfObjectPtr>(v);
        if (object.Schema().Kind() == ClassKind::Value)
          WriteObject(object, -NewId(), depth + 1);
        else
          Reference(Schedule(&object, nullptr));
        break;
      }
      default: Reference(Schedule(nullptr, std::get<NrbfArrayPtr>(v).get())); break;
    }
  }

  void Reference(int32_t id) {
    sink_.Record(NrbfRecordType::MemberReference);
    sink_.I32(id);
  }

  // Strings are matched by content, not address, so equal texts in different members share one
  // record. The first is written in place, not queued.
  void WriteString(const std::string& s) {
    const auto it = strings_.find(s);
    if (it != strings_.end()) {
      Reference(it->second);
      return;
    }
    const int32_t id = NewId();
    strings_.emplace(s, id);
    sink_.Record(NrbfRecordType::BinaryObjectString);
    sink_.I32(id);
    sink_.Text(s);
  }

  // Hands out the id at once; the record follows when Run reaches the queue entry. A known address
  // returns its id without being queued again, which is what ends cycles. One of the two pointers
  // is null, and Run uses that to choose the record to write.
  int32_t Schedule(const NrbfObject* object, const NrbfArray* array) {
    const void* key = object ? static_cast<const void*>(object) : array;
    const auto it = scheduled_.find(key);
    if (it != scheduled_.end()) return it->second;
    const int32_t id = NewId();
    scheduled_.emplace(key, id);
    queue_.push_back({object, array, id});
    return id;
  }

  void WritePrimitive(const NrbfValue& v, PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Boolean: sink_.U8(std::get<bool>(v) ? 1 : 0); break;
      case PrimitiveType::Byte: sink_.U8(std::get<uint8_t>(v)); break;
      case PrimitiveType::Char: sink_.Utf8(std::get<char16_t>(v)); break;
      case PrimitiveType::Decimal: sink_.Text(std::get<NrbfDecimal>(v).text); break;
      case PrimitiveType::Double: sink_.F64(std::get<double>(v)); break;
      case PrimitiveType::Int16: sink_.Le(std::get<int16_t>(v)); break;
      case PrimitiveType::Int32: sink_.Le(std::get<int32_t>(v)); break;
      case PrimitiveType::Int64: sink_.Le(std::get<int64_t>(v)); break;
      case PrimitiveType::SByte: sink_.Le(std::get<int8_t>(v)); break;
      case PrimitiveType::Single: sink_.F32(std::get<float>(v)); break;
      case PrimitiveType::TimeSpan: sink_.Le(std::get<NrbfTimeSpan>(v).ticks); break;
      case PrimitiveType::DateTime: sink_.Le(std::get<NrbfDateTime>(v).raw); break;
      case PrimitiveType::UInt16: sink_.Le(std::get<uint16_t>(v)); break;
      case PrimitiveType::UInt32: sink_.Le(std::get<uint32_t>(v)); break;
      case PrimitiveType::UInt64: sink_.Le(std::get<uint64_t>(v)); break;
    }
  }

  // Expects a count of at least 1. A run of 255 still fits the one-byte form; 256 takes the
  // four-byte one.
  void WriteNulls(int32_t count) {
    if (count == 1) {
      sink_.Record(NrbfRecordType::ObjectNull);
    } else if (count < 256) {
      sink_.Record(NrbfRecordType::ObjectNullMultiple256);
      sink_.U8(static_cast<uint8_t>(count));
    } else {
      sink_.Record(NrbfRecordType::ObjectNullMultiple);
      sink_.I32(count);
    }
  }

  void WriteArray(const NrbfArray& array, int32_t id) {
    const MemberType& item = array.Element();
    const auto& items = array.Items();
    const auto length = static_cast<int32_t>(items.size());
    // All items are checked before the array's record begins, so the loops below can take each
    // value's type as given.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!ValueFits(items[i], item)) Misfit("item " + std::to_string(i) + " of an array", item);
    if (item.kind == MemberKind::Primitive) {
      sink_.Record(NrbfRecordType::ArraySinglePrimitive);
      sink_.I32(id);
      sink_.I32(length);
      sink_.U8(static_cast<uint8_t>(item.primitive));
      for (const NrbfValue& v : items) WritePrimitive(v, item.primitive);
      return;
    }
    if (item.kind == MemberKind::String) {
      sink_.Record(NrbfRecordType::ArraySingleString);
      sink_.I32(id);
      sink_.I32(length);
    } else {
      DeclareLibraryOf(item);
      sink_.Record(NrbfRecordType::BinaryArray);
      sink_.I32(id);
      sink_.U8(static_cast<uint8_t>(NrbfArrayShape::Single));
      // One dimension, so a single length follows.
      sink_.I32(1);
      sink_.I32(length);
      sink_.Binary(BinaryTypeOf(item));
      WriteTypeInfo(item);
    }
    // Nulls are counted and written just before the next real item, or after the loop when the
    // array ends in them: a, null, null, b gives a, a run of 2, b.
    int32_t nulls = 0;
    for (const NrbfValue& v : items) {
      if (std::holds_alternative<std::monostate>(v)) {
        ++nulls;
        continue;
      }
      if (nulls) WriteNulls(nulls);
      nulls = 0;
      WriteValue(v, item, 0);
    }
    if (nulls) WriteNulls(nulls);
  }

  Sink sink_;
  int32_t nextId_ = 1;
  std::unordered_map<std::string, int32_t> libraries_;
  std::unordered_map<std::string, int32_t> strings_;
  std::unordered_map<const void*, int32_t> scheduled_;
  std::unordered_map<const ClassSchema*, int32_t> layouts_;
  std::deque<Pending> queue_;
};

}  // namespace

std::vector<uint8_t> NrbfWriter::Write(const NrbfObject& root) const {
  return Session().Run(root);
}

}  // namespace store
