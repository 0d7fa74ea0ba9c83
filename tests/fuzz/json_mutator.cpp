/*
 * Parses the input as JSON, picks one value in it at random, builds the document anew with that
 * value changed, and writes the text back over the input. When this is not possible, libFuzzer's
 * own byte mutation is used. Mutator keeps pointers into the parsed document, which has to outlive
 * it.
 */
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/json.h"

// Changing bytes nearly always breaks a JSON text, and then only the parser is tried. So most
// mutations of an input that is JSON change one of its values instead.

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

using platform::Json;

const Json::Array& AwkwardValues() {
  static const Json values = Json::Parse(R"([
    null, true, false, [], {}, 0, 1, 2, 3, -1, 0.5, 1e-30, 1e30, -1e30, 1e300, 2147483647,
    -2147483648, 4294967296, 9223372036854775807, -9223372036854775808,
    "", ".", "..", "/", "../a", "../../a", "a/b", "a\u0000", "{0}"])");
  return values.AsArray();
}

std::optional<Json> TryParse(std::string_view text) {
  try {
    return Json::Parse(text);
  } catch (const platform::JsonError&) {
    return std::nullopt;
  }
}

class Mutator {
 public:
  Mutator(const Json& root, unsigned seed) : random_(seed) { Collect(root); }

  Json Mutate() {
    // Collect puts the root first, so the list is never empty and its front is the document.
    target_ = values_[Below(values_.size())];
    return Rebuild(*values_.front());
  }

 private:
  size_t Below(size_t count) { return random_() % count; }

  void Collect(const Json& value) {
    values_.push_back(&value);
    if (value.IsArray()) {
      for (const Json& item : value.AsArray()) Collect(item);
    } else if (value.IsObject()) {
      for (const Json::Member& member : value.AsObject()) Collect(member.second);
    }
  }

  Json Rebuild(const Json& value) {
    // Compares addresses, so an equal value elsewhere in the document stays as it is.
    if (&value == target_) return Change(value);
    if (value.IsArray()) {
      Json::Array items;
      for (const Json& item : value.AsArray()) items.push_back(Rebuild(item));
      return items;
    }
    if (!value.IsObject()) return value;
    Json::Object members;
    for (const auto& [key, item] : value.AsObject()) members.emplace_back(key, Rebuild(item));
    return members;
  }

  Json Change(const Json& value) {
    // One time in four a value from anywhere in the document is copied here. Texts, arrays and
    // objects are changed in kind 9 times in 16 overall and become an awkward value in the rest;
    // numbers, booleans and null become one 3 times in 4.
    if (Below(4) == 0) return *values_[Below(values_.size())];
    if (Below(4) > 0) {
      if (value.IsString()) return ChangeText(value.AsString());
      if (value.IsArray()) return DropOrRepeat(value.AsArray());
      if (value.IsObject()) return DropOrRepeat(value.AsObject());
    }
    return AwkwardValues()[Below(AwkwardValues().size())];
  }

  std::string ChangeText(std::string text) {
    // A text may itself hold a JSON object, which is then mutated by value too.
    const auto inner = text.starts_with('{') && Below(4) > 0 ? TryParse(text) : std::nullopt;
    if (inner) return Mutator(*inner, random_()).Mutate().Text();
    const size_t size = text.size();
    text.resize(size + 32);
    text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), size, text.size()));
    return text;
  }

  template <class List>
  List DropOrRepeat(List list) {
    // Below divides by the count, so it must not be zero.
    if (list.empty()) return list;
    const auto chosen = list.begin() + Below(list.size());
    if (Below(2) == 0) {
      list.erase(chosen);
    } else {
      // In an object this repeats a key.
      list.push_back(*chosen);
    }
    return list;
  }

  std::minstd_rand random_;
  std::vector<const Json*> values_;
  const Json* target_ = nullptr;
};

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned seed) {
  char* const text = reinterpret_cast<char*>(data);
  // One seed in eight mutates bytes even so, which keeps the parser tried.
  const bool by_value = size > 0 && (text[0] == '{' || text[0] == '[') && seed % 8 > 0;
  if (const auto root = by_value ? TryParse({text, size}) : std::nullopt) {
    const std::string mutated = Mutator(*root, seed).Mutate().Text();
    // A result that is too long is dropped; the input is still untouched, so its bytes can be
    // mutated instead.
    if (mutated.size() <= max_size) return mutated.copy(text, max_size);
  }
  return LLVMFuzzerMutate(data, size, max_size);
}
