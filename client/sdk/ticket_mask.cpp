#include "client/sdk/ticket_mask.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/base/text.h"

namespace ZR {
namespace {

constexpr std::string_view kSpace = " \n";
// What may stand between the key and a ticket, in JSON, an address or a sentence.
constexpr std::string_view kLeadIn = " \n\"':=";
// What ends a ticket that stands without its key. No line break does: Base64 may be wrapped.
constexpr std::string_view kDelimiters = " \"',&;)]}";

// A ticket is recognised by its first characters, so that a copy which is cut short is found too
// and no whole ticket is kept. Any that can log in is longer than this.
constexpr size_t kHeadLength = 12;

struct KnownTickets {
  std::set<std::string, std::less<>> heads;
};

// Takes one character off `rest`, seeing through any number of layers of JSON escapes.
char TakeCharacter(std::string_view& rest) {
  bool escaped = false;
  while (!rest.empty()) {
    char c = rest.front();
    rest.remove_prefix(1);
    if (escaped && c == 'u' && rest.size() >= 4) {
      if (const auto code = platform::ParseInteger<uint8_t>(rest.substr(0, 4), 16)) {
        c = static_cast<char>(*code);
        rest.remove_prefix(4);
      }
    } else if (escaped && (c == 'n' || c == 'r' || c == 't')) {
      c = '\n';
    }
    if (c != '\\') return c == '\r' || c == '\t' ? '\n' : c;
    escaped = true;
  }
  return '\\';
}

// Searches a text with its escapes undone, and hides what it finds in the text as it was spelled.
// Positions are those of `plain_`.
class Masker {
 public:
  explicit Masker(std::string_view text) {
    while (!text.empty()) {
      const std::string_view before = text;
      plain_ += TakeCharacter(text);
      spellings_.push_back(before.substr(0, before.size() - text.size()));
    }
    hidden_.resize(plain_.size());
  }

  void HideValuesOfKey(KnownTickets& known) {
    for (size_t at = plain_.find(kTicketKey); at != plain_.npos; at = plain_.find(kTicketKey, at)) {
      at += kTicketKey.size();
      const size_t start = Skip(at, kLeadIn);
      const std::string head = plain_.substr(start, kHeadLength);
      if (head.size() == kHeadLength && head.find_first_of(kDelimiters) == head.npos) {
        known.heads.insert(head);
      }
      Hide(start, EndOfMember(at).value_or(plain_.size()));
    }
  }

  void HideCopies(const KnownTickets& known) {
    for (size_t at = 0; at < plain_.size(); ++at) {
      if (!known.heads.contains(std::string_view(plain_).substr(at, kHeadLength))) continue;
      const size_t end = std::min(plain_.find_first_of(kDelimiters, at), plain_.size());
      Hide(at, end);
      at = end;
    }
  }

  std::string Text() const {
    std::string text;
    for (size_t at = 0; at < plain_.size(); ++at) {
      if (!hidden_[at]) {
        text += spellings_[at];
      } else if (at == 0 || !hidden_[at - 1]) {
        text += "***";
      }
    }
    return text;
  }

 private:
  size_t Skip(size_t at, std::string_view characters) const {
    return std::min(plain_.find_first_not_of(characters, at), plain_.size());
  }

  // Moves `at` past white space and `token`, if that is what follows.
  bool Take(size_t& at, std::string_view token) const {
    const size_t start = Skip(at, kSpace);
    if (plain_.compare(start, token.size(), token) != 0) return false;
    at = start + token.size();
    return true;
  }

  // Where the secret ends, when the key that ends at `at` is that of a well-formed JSON member
  // whose value is a text or null.
  std::optional<size_t> EndOfMember(size_t at) const {
    if (!Take(at, "\"") || !Take(at, ":")) return std::nullopt;
    size_t end = at;
    if (!Take(at, "null")) {
      if (!Take(at, "\"")) return std::nullopt;
      // A quote within the value is escaped once more than the two around it.
      end = std::find(spellings_.begin() + at, spellings_.end(), spellings_[at - 1]) -
            spellings_.begin();
      at = end + 1;
    }
    return Take(at, ",") || Take(at, "}") ? std::optional(end) : std::nullopt;
  }

  void Hide(size_t start, size_t end) {
    if (start < end) std::fill(hidden_.begin() + start, hidden_.begin() + end, true);
  }

  std::string plain_;
  std::vector<std::string_view> spellings_;
  std::vector<bool> hidden_;
};

}  // namespace

std::string MaskTickets(std::string_view text) {
  auto& known = platform::Immortal<KnownTickets>();
  Masker masker(text);
  masker.HideValuesOfKey(known);
  masker.HideCopies(known);
  return masker.Text();
}

}  // namespace ZR
