#include "platform/content/nrbf.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform {

NrbfDocument::Value NrbfDocument::Root() const { return Value(*this, root_); }

bool NrbfDocument::Value::IsInstanceOf(std::string_view class_name,
                                       std::string_view library) const {
  const Node* node = Find(Node::Kind::Instance);
  if (!node || node->layout->name != class_name) return false;
  const std::string_view full_name = node->layout->library;
  return full_name.starts_with(library) &&
         (full_name.size() == library.size() || full_name[library.size()] == ',');
}

int32_t NrbfDocument::Value::AsInt32() const {
  if (cell_.kind != Cell::Kind::Int32) throw NrbfError("expected a 32-bit integer");
  return cell_.number;
}

std::string_view NrbfDocument::Value::AsText() const { return As(Node::Kind::Text, "a text").text; }

NrbfDocument::Value NrbfDocument::Value::Member(std::string_view name) const {
  const Node& node = As(Node::Kind::Instance, "an instance of a class");
  const auto& indices = node.layout->member_indices;
  const auto found = indices.find(name);
  if (found == indices.end()) throw NrbfError("there is no member " + std::string(name));
  return Value(*document_, node.cells[found->second]);
}

std::vector<NrbfDocument::Value> NrbfDocument::Value::Elements(int32_t count) const {
  const Node& node = As(Node::Kind::Array, "an array");
  if (count < 0 || std::cmp_greater(count, document_->stream_size_)) {
    throw NrbfError("an impossible number of elements");
  }
  std::vector<Value> elements;
  elements.reserve(count);
  for (auto cell = node.cells.begin(); count > 0; ++cell) {
    if (cell == node.cells.end()) throw NrbfError("an array is too short");
    const int32_t taken = cell->kind == Cell::Kind::Nulls ? std::min(cell->number, count) : 1;
    elements.insert(elements.end(), taken, Value(*document_, *cell));
    count -= taken;
  }
  return elements;
}

const NrbfDocument::Node* NrbfDocument::Value::Find(Node::Kind kind) const {
  if (cell_.kind != Cell::Kind::Reference) return nullptr;
  const Node& node = document_->nodes_[cell_.number];
  return node.kind == kind ? &node : nullptr;
}

const NrbfDocument::Node& NrbfDocument::Value::As(Node::Kind kind, const char* kind_name) const {
  const Node* node = Find(kind);
  if (!node) throw NrbfError(std::string("expected ") + kind_name);
  return *node;
}

}  // namespace platform
