#include "client/sdk/ticket_mask.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <utility>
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
// An account switch brings a new ticket, and a late failure may still quote the one before.
constexpr size_t kRemembered = 4;
// The keys of one text whose values are also told without their key: a few tickets, and a few
// decoys before them.
constexpr size_t kNamedInOneText = 16;

// The key, or the first characters of tickets.
using Words = std::vector<std::string>;
// Where a part of the text begins and ends.
using Range = std::pair<size_t, size_t>;

// Reads a text one character at a time from `at`, seeing through any number of layers of JSON
// escapes. Copies are cheap, so a reader can look ahead and be dropped.
struct Reader {
  std::string_view text;
  size_t at = 0;

  bool AtEnd() const { return at == text.size(); }

  /// One character, with its escapes undone. Backslashes that end the text stand for one.
  char Take() {
    bool escaped = false;
    while (!AtEnd()) {
      char c = text[at++];
      if (escaped && c == 'u' && text.size() - at >= 4) {
        if (const auto code = platform::ParseInteger<uint8_t>(text.substr(at, 4), 16)) {
          c = static_cast<char>(*code);
          at += 4;
        }
      } else if (escaped && (c == 'n' || c == 'r' || c == 't')) {
        c = '\n';
      }
      if (c != '\\') return c == '\r' || c == '\t' ? '\n' : c;
      escaped = true;
    }
    return '\\';
  }

  /// Takes `word` if it comes next; otherwise stays.
  bool Take(std::string_view word) {
    Reader ahead = *this;
    for (const char c : word) {
      if (ahead.AtEnd() || ahead.Take() != c) return false;
    }
    *this = ahead;
    return true;
  }

  /// Takes characters while they are, or are not, among `characters`.
  void SkipWhile(std::string_view characters, bool among = true) {
    for (Reader ahead = *this;
         !AtEnd() && (characters.find(ahead.Take()) != characters.npos) == among;) {
      *this = ahead;
    }
  }
};

// Where the value of the key that `reader` has just taken lies. A well-formed JSON member whose
// value is a text or null ends where it says; anything else runs to the end of the text.
Range ValueAfterKey(Reader reader) {
  Reader member = reader;
  const auto next = [&member](std::string_view word) {
    member.SkipWhile(kSpace);
    return member.Take(word);
  };
  if (next("\"") && next(":")) {
    member.SkipWhile(kSpace);
    const size_t quote_at = member.at;
    if (member.Take("null")) {
      if (next(",") || next("}")) return {0, 0};
    } else if (member.Take("\"")) {
      // A quote within the value is escaped once more than the two around it.
      const std::string_view quote = reader.text.substr(quote_at, member.at - quote_at);
      for (size_t begin = member.at, end = begin; !member.AtEnd(); end = member.at) {
        member.Take();
        if (reader.text.substr(end, member.at - end) != quote) continue;
        if (next(",") || next("}")) return {begin, end};
        break;
      }
    }
  }
  reader.SkipWhile(kLeadIn);
  return {reader.at, reader.text.size()};
}

// Whether copies of a ticket can be told by these, its first characters: none would end within
// them, or spell them otherwise.
bool IsHead(std::string_view head) {
  return head.size() == kHeadLength && head.find_first_of(kDelimiters) == head.npos &&
         head.find_first_of("\n\r\t\\") == head.npos;
}

size_t Pair(char first, char second) {
  return static_cast<size_t>(static_cast<uint8_t>(first)) << 8 | static_cast<uint8_t>(second);
}

// Calls `found(start, reader, word)` for each of `words` in `text`, with the reader just past the
// word; it may move the reader on.
template <class Found>
void Find(std::string_view text, const Words& words, Found found) {
  // Only these pairs of bytes may spell the start of a word: its first two characters, its first
  // before an escape, or an escape that may be its first. Passing over every other byte in one
  // step is what keeps a long text cheap.
  std::bitset<1 << 16> stops;
  stops.set(Pair('\\', '\\')).set(Pair('\\', 'u'));
  for (const std::string& word : words) {
    stops.set(Pair(word[0], word[1])).set(Pair(word[0], '\\')).set(Pair('\\', word[0]));
  }
  for (size_t start = 0; start + 1 < text.size(); ++start) {
    if (!stops[Pair(text[start], text[start + 1])]) continue;
    Reader reader{text, start};
    const char first = Reader(reader).Take();
    const auto word = std::find_if(words.begin(), words.end(), [&](const std::string& word) {
      return word[0] == first && reader.Take(word);
    });
    if (word != words.end()) {
      found(start, reader, *word);
      start = reader.at - 1;
    } else if (text[start] == '\\') {
      // What follows the backslashes of an escape may spell a word itself.
      start = std::min(text.find_first_not_of('\\', start), text.size()) - 1;
    }
  }
}

// The values of the key in `text` and the copies there of `words`, in order. With `named`, the
// first characters of the values of the first few keys, also of those within another value, are
// added to it, and once there are some, nothing more is hidden: all will be, with their copies.
std::vector<Range> Hidden(std::string_view text, const Words& words, Words* named = nullptr) {
  std::vector<Range> hidden;
  bool inValue = false;
  size_t keys = 0;
  Find(text, words, [&](size_t start, Reader& reader, const std::string& word) {
    const bool isKey = word == kTicketKey;
    if (named && isKey && keys++ < kNamedInOneText) {
      Reader value = reader;
      value.SkipWhile(kLeadIn);
      std::string head;
      while (head.size() < kHeadLength && !value.AtEnd()) head += value.Take();
      if (IsHead(head) && std::ranges::find(*named, head) == named->end()) named->push_back(head);
    }
    const bool learning = named && keys < kNamedInOneText;
    const bool within = !hidden.empty() && start < hidden.back().second;
    if (named && !named->empty()) {
      if (!learning) reader.at = text.size();
    } else if (within && inValue) {
      // Nothing within a value need be read but to learn.
      if (!learning) reader.at = hidden.back().second;
    } else if (isKey) {
      // Also within a copy.
      const Range value = ValueAfterKey(reader);
      inValue = value.first < value.second;
      if (inValue) hidden.push_back(value);
    } else if (!within) {
      // A copy runs to a delimiter.
      Reader copy = reader;
      copy.SkipWhile(kDelimiters, false);
      hidden.emplace_back(start, copy.at);
      inValue = false;
    }
  });
  return hidden;
}

// The tickets remembered, the latest first, and those of the messages being handled.
struct KnownTickets {
  Words remembered;
  Words scoped;
};

}  // namespace

std::string MaskTickets(std::string_view text) {
  const KnownTickets& known = platform::Immortal<KnownTickets>();
  Words words{std::string(kTicketKey)};
  words.insert(words.end(), known.remembered.begin(), known.remembered.end());
  words.insert(words.end(), known.scoped.begin(), known.scoped.end());
  Words named;
  std::vector<Range> hidden = Hidden(text, words, &named);
  // A copy of a value may also come before its key.
  if (!named.empty()) {
    words.insert(words.end(), named.begin(), named.end());
    hidden = Hidden(text, words);
  }

  std::string masked;
  masked.reserve(text.size());
  size_t shown = 0;  // What comes before is in `masked`.
  for (const auto& [begin, end] : hidden) {
    // Parts that meet or overlap are hidden as one.
    if (masked.empty() || begin > shown) {
      masked.append(text.substr(shown, begin - shown)).append("***");
    }
    shown = std::max(shown, end);
  }
  masked.append(text.substr(shown));
  return masked;
}

void RememberTicket(std::string_view ticket) {
  const std::string head(ticket.substr(0, kHeadLength));
  if (!IsHead(head)) return;
  Words& remembered = platform::Immortal<KnownTickets>().remembered;
  std::erase(remembered, head);
  remembered.insert(remembered.begin(), head);
  if (remembered.size() > kRemembered) remembered.pop_back();
}

TicketScope::TicketScope(std::string_view message) {
  Words named;
  Hidden(message, {std::string(kTicketKey)}, &named);
  added_ = named.size();
  Words& scoped = platform::Immortal<KnownTickets>().scoped;
  scoped.insert(scoped.end(), named.begin(), named.end());
}

TicketScope::~TicketScope() {
  Words& scoped = platform::Immortal<KnownTickets>().scoped;
  scoped.resize(scoped.size() - added_);
}

}  // namespace ZR
