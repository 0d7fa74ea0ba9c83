#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "platform/content/nrbf.h"

namespace platform {
namespace {

using nrbf::ArrayShape;
using nrbf::Primitive;
using nrbf::Record;
using nrbf::ValueType;

constexpr int kMaxDepth = 64;

class Cursor {
 public:
  explicit Cursor(ByteView bytes) : rest_(bytes) {}

  ByteView Take(uint64_t size) {
    if (size > rest_.size()) throw NrbfError("the stream is cut short");
    return std::exchange(rest_, rest_.substr(size)).substr(0, size);
  }

  uint8_t Byte() { return static_cast<uint8_t>(Take(1).front()); }

  template <class Tag>
  Tag Next() {
    return static_cast<Tag>(Byte());
  }

  int32_t Int32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{Byte()} << shift;
    return static_cast<int32_t>(value);
  }

  int32_t Count() {
    const int32_t count = Int32();
    if (count < 0) throw NrbfError("a negative count");
    return count;
  }

  // The length comes first, seven bits to a byte.
  std::string_view Text() {
    uint64_t size = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint64_t byte = Byte();
      size |= (byte & 0x7F) << shift;
      if (byte < 0x80) return Take(size);
    }
    throw NrbfError("the length of a text does not end");
  }

 private:
  ByteView rest_;
};

}  // namespace

// Nothing is allocated on the word of a count: every cell and node is paid for with bytes that have
// been read. The tables are ordered ones, which no choice of ids can make slow.
class NrbfDocument::Parser {
 public:
  Parser(NrbfDocument& document, ByteView stream) : document_(document), in_(stream) {}

  void Parse() {
    if (in_.Next<Record>() != Record::Header) throw NrbfError("the stream has no header");
    document_.root_ = {Cell::Kind::Reference, in_.Int32()};
    in_.Int32();  // the id of a remote call's headers
    if (in_.Int32() != 1 || in_.Int32() != 0) throw NrbfError("an unknown version of the format");

    for (Record record = NextRecord(); record != Record::End; record = NextRecord()) {
      ReadObject(record, 1);
    }
    ResolveReferences();
    heights_.resize(document_.nodes_.size());
    for (size_t node = 0; node < heights_.size(); ++node) Height(node, 1);
  }

 private:
  // A library may be declared in front of any record.
  Record NextRecord() {
    Record record;
    while ((record = in_.Next<Record>()) == Record::Library) {
      const int32_t id = in_.Int32();
      libraries_[id] = in_.Text();
    }
    return record;
  }

  Cell ReadValue(Primitive type, int depth) {
    if (type != Primitive::None) return ReadPrimitive(type);
    switch (const Record record = NextRecord()) {
      case Record::Null:
        return {Cell::Kind::Nulls, 1};
      case Record::ShortNullRun:
        return {Cell::Kind::Nulls, in_.Byte()};
      case Record::NullRun:
        return {Cell::Kind::Nulls, in_.Count()};
      case Record::Primitive:
        return ReadPrimitive(ReadPrimitiveType());
      case Record::Reference:
        return {Cell::Kind::Reference, in_.Int32()};
      default:
        return {Cell::Kind::Reference, ReadObject(record, depth + 1)};
    }
  }

  Cell ReadPrimitive(Primitive type) {
    if (type == Primitive::Int32) return {Cell::Kind::Int32, in_.Int32()};
    if (type == Primitive::Decimal) {
      in_.Text();
    } else if (type == Primitive::Char) {
      in_.Take(std::max(std::countl_one(in_.Byte()) - 1, 0));
    } else {
      in_.Take(FixedSize(type));
    }
    return {Cell::Kind::OtherPrimitive};
  }

  static size_t FixedSize(Primitive type) {
    using enum Primitive;
    if (type == Boolean || type == Byte || type == SByte) return 1;
    if (type == Int16 || type == UInt16) return 2;
    return type == Single || type == UInt32 ? 4 : 8;
  }

  Primitive ReadPrimitiveType() {
    const auto type = in_.Next<Primitive>();
    const bool known = (type >= Primitive::Boolean && type <= Primitive::Char) ||
                       (type >= Primitive::Decimal && type <= Primitive::UInt64);
    if (!known) throw NrbfError("an unknown primitive type");
    return type;
  }

  // Of a declared type, only whether its values stand bare in the stream matters.
  Primitive ReadTypeDetails(ValueType type) {
    if (type > ValueType::PrimitiveArray) throw NrbfError("an unknown kind of type");
    if (type == ValueType::Primitive) return ReadPrimitiveType();
    if (type == ValueType::PrimitiveArray) ReadPrimitiveType();
    if (type == ValueType::SystemClass || type == ValueType::Class) in_.Text();
    if (type == ValueType::Class) in_.Int32();
    return Primitive::None;
  }

  // Answers the object's id.
  int32_t ReadObject(Record record, int depth) {
    if (depth > kMaxDepth) throw NrbfError("objects nest too deeply");
    const int32_t id = in_.Int32();
    node_ids_.emplace_back(id, static_cast<int32_t>(document_.nodes_.size()));
    Node& node = document_.nodes_.emplace_back();
    switch (record) {
      case Record::String:
        node = {.kind = Node::Kind::Text, .text = in_.Text()};
        break;
      case Record::Class:
      case Record::SystemClass:
        ReadMembers(node, ReadLayout(id, record == Record::Class), depth);
        break;
      case Record::ClassWithId:
        ReadMembers(node, *Declared(layouts_, in_.Int32()), depth);
        break;
      case Record::Array:
        ReadArray(node, depth);
        break;
      case Record::ObjectArray:
      case Record::StringArray:
      case Record::PrimitiveArray: {
        const int32_t length = in_.Count();
        const bool bare = record == Record::PrimitiveArray;
        ReadElements(node, length, bare ? ReadPrimitiveType() : Primitive::None, depth);
        break;
      }
      default:
        throw NrbfError("a record that is unknown or out of place");
    }
    return id;
  }

  const Layout& ReadLayout(int32_t id, bool has_library) {
    Layout& layout = document_.layouts_.emplace_back();
    layout.name = in_.Text();
    const int32_t count = in_.Count();
    for (int32_t i = 0; i < count; ++i) layout.member_indices.emplace(in_.Text(), i);
    for (const char type : in_.Take(count)) {
      layout.member_types.push_back(ReadTypeDetails(static_cast<ValueType>(type)));
    }
    if (has_library) layout.library = Declared(libraries_, in_.Int32());
    layouts_[id] = &layout;
    return layout;
  }

  void ReadMembers(Node& node, const Layout& layout, int depth) {
    node.kind = Node::Kind::Instance;
    node.layout = &layout;
    for (const Primitive type : layout.member_types) {
      const Cell cell = ReadValue(type, depth);
      if (Span(cell) != 1) throw NrbfError("a run of nulls outside an array");
      node.cells.push_back(cell);
    }
  }

  void ReadArray(Node& node, int depth) {
    const auto shape = in_.Next<ArrayShape>();
    if (shape > ArrayShape::RectangularOffset) throw NrbfError("an unknown kind of array");
    const int32_t rank = in_.Count();
    int64_t length = 1;
    for (int32_t i = 0; i < rank; ++i) {
      length *= in_.Count();
      if (length > std::numeric_limits<int32_t>::max()) throw NrbfError("an array is too long");
    }
    if (shape >= ArrayShape::SingleOffset) in_.Take(uint64_t{4} * rank);  // the lower bounds
    ReadElements(node, length, ReadTypeDetails(in_.Next<ValueType>()), depth);
  }

  void ReadElements(Node& node, int64_t length, Primitive type, int depth) {
    node.kind = Node::Kind::Array;
    while (length > 0) {
      const Cell cell = ReadValue(type, depth);
      if (Span(cell) == 0 || Span(cell) > length) throw NrbfError("a run of nulls does not fit");
      length -= Span(cell);
      node.cells.push_back(cell);
    }
  }

  static int32_t Span(Cell cell) { return cell.kind == Cell::Kind::Nulls ? cell.number : 1; }

  template <class Entry>
  static Entry Declared(const std::map<int32_t, Entry>& table, int32_t id) {
    const auto found = table.find(id);
    if (found == table.end()) throw NrbfError("a class or library is used before it is declared");
    return found->second;
  }

  // Until here a reference holds the id of its object, which may come later in the stream.
  void ResolveReferences() {
    std::stable_sort(node_ids_.begin(), node_ids_.end());
    const auto same_id = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::adjacent_find(node_ids_.begin(), node_ids_.end(), same_id) != node_ids_.end()) {
      throw NrbfError("two objects have the same id");
    }
    Resolve(document_.root_);
    for (Node& node : document_.nodes_) {
      for (Cell& cell : node.cells) Resolve(cell);
    }
  }

  void Resolve(Cell& cell) const {
    if (cell.kind != Cell::Kind::Reference) return;
    const auto found = std::lower_bound(node_ids_.begin(), node_ids_.end(), NodeId(cell.number, 0));
    if (found == node_ids_.end() || found->first != cell.number) {
      throw NrbfError("a reference leads nowhere");
    }
    cell.number = found->second;
  }

  // A circle of references is nesting without end, so one limit refuses both.
  int Height(size_t node, int depth) {
    if (depth - 1 + std::max(heights_[node], 1) > kMaxDepth) {
      throw NrbfError("references are circular or nest too deeply");
    }
    if (heights_[node] > 0) return heights_[node];
    int below = 0;
    for (const Cell& cell : document_.nodes_[node].cells) {
      if (cell.kind != Cell::Kind::Reference) continue;
      below = std::max(below, Height(cell.number, depth + 1));
    }
    return heights_[node] = below + 1;
  }

  // An object's id and the index of its node.
  using NodeId = std::pair<int32_t, int32_t>;

  NrbfDocument& document_;
  Cursor in_;
  std::map<int32_t, std::string_view> libraries_;
  std::map<int32_t, const Layout*> layouts_;
  std::vector<NodeId> node_ids_;
  std::vector<int> heights_;  // 0 until known
};

NrbfDocument::NrbfDocument(ByteView stream) : stream_size_(stream.size()) {
  Parser(*this, stream).Parse();
}

}  // namespace platform
