#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/content/nrbf_records.h"

namespace platform {

class NrbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The data of an MS-NRBF stream. Class names are only texts here: no object of a type that the
/// stream names is ever made.
class NrbfDocument {
 public:
  class Value;

  /// Takes time and memory in proportion to the stream's size, whatever it claims to hold. Throws
  /// `NrbfError` for a stream that is malformed or cut short, whose references dangle or form a
  /// circle, or whose objects nest more than 64 deep. `stream` must outlive the document.
  explicit NrbfDocument(ByteView stream);
  NrbfDocument(const NrbfDocument&) = delete;
  NrbfDocument& operator=(const NrbfDocument&) = delete;

  Value Root() const;

 private:
  class Parser;

  /// What the instances of one class share.
  struct Layout {
    std::string_view name;
    std::string_view library;
    std::map<std::string_view, size_t> member_indices;
    std::vector<nrbf::Primitive> member_types;
  };

  /// One member or element, or a run of null elements.
  struct Cell {
    enum class Kind { Nulls, Int32, OtherPrimitive, Reference };

    Kind kind;
    /// The length of the run, the integer, or the index of the node.
    int32_t number = 0;
  };

  struct Node {
    enum class Kind { Text, Instance, Array };

    Kind kind;
    std::string_view text;
    const Layout* layout = nullptr;
    std::vector<Cell> cells;
  };

  std::deque<Layout> layouts_;
  std::deque<Node> nodes_;
  Cell root_{};
  size_t stream_size_;
};

/// A view into a document. Asking for the wrong kind throws `NrbfError`.
class NrbfDocument::Value {
 public:
  bool IsNull() const { return cell_.kind == Cell::Kind::Nulls; }

  /// `library` is a library's name without its version, culture and key.
  bool IsInstanceOf(std::string_view class_name, std::string_view library) const;

  int32_t AsInt32() const;
  std::string_view AsText() const;

  /// Throws when the instance has no such member.
  Value Member(std::string_view name) const;

  /// The first `count` elements of an array. Throws when it has fewer, and when they outnumber the
  /// stream's bytes, which only a run of nulls can claim.
  std::vector<Value> Elements(int32_t count) const;

 private:
  friend class NrbfDocument;

  Value(const NrbfDocument& document, Cell cell) : document_(&document), cell_(cell) {}

  const Node* Find(Node::Kind kind) const;
  const Node& As(Node::Kind kind, const char* kind_name) const;

  const NrbfDocument* document_;
  Cell cell_;
};

}  // namespace platform
