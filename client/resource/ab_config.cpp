/*
 * Turns an MS-NRBF object graph into plain config structs. Deserialize parses the stream and
 * checks the root's class, then a ConfigReader made for that one stream walks the graph, with
 * ReadList calling back into ReadEntity or ReadText for each element. The lists and texts that it
 * copies all draw on one budget, which is tied to the stream's size.
 */
#include "client/resource/ab_config.h"

#include "platform/content/nrbf.h"

namespace {

using Value = platform::NrbfDocument::Value;

// A stream may refer to one text or list any number of times, and every mention becomes a copy. No
// real config comes near this factor; without it a small file could fill the memory.
constexpr uint64_t kMaxExpansion = 256;

class ConfigReader {
 public:
  // A stream of 1000 bytes may grow to 256000 bytes of copies.
  explicit ConfigReader(uint64_t streamSize) : m_nBudget(streamSize * kMaxExpansion) {}

  ABConfig ReadConfig(const Value& value) {
    return {value.Member("Version").AsInt32(),
            ReadList(value.Member("ABConfigList"), &ConfigReader::ReadEntity)};
  }

 private:
  ABConfigEntity ReadEntity(const Value& value) {
    if (!value.IsInstanceOf("ABConfigEntity", ABConfig::kLibrary)) {
      throw platform::NrbfError("expected an ABConfigEntity");
    }
    return {ReadText(value.Member("strAssetPath")), ReadText(value.Member("strBundleName")),
            ReadText(value.Member("BundleHash")), ReadText(value.Member("BundleMD5")),
            ReadList(value.Member("BundleDepList"), &ConfigReader::ReadText)};
  }

  std::string ReadText(const Value& value) {
    const std::string_view text = value.IsNull() ? "" : value.AsText();
    Spend(text.size());
    return std::string(text);
  }

  template <class T>
  std::vector<T> ReadList(const Value& list, T (ConfigReader::*readElement)(const Value&)) {
    if (list.IsNull()) return {};
    // The array behind a list can have spare slots at its end, so `_size` and not the array's
    // length says how many elements count.
    const auto elements = list.Member("_items").Elements(list.Member("_size").AsInt32());
    // Paid before the memory is reserved, so an oversized list is refused without being allocated.
    Spend(elements.size() * sizeof(T));
    std::vector<T> items;
    items.reserve(elements.size());
    for (const Value& element : elements) items.push_back((this->*readElement)(element));
    return items;
  }

  void Spend(uint64_t bytes) {
    // Compared before the subtraction, because the unsigned budget would wrap around below zero.
    if (bytes > m_nBudget) throw platform::NrbfError("the config repeats itself beyond reason");
    m_nBudget -= bytes;
  }

  uint64_t m_nBudget;
};

}  // namespace

std::optional<ABConfig> ABConfig::Deserialize(platform::ByteView stream) {
  const platform::NrbfDocument document(stream);
  if (!document.Root().IsInstanceOf("ABConfig", kLibrary)) return std::nullopt;
  return ConfigReader(stream.size()).ReadConfig(document.Root());
}
