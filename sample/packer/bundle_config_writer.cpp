/*
 * Turns a bundle config into one binary record stream in a single pass over the data. Write puts
 * down the header, the library and the root object, and from there List and Value call each other
 * for whatever is nested. Objects, arrays and texts draw their ids from one counter, so the order
 * of the calls decides every id.
 */
#include "sample/packer/bundle_config_writer.h"

#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "platform/content/nrbf_records.h"

namespace sample {
namespace {

using platform::nrbf::Primitive;
using platform::nrbf::Record;
using platform::nrbf::ValueType;

constexpr int32_t kLibraryId = 1;
// The header names this id before the root exists. It holds because next_id_ starts here and the
// root is the first to draw an id.
constexpr int32_t kRootId = 2;

// A primitive member is always a 32-bit integer here.
struct Member {
  std::string_view name;
  ValueType type;
};

// Writes every object in the place where it is first needed.
class ConfigWriter {
 public:
  platform::Bytes Write(const ABConfig& config) {
    Tag(Record::Header);
    for (const int32_t field : {kRootId, -1, 1, 0}) Int32(field);  // no headers, version 1.0
    Tag(Record::Library);
    Int32(kLibraryId);
    Text(ABConfig::kLibrary);

    BeginInstance(Record::Class, "ABConfig",
                  {{"Version", ValueType::Primitive}, {"ABConfigList", ValueType::Object}});
    Int32(config.Version);
    List(config.ABConfigList);
    Tag(Record::End);
    // This empties the buffer, so a writer serves for one config.
    return std::move(out_);
  }

 private:
  // Values carry no names in the stream, so they must follow in the order of the member list.
  void Value(const ABConfigEntity& entity) {
    BeginInstance(Record::Class, "ABConfigEntity",
                  {{"strAssetPath", ValueType::String},
                   {"strBundleName", ValueType::String},
                   {"BundleHash", ValueType::String},
                   {"BundleMD5", ValueType::String},
                   {"BundleDepList", ValueType::Object}});
    Value(entity.strAssetPath);
    Value(entity.strBundleName);
    Value(entity.BundleHash);
    Value(entity.BundleMD5);
    List(entity.BundleDepList);
  }

  void Value(const std::string& text) {
    // The id is used up only for a new text. When BundleMD5 equals the BundleHash written as id 8,
    // it becomes a reference to 8.
    const auto [known, is_new] = text_ids_.try_emplace(text, next_id_);
    Tag(is_new ? Record::String : Record::Reference);
    Int32(is_new ? next_id_++ : known->second);
    if (is_new) Text(text);
  }

  template <class T>
  void List(const std::vector<T>& items) {
    const auto size = static_cast<int32_t>(items.size());
    BeginInstance(Record::SystemClass, "List",
                  {{"_items", ValueType::ObjectArray},
                   {"_size", ValueType::Primitive},
                   {"_version", ValueType::Primitive}});
    // The array stands in the place of "_items", before the two integers.
    Tag(Record::ObjectArray);
    Int32(next_id_++);
    Int32(size);
    for (const T& item : items) Value(item);
    Int32(size);
    Int32(0);
  }

  // The first instance of a class describes it, and the others point to that one.
  void BeginInstance(Record kind, std::string_view name, std::initializer_list<Member> members) {
    const auto [first, is_new] = class_ids_.try_emplace(name, next_id_);
    Tag(is_new ? kind : Record::ClassWithId);
    Int32(next_id_++);
    // A later instance gives its own id, then that of the first, and no member names or types.
    if (!is_new) return Int32(first->second);

    Text(name);
    Int32(static_cast<int32_t>(members.size()));
    for (const Member& member : members) Text(member.name);
    for (const Member& member : members) Tag(member.type);
    for (const Member& member : members) {
      if (member.type == ValueType::Primitive) Tag(Primitive::Int32);
    }
    if (kind == Record::Class) Int32(kLibraryId);
  }

  void Tag(auto tag) { out_ += static_cast<char>(tag); }

  void Int32(int32_t value) {
    // Lowest byte first: 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out_ += static_cast<char>(value >> shift);
  }

  void Text(std::string_view text) {
    size_t size = text.size();
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // follow: 300 becomes AC 02.
    for (; size >= 0x80; size >>= 7) out_ += static_cast<char>(size | 0x80);
    out_ += static_cast<char>(size);
    out_ += text;
  }

  platform::Bytes out_;
  int32_t next_id_ = kRootId;
  // The keys are views into the config's own strings, so it must outlive the writer.
  std::unordered_map<std::string_view, int32_t> text_ids_;
  std::unordered_map<std::string_view, int32_t> class_ids_;
};

}  // namespace

platform::Bytes SerializeBundleConfig(const ABConfig& config) {
  return ConfigWriter().Write(config);
}

}  // namespace sample
