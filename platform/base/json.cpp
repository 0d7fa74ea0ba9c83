#include "platform/base/json.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {
namespace {

// Keeps every recursive walk of a parsed value, its destructor included, within the stack.
constexpr size_t kMaxDepth = 128;

template <class Scalar>
std::string ScalarText(const Scalar& value) {
  return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Receives the parser's events. Members are appended without a search, so that an object with many
// of them is read in linear time.
class Json::Builder final : public nlohmann::json::json_sax_t {
 public:
  Json Take() { return std::move(root_); }

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(int64_t value) override { return Add(value); }
  bool number_unsigned(uint64_t value) override {
    return std::in_range<int64_t>(value) ? Add(value) : Add(static_cast<double>(value));
  }
  bool number_float(double value, const std::string&) override { return Add(value); }
  bool string(std::string& value) override { return Add(std::move(value)); }
  bool binary(binary_t&) override { return false; }

  bool start_object(size_t) override { return Open(Object()); }
  bool start_array(size_t) override { return Open(Array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(std::string& key) override {
    std::get<Object>(open_.back().value_).emplace_back(std::move(key), nullptr);
    return true;
  }

  bool parse_error(size_t position, const std::string&, const nlohmann::json::exception&) override {
    throw JsonError("malformed JSON at byte " + std::to_string(position));
  }

 private:
  bool Add(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (auto* array = std::get_if<Array>(&open_.back().value_)) {
      array->push_back(std::move(value));
    } else {
      std::get<Object>(open_.back().value_).back().second = std::move(value);
    }
    return true;
  }

  bool Open(Json container) {
    if (open_.size() == kMaxDepth) throw JsonError("JSON nested too deeply");
    open_.push_back(std::move(container));
    return true;
  }

  bool Close() {
    Json container = std::move(open_.back());
    open_.pop_back();
    return Add(std::move(container));
  }

  Json root_;
  std::vector<Json> open_;
};

Json Json::Parse(std::string_view text) {
  Builder builder;
  nlohmann::json::sax_parse(text, &builder);
  return builder.Take();
}

std::string Json::Text(bool indented) const {
  std::string text;
  Write(text, indented, 0);
  return text;
}

void Json::Write(std::string& out, bool indented, size_t depth) const {
  const auto write_list = [&](char open, const auto& items, char close, auto write_item) {
    out += open;
    for (const auto& item : items) {
      if (&item != items.data()) out += ',';
      if (indented) out.append("\n").append(2 * (depth + 1), ' ');
      write_item(item);
    }
    if (indented && !items.empty()) out.append("\n").append(2 * depth, ' ');
    out += close;
  };

  if (IsArray()) {
    write_list('[', AsArray(), ']',
               [&](const Json& item) { item.Write(out, indented, depth + 1); });
  } else if (IsObject()) {
    write_list('{', AsObject(), '}', [&](const Member& member) {
      out.append(ScalarText(member.first)).append(indented ? ": " : ":");
      member.second.Write(out, indented, depth + 1);
    });
  } else {
    out += IsNull()      ? "null"
           : IsBool()    ? ScalarText(AsBool())
           : IsInteger() ? ScalarText(AsInteger())
           : IsString()  ? ScalarText(AsString())
                         : ScalarText(AsNumber());
  }
}

template <class Kind>
const Kind& Json::As(const char* kind_name) const {
  if (!Is<Kind>()) throw JsonError(std::string("expected ") + kind_name);
  return std::get<Kind>(value_);
}

bool Json::AsBool() const { return As<bool>("true or false"); }

int64_t Json::AsInteger() const {
  // Some writers give every number a fraction.
  const double* real = std::get_if<double>(&value_);
  if (real && std::trunc(*real) == *real && std::abs(*real) <= 0x1p53) {
    return static_cast<int64_t>(*real);
  }
  return As<int64_t>("an integer");
}

double Json::AsNumber() const {
  return IsInteger() ? static_cast<double>(AsInteger()) : As<double>("a number");
}

const std::string& Json::AsString() const { return As<std::string>("a text"); }

const Json::Array& Json::AsArray() const { return As<Array>("an array"); }

const Json::Object& Json::AsObject() const { return As<Object>("an object"); }

const Json* Json::Find(std::string_view key) const {
  const Object& members = AsObject();
  for (auto member = members.rbegin(); member != members.rend(); ++member) {
    if (member->first == key) return &member->second;
  }
  return nullptr;
}

const Json& Json::At(std::string_view key) const {
  const Json* member = Find(key);
  if (!member) throw JsonError("expected a member \"" + std::string(key) + "\"");
  return *member;
}

bool Json::operator==(const Json& other) const { return value_ == other.value_; }

}  // namespace platform
