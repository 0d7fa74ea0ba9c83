#include "client/sdk/ticket_mask.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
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

// Pairs of bytes, each asked about in one step.
using BytePairs = std::bitset<1 << 16>;

size_t Pair(char first, char second) {
  return static_cast<size_t>(static_cast<uint8_t>(first)) << 8 | static_cast<uint8_t>(second);
}

// A ticket is recognised by its first characters, so that a copy which is cut short is found too
// and no whole ticket is kept. Any that can log in is longer than this.
constexpr size_t kHeadLength = 12;
// An account switch brings a new ticket, and a late failure may still quote the one before.
constexpr size_t kRemembered = 4;
// The keys of one text whose values are also told without their key: a few tickets, and a few
// decoys before them.
constexpr size_t kNamedInOneText = 16;

// The first characters of tickets.
using Heads = std::deque<std::string>;

// Where a part of the text begins and ends.
using Range = std::pair<size_t, size_t>;

// Reads a text one character at a time, seeing through any number of layers of JSON escapes.
// Copies are cheap, so a reader can look ahead and be dropped.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  size_t Offset() const { return at_; }
  void SkipTo(size_t at) { at_ = at; }
  void SkipToEnd() { at_ = text_.size(); }

  /// One character, with its escapes undone. Backslashes that end the text stand for one.
  char Take() {
    bool escaped = false;
    while (!AtEnd()) {
      char c = text_[at_++];
      if (escaped && c == 'u' && text_.size() - at_ >= 4) {
        if (const auto code = platform::ParseInteger<uint8_t>(text_.substr(at_, 4), 16)) {
          c = static_cast<char>(*code);
          at_ += 4;
        }
      } else if (escaped && (c == 'n' || c == 'r' || c == 't')) {
        c = '\n';
      }
      if (c != '\\') return c == '\r' || c == '\t' ? '\n' : c;
      escaped = true;
    }
    return '\\';
  }

  /// Takes `word` if it comes next, after white space when `spaced`; otherwise stays.
  bool Take(std::string_view word, bool spaced = false) {
    Reader ahead = *this;
    if (spaced) ahead.SkipWhile(kSpace);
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

  /// Takes bytes up to a pair of them in `stops`, where a pair that begins with a backslash
  /// stands for the escape that it begins. Nothing can begin in the last byte.
  void SkipBytes(const BytePairs& stops) {
    size_t at = at_;
    while (at + 1 < text_.size() && !stops[Pair(text_[at], text_[at + 1])]) ++at;
    at_ = at + 1 < text_.size() ? at : text_.size();
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// Where the value of the key that `reader` has just taken lies in `text`, with `reader` moved past
// it. A well-formed JSON member whose value is a text or null ends where it says; anything else
// runs to the end of the text.
Range ValueAfterKey(std::string_view text, Reader& reader) {
  Reader member = reader;
  if (member.Take("\"", true) && member.Take(":", true)) {
    member.SkipWhile(kSpace);
    const size_t quote_at = member.Offset();
    if (member.Take("null")) {
      if (member.Take(",", true) || member.Take("}", true)) {
        reader = member;
        return {0, 0};
      }
    } else if (member.Take("\"")) {
      // A quote within the value is escaped once more than the two around it.
      const std::string_view quote = text.substr(quote_at, member.Offset() - quote_at);
      const size_t begin = member.Offset();
      for (size_t end = begin; !member.AtEnd(); end = member.Offset()) {
        member.Take();
        if (text.substr(end, member.Offset() - end) != quote) continue;
        if (!member.Take(",", true) && !member.Take("}", true)) break;
        reader = member;
        return {begin, end};
      }
    }
  }
  reader.SkipWhile(kLeadIn);
  const size_t begin = reader.Offset();
  reader.SkipToEnd();
  return {begin, text.size()};
}

// The first characters of a ticket, when a copy can be told by them.
std::optional<std::string> HeadOf(std::string_view ticket) {
  const std::string_view head = ticket.substr(0, kHeadLength);
  // A copy would end within it, or the text would spell it otherwise.
  if (head.size() < kHeadLength || head.find_first_of(kDelimiters) != head.npos ||
      head.find_first_of("\n\r\t\\") != head.npos) {
    return std::nullopt;
  }
  return std::string(head);
}

// The latest first.
void Remember(Heads& known, std::string_view ticket) {
  const auto head = HeadOf(ticket);
  if (!head) return;
  std::erase(known, *head);
  known.push_front(*head);
  if (known.size() > kRemembered) known.pop_back();
}

// Calls `found(start, reader, word)` for each of `words` in `text` outside the sorted `skipped`,
// with the reader just past the word; it may move the reader on.
template <class Found>
void Find(std::string_view text, const Heads& words, const std::vector<Range>& skipped,
          Found found) {
  if (words.empty()) return;
  // Only these pairs of bytes may spell the start of a word: its first two characters, its first
  // before an escape, or an escape that may be its first. Passing over every other byte in one
  // step is what keeps a long text cheap.
  BytePairs stops;
  stops.set(Pair('\\', '\\')).set(Pair('\\', 'u'));
  for (const std::string& word : words) {
    stops.set(Pair(word[0], word[1])).set(Pair(word[0], '\\')).set(Pair('\\', word[0]));
  }
  auto skip = skipped.begin();
  for (Reader reader(text); !reader.AtEnd();) {
    reader.SkipBytes(stops);
    const size_t start = reader.Offset();
    while (skip != skipped.end() && skip->second <= start) ++skip;
    if (skip != skipped.end() && skip->first <= start) {
      reader.SkipTo(skip->second);
      continue;
    }
    if (reader.AtEnd()) return;
    Reader next = reader;
    const char c = next.Take();
    const auto word = std::find_if(words.begin(), words.end(), [&](const std::string& word) {
      return word[0] == c && reader.Take(word);
    });
    if (word != words.end()) {
      found(start, reader, *word);
    } else {
      reader = next;
    }
  }
}

// A copy of a ticket runs from `start` to a delimiter.
void HideCopy(std::vector<Range>& hidden, size_t start, Reader reader) {
  reader.SkipWhile(kDelimiters, false);
  hidden.emplace_back(start, reader.Offset());
}

// The tickets remembered, and those of the messages being handled.
struct KnownTickets {
  Heads remembered;
  Heads scoped;
};

// Adds the first characters of the value that follows, unless they are there already.
void Learn(Reader reader, Heads& heads) {
  reader.SkipWhile(kLeadIn);
  std::string head;
  while (head.size() < kHeadLength && !reader.AtEnd()) head += reader.Take();
  const auto known = HeadOf(head);
  if (known && std::find(heads.begin(), heads.end(), *known) == heads.end())
    heads.push_back(*known);
}

// The values of the key in `text` and the copies there of `known`, in order. The first characters
// of the values of the first few keys, also of those within another value, are added to `heads`.
std::vector<Range> ValuesAndCopies(std::string_view text, const Heads& known, Heads& heads) {
  std::vector<Range> hidden;
  Heads words = known;
  words.emplace_front(kTicketKey);
  size_t keys = 0;
  Find(text, words, {}, [&](size_t start, Reader& reader, const std::string& word) {
    const bool isKey = word == kTicketKey;
    if (isKey && keys++ < kNamedInOneText) Learn(reader, heads);
    if (!hidden.empty() && start < hidden.back().second) {
      // Once nothing is left to learn, what is hidden already need not be read.
      if (keys >= kNamedInOneText) reader.SkipTo(hidden.back().second);
      return;
    }
    if (!isKey) return HideCopy(hidden, start, reader);
    Reader value = reader;
    const auto [begin, end] = ValueAfterKey(text, value);
    if (begin < end) hidden.emplace_back(begin, end);
  });
  return hidden;
}

}  // namespace

std::string MaskTickets(std::string_view text) {
  // First the values of the key and the copies of the tickets known, then the copies of the values,
  // which may also come before their key.
  const KnownTickets& known = platform::Immortal<KnownTickets>();
  Heads all = known.remembered;
  all.insert(all.end(), known.scoped.begin(), known.scoped.end());
  Heads heads;
  const std::vector<Range> hidden = ValuesAndCopies(text, all, heads);
  std::vector<Range> copies;
  Find(text, heads, hidden,
       [&](size_t start, Reader& reader, const std::string&) { HideCopy(copies, start, reader); });

  std::string masked;
  masked.reserve(text.size());
  size_t shown = 0;  // What comes before is in `masked`, and hidden if `hiding`.
  bool hiding = false;
  const auto hide = [&](const Range& range) {
    if (!hiding || range.first > shown) {
      masked.append(text.substr(shown, range.first - shown)).append("***");
    }
    hiding = true;
    shown = std::max(shown, range.second);
  };
  auto copy = copies.begin();
  for (const Range& range : hidden) {
    for (; copy != copies.end() && copy->first < range.first; ++copy) hide(*copy);
    hide(range);
  }
  std::for_each(copy, copies.end(), hide);
  masked.append(text.substr(shown));
  return masked;
}

void RememberTicket(std::string_view ticket) {
  Remember(platform::Immortal<KnownTickets>().remembered, ticket);
}

TicketScope::TicketScope(std::string_view message) {
  Heads heads;
  ValuesAndCopies(message, {}, heads);
  added_ = heads.size();
  Heads& scoped = platform::Immortal<KnownTickets>().scoped;
  scoped.insert(scoped.end(), heads.begin(), heads.end());
}

TicketScope::~TicketScope() {
  Heads& scoped = platform::Immortal<KnownTickets>().scoped;
  scoped.resize(scoped.size() - added_);
}

}  // namespace ZR
