#include "client/sdk/ticket_mask.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/base/text.h"

namespace ZR {
namespace {

// Characters to skip or stop at, told in one look.
class Characters {
 public:
  constexpr explicit Characters(std::string_view characters) {
    for (const char c : characters) Add(c);
  }
  bool Has(char c) const {
    const auto byte = static_cast<uint8_t>(c);
    return words_[byte / 64] >> byte % 64 & 1;
  }
  constexpr Characters operator|(const Characters& other) const {
    Characters both = *this;
    for (size_t word = 0; word < words_.size(); ++word) both.words_[word] |= other.words_[word];
    return both;
  }

 private:
  constexpr void Add(char c) {
    const auto byte = static_cast<uint8_t>(c);
    words_[byte / 64] |= uint64_t{1} << byte % 64;
  }

  std::array<uint64_t, 4> words_{};
};

constexpr Characters kSpace(" \n");
// What may stand between the key and a ticket, in JSON, an address or a sentence.
constexpr Characters kLeadIn(" \n\"':=");
// What ends a ticket that stands without its key. No line break does: Base64 may be wrapped.
constexpr Characters kDelimiters(" \"',&;)]}");
// What a reader never gives as itself, or gives for more than one spelling.
constexpr Characters kSpelledOtherwise("\n\r\t\\");
// What no head holds: a copy would end there, or spell it otherwise.
constexpr Characters kInNoHead = kDelimiters | kSpelledOtherwise;
// What after a backslash may stand for another character.
constexpr Characters kEscaping("\\nrtu");
// What after a backslash stands for a line break.
constexpr Characters kLineBreakLetters("nrt");

// A ticket is recognised by its first characters, so that a copy which is cut short is found too
// and no whole ticket is kept. Any that can log in is longer than this, and the key is as long.
constexpr size_t kHeadLength = 12;
static_assert(kTicketKey.size() == kHeadLength);
// An account switch brings a new ticket, and a late failure may still quote the one before.
constexpr size_t kRemembered = 4;

// Where a part of the text begins and ends.
using Range = std::pair<size_t, size_t>;

// One character, as a reader that comes upon it alone sees it.
char Plain(char c) { return c == '\r' || c == '\t' ? '\n' : c; }

// The byte that the four characters of a Unicode escape stand for, if they are a number below 256.
// Four hex digits are read by hand: through the number reader alone, the benches of answers full
// of escapes (escaped_codes, escaped_backslashes, unended_distinct_escaped_keys) take 29 to 48 %
// longer.
std::optional<uint8_t> Code(std::string_view digits) {
  uint32_t code = 0;
  for (const char c : digits) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    // Also with white space or a sign, as the number reader takes them.
    if (digit < 0) return platform::ParseInteger<uint8_t>(digits, 16);
    code = code << 4 | static_cast<uint32_t>(digit);
  }
  if (code > 0xFF) return std::nullopt;
  return static_cast<uint8_t>(code);
}

// What the Unicode escape at `at` stands for, if it is a character that it stands for alone: one
// that is no backslash, which would escape what follows.
std::optional<char> CodeAt(std::string_view text, size_t at) {
  if (text.size() - at < 6 || text[at + 1] != 'u') return std::nullopt;
  const auto code = Code(text.substr(at + 2, 4));
  if (!code || *code == '\\') return std::nullopt;
  return static_cast<char>(*code);
}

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
        if (const auto code = Code(text.substr(at, 4))) {
          c = static_cast<char>(*code);
          at += 4;
        }
      } else if (escaped && kLineBreakLetters.Has(c)) {
        c = '\n';
      }
      if (c != '\\') return Plain(c);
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
  void SkipWhile(const Characters& characters, bool among = true) {
    for (Reader ahead = *this; !AtEnd() && characters.Has(ahead.Take()) == among;) {
      *this = ahead;
    }
  }
};

// Where the value of the key that `reader` has just taken lies. A well-formed JSON member whose
// value is a text or null ends where it says; anything else runs to the end of the text.
//
// Called for every key, it is built with its reader inlined, and it tells a character from the
// quote by its first byte before it compares them whole: with both, the distinct_members bench
// takes a fifth less time.
[[gnu::flatten]] Range ValueAfterKey(Reader reader) {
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
        if (member.at - end != quote.size() || reader.text[end] != quote[0] ||
            reader.text.substr(end, member.at - end) != quote) {
          continue;
        }
        if (next(",") || next("}")) return {begin, end};
        break;
      }
    }
  }
  reader.SkipWhile(kLeadIn);
  return {reader.at, reader.text.size()};
}

// Twelve characters as they were read, packed into numbers so that comparing and hashing them
// costs a few instructions.
struct Window {
  uint64_t high = 0;  // The first eight.
  uint32_t low = 0;   // The last four.

  void Push(char c) {
    high = high << 8 | low >> 24;
    low = low << 8 | static_cast<uint8_t>(c);
  }
  void SetFirst(char c) {
    high = (high & ~uint64_t{0} >> 8) | uint64_t{static_cast<uint8_t>(c)} << 56;
  }
  void PushFront(char c) {
    low = low >> 8 | static_cast<uint32_t>(high) << 24;
    high = high >> 8 | uint64_t{static_cast<uint8_t>(c)} << 56;
  }
  bool operator==(const Window&) const = default;
};

// The first characters of a ticket, in as little room as they take.
using Head = std::array<uint32_t, 3>;
// A list that grows without moving what it holds, so that it never takes twice its room.
using Heads = std::deque<Head>;

Head HeadOf(const Window& window) {
  return {static_cast<uint32_t>(window.high >> 32), static_cast<uint32_t>(window.high), window.low};
}

Window WindowOf(std::string_view characters) {
  Window window;
  for (const char c : characters) window.Push(c);
  return window;
}

const Window kKeyWindow = WindowOf(kTicketKey);

// Whether copies of a ticket can be told by these, its first characters.
bool IsHead(std::string_view head) {
  return head.size() == kHeadLength &&
         std::ranges::none_of(head, [](char c) { return kInNoHead.Has(c); });
}

// The first two characters of words, as a bit for each pair.
using Pairs = std::bitset<1 << 16>;

size_t PairOf(char first, char second) {
  return size_t{static_cast<uint8_t>(first)} << 8 | static_cast<uint8_t>(second);
}

// The first two characters of the key.
const Pairs& KeyPairs() {
  static const Pairs pairs = Pairs().set(PairOf(kTicketKey[0], kTicketKey[1]));
  return pairs;
}

// Heads in lists of their own, with a filter that answers most questions in one look and a table
// that answers the rest in a few. Their hashes are seeded anew in each process, so that no text
// can be made to pass the filter everywhere or to crowd the table. The lists, and the set under it
// whose heads it also has, must outlive it.
class HeadSet {
 public:
  explicit HeadSet(const HeadSet* under = nullptr) : under_(under) {}

  void Add(const Heads& heads) {
    if (!heads.empty()) lists_.push_back(&heads);
  }

  /// Makes the filters and the table for what has been added, after the set under it is sealed.
  /// Call before `Has`.
  void Seal() {
    pairs_ = under_ ? under_->pairs_ : KeyPairs();
    size_t count = 0;
    for (const Heads* heads : lists_) count += heads->size();
    // Two bits for each head, of sixteen, let about a window in seventy through for nothing.
    shift_ = 58;
    while (shift_ > 8 && (size_t{1} << (64 - shift_)) < count * 16) --shift_;
    filter_.assign((size_t{1} << (64 - shift_)) / 64, 0);
    // A fifth of the table stays empty, so that a search ends soon.
    slots_.assign(count + count / 4 + 1, 0);
    uint64_t index = 0;
    for (const Heads* heads : lists_) {
      for (const Head& head : *heads) {
        for (const uint64_t bit : {FilterBit(head, 0), FilterBit(head, 4)}) {
          filter_[bit / 64] |= uint64_t{1} << bit % 64;
        }
        pairs_.set(head[0] >> 16);
        const uint64_t print = Print(head);
        size_t slot = FirstSlot(print);
        while (slots_[slot] != 0) slot = slot + 1 == slots_.size() ? 0 : slot + 1;
        slots_[slot] = print << 32 | ++index;
      }
    }
  }

  /// The first two characters of the key and of the heads: most places of most texts are told
  /// apart by these alone.
  const Pairs& FirstPairs() const { return pairs_; }

  /// About what the heads and the set take, with the set under it.
  size_t Bytes() const {
    size_t bytes =
        (filter_.size() + slots_.size()) * sizeof(uint64_t) + (under_ ? under_->Bytes() : 0);
    for (const Heads* heads : lists_) bytes += heads->size() * sizeof(Head);
    return bytes;
  }

  bool Has(const Window& window) const {
    if (under_ && under_->Has(window)) return true;
    if (lists_.empty()) return false;
    const Head head = HeadOf(window);
    return Filtered(FilterBit(head, 0)) && Filtered(FilterBit(head, 4)) && InTable(head);
  }

 private:
  struct Seeds {
    std::array<uint64_t, 6> odd;
  };

  static const Seeds& TheSeeds() {
    static const Seeds seeds = [] {
      std::random_device device;
      Seeds made;
      for (uint64_t& seed : made.odd) seed = (uint64_t{device()} << 32 | device()) | 1;
      return made;
    }();
    return seeds;
  }

  uint64_t Mix(const Head& head, size_t first) const {
    return (uint64_t{head[0]} << 32 | head[1]) * seeds_.odd[first] +
           uint64_t{head[2]} * seeds_.odd[first + 1];
  }

  uint64_t FilterBit(const Head& head, size_t first) const { return Mix(head, first) >> shift_; }
  bool Filtered(uint64_t bit) const { return filter_[bit / 64] >> bit % 64 & 1; }

  // The high bits of a mix, which all of the head's characters stir.
  uint64_t Print(const Head& head) const { return Mix(head, 2) >> 32; }

  size_t FirstSlot(uint64_t print) const {
    return static_cast<size_t>(print * slots_.size() >> 32);
  }

  [[gnu::noinline]] bool InTable(const Head& head) const {
    const uint64_t print = Print(head);
    for (size_t slot = FirstSlot(print); slots_[slot] != 0;
         slot = slot + 1 == slots_.size() ? 0 : slot + 1) {
      if (slots_[slot] >> 32 == print && At((slots_[slot] & kPlace) - 1) == head) return true;
    }
    return false;
  }

  const Head& At(size_t index) const {
    auto heads = lists_.begin();
    for (; index >= (*heads)->size(); ++heads) index -= (*heads)->size();
    return (**heads)[index];
  }

  const Seeds& seeds_ = TheSeeds();
  const HeadSet* under_;
  std::vector<const Heads*> lists_;
  Pairs pairs_;
  std::vector<uint64_t> filter_;
  int shift_ = 58;
  // Where a head is, its print, which tells most others apart without a look at the head, and one
  // more than its place in the lists; 0 where there is none.
  static constexpr uint64_t kPlace = ~uint64_t{0} >> 32;
  std::vector<uint64_t> slots_;
};

// What a visit answers: go on, go on looking for the key alone, or stop.
enum class Next { kGoOn, kOnlyTheKey, kStop };

// How many bytes the character at `at` takes if it stands for itself, alone or after a backslash,
// so that a reader from any of its bytes sees it alike; 0 if it is another, or the text ends.
size_t SimpleLength(std::string_view text, size_t at) {
  if (at == text.size()) return 0;
  if (text[at] != '\\') return 1;
  return at + 1 < text.size() && !kEscaping.Has(text[at + 1]) ? 2 : 0;
}

// Calls `visit(start, after, window)` for each place in `text` from which a reader takes twelve
// characters that begin with one of `pairs`, in order, with `after` where the reader then stands;
// it may call it for other places too. `visit` answers a `Next`; once it answers `kOnlyTheKey`,
// only the key's first pair is looked for.
//
// A reader from the start takes one character after another: these are the text's characters,
// each with the bytes it was read from. A reader that begins inside the bytes of an escape sees
// them as they are, until a backslash among them gives it the escape's own character, and from
// there it reads as the first one does. So twelve characters of each place are at hand within
// twelve characters of the first reader, and no byte is read more than a few times.
template <class Visit>
class Scanner {
 public:
  Scanner(std::string_view text, const Pairs& pairs, Visit& visit)
      : text_(text), pairs_(&pairs), visit_(visit) {}

  void Run() {
    Window window;
    // The count of characters by which every one read so far that may begin a word is visited.
    size_t busyUntil = 0;
    for (size_t at = 0; at < text_.size();) {
      if (count_ > 0 && count_ >= busyUntil && !Nth(count_ - 1).seenOtherwise) {
        // Nothing waits for more characters: those that begin nothing, and that stand for
        // themselves, are passed over at once, from the latest one on.
        size_t next = Nth(count_ - 1).begin;
        for (size_t length = SimpleLength(text_, next);;) {
          const size_t then = next + length;
          const size_t thenLength = SimpleLength(text_, then);
          if (thenLength == 0 || May(text_[then - 1], text_[then + thenLength - 1])) break;
          next = then;
          length = thenLength;
        }
        if (next > Nth(count_ - 1).begin) {
          at = next;
          count_ = 0;
          busyUntil = 0;
        }
      }
      Character& character = Nth(count_++);
      character.begin = at;
      character.seenOtherwise = true;
      // The two ways of `SimpleLength`, told apart here: through it, the unended_distinct_keys
      // bench takes a tenth longer for the same instructions.
      if (text_[at] != '\\') {
        character.c = Plain(text_[at]);
        character.seenOtherwise = false;
        ++at;
      } else if (at + 1 < text_.size() && !kEscaping.Has(text_[at + 1])) {
        character.c = Plain(text_[at + 1]);
        character.seenOtherwise = false;
        at += 2;
      } else if (at + 1 < text_.size() && kLineBreakLetters.Has(text_[at + 1])) {
        character.c = '\n';
        at += 2;
      } else if (const auto code = CodeAt(text_, at)) {
        character.c = Plain(*code);
        at += 6;
      } else {
        Reader reader{text_, at};
        character.c = reader.Take();
        at = reader.at;
      }
      character.end = at;
      if (character.seenOtherwise) busyUntil = count_ - 1 + kHeadLength;
      if (count_ > 1 && May(Nth(count_ - 2).c, character.c)) {
        busyUntil = std::max(busyUntil, count_ - 2 + kHeadLength);
      }
      window.Push(character.c);
      if (count_ < kHeadLength) continue;
      const size_t first = count_ - kHeadLength;
      if (!Offer(Nth(first).begin, at, window)) return;
      if (Nth(first).seenOtherwise && !VisitInside(first, &window)) return;
    }
    for (size_t n = count_ < kHeadLength ? 0 : count_ - kHeadLength + 1; n < count_; ++n) {
      if (Nth(n).seenOtherwise && !VisitInside(n, nullptr)) return;
    }
  }

 private:
  struct Character {
    size_t begin;
    size_t end;
    char c;
    bool seenOtherwise;  // From some place among its bytes, a reader sees something else.
  };

  Character& Nth(size_t n) { return latest_[n % latest_.size()]; }
  bool May(char first, char second) const { return (*pairs_)[PairOf(first, second)]; }
  bool MayBegin(const Window& window) const { return (*pairs_)[window.high >> 48]; }

  // Visits the place if its first two characters may begin a word; answers whether to go on.
  bool Offer(size_t start, size_t after, const Window& window) {
    if (!MayBegin(window)) return true;
    const Next next = visit_(start, after, window);
    if (next == Next::kOnlyTheKey) pairs_ = &KeyPairs();
    return next != Next::kStop;
  }

  // Visits the places from `begin` to `stop` inside the bytes of character `n`, which a reader sees
  // as they are, and then takes what follows them. Answers whether to go on.
  bool VisitFrom(size_t n, size_t begin, size_t stop) {
    const Character& character = Nth(n);
    const size_t plain = stop - begin;
    // What the reader takes after them, and where it then stands.
    std::array<std::pair<char, size_t>, kHeadLength> then;
    size_t thenCount = 0;
    if (stop < character.end) then[thenCount++] = {character.c, character.end};
    for (size_t next = n + 1; next < count_ && thenCount < kHeadLength; ++next) {
      then[thenCount++] = {Nth(next).c, Nth(next).end};
    }
    const auto at = [&](size_t k) {
      return k < plain ? Plain(text_[begin + k]) : then[k - plain].first;
    };
    Window window;
    for (size_t offset = 0; offset < plain && offset + kHeadLength <= plain + thenCount; ++offset) {
      if (offset == 0) {
        for (size_t k = 0; k < kHeadLength; ++k) window.Push(at(k));
      } else {
        window.Push(at(offset + kHeadLength - 1));
      }
      const size_t last = offset + kHeadLength - 1;
      const size_t after = last < plain ? begin + last + 1 : then[last - plain].second;
      if (!Offer(begin + offset, after, window)) return false;
    }
    return true;
  }

  // Visits the places from `begin` to the end of character `n`, fewer than twelve bytes that end
  // its escape, when `whole` holds the twelve characters from it: each reading is the one after it
  // with one character more in front. Read so rather than through `VisitFrom`, the
  // pairs_then_escaped_escapes bench takes a tenth fewer instructions. Answers whether to go on.
  bool VisitLast(size_t n, size_t begin, const Window& whole) {
    const size_t plain = Nth(n).end - begin;
    std::array<Window, kHeadLength> windows;
    windows[plain - 1] = whole;
    windows[plain - 1].SetFirst(Plain(text_[begin + plain - 1]));
    for (size_t offset = plain - 1; offset-- > 0;) {
      windows[offset] = windows[offset + 1];
      windows[offset].PushFront(Plain(text_[begin + offset]));
    }
    for (size_t offset = 0; offset < plain; ++offset) {
      const size_t after = Nth(n + offset + kHeadLength - plain).end;
      if (!Offer(begin + offset, after, windows[offset])) return false;
    }
    return true;
  }

  // Visits the places inside the bytes of character `n`, with the characters read after it so far,
  // and with the twelve from it, `whole`, when there are as many. Answers whether to go on.
  bool VisitInside(size_t n, const Window* whole) {
    const Character& character = Nth(n);
    const size_t last = character.end - 1;
    if (whole && text_[last] != '\\' &&
        std::all_of(text_.begin() + character.begin, text_.begin() + last,
                    [](char c) { return c == '\\'; })) {
      // Backslashes and a letter, as the commonest escapes are: from the letter, a reader sees it
      // as it is, and then what follows the escape. Through the general way below instead, the
      // escaped_line_breaks bench takes about 18 % longer.
      Window window = *whole;
      window.SetFirst(Plain(text_[last]));
      return window == *whole || Offer(last, Nth(n + kHeadLength - 1).end, window);
    }
    const std::string_view bytes = text_.substr(0, character.end);
    for (size_t begin = bytes.find_first_not_of('\\', character.begin); begin < bytes.size();
         begin = bytes.find_first_not_of('\\', begin)) {
      // Bytes that a reader sees as they are, up to a backslash or the end.
      const size_t stop = std::min(bytes.find('\\', begin), bytes.size());
      const size_t plain = stop - begin;
      // A character that stands for itself is read alike from its escape.
      if (plain == 1 && stop == bytes.size() && Plain(text_[begin]) == character.c) break;
      // Most places inside an escape begin nothing, as their first two characters tell, the second
      // of the last of these bytes being what the reader takes after them, if it has read it.
      std::optional<char> second;
      if (stop < bytes.size()) {
        second = character.c;
      } else if (n + 1 < count_) {
        second = Nth(n + 1).c;
      }
      bool mayBegin = false;
      for (size_t offset = 0; offset < plain && !mayBegin; ++offset) {
        const char first = Plain(text_[begin + offset]);
        if (offset + 1 < plain) {
          mayBegin = May(first, Plain(text_[begin + offset + 1]));
        } else if (second) {
          mayBegin = May(first, *second);
        }
      }
      if (!mayBegin) {
        // Nothing to visit here.
      } else if (whole && stop == bytes.size() && plain < kHeadLength) {
        return VisitLast(n, begin, *whole);
      } else if (!VisitFrom(n, begin, stop)) {
        return false;
      }
      if (stop == bytes.size()) break;
      begin = stop;
    }
    return true;
  }

  std::string_view text_;
  const Pairs* pairs_;
  Visit& visit_;
  // The latest twelve characters, and a few more.
  std::array<Character, 16> latest_;
  size_t count_ = 0;
};

template <class Visit>
void Scan(std::string_view text, const Pairs& pairs, Visit visit) {
  Scanner<Visit>(text, pairs, visit).Run();
}

// Learns the heads of the values of the key, each once, but for those of `known`.
class Learner {
 public:
  Learner(std::string_view text, const HeadSet* known) : text_(text), known_(known) {}

  /// Learns from the key that ends at `after`. Empty values and nulls teach nothing.
  void Key(size_t after) {
    ++keys_;
    // Plain bytes at once, as the reader would take them.
    while (after < text_.size() && text_[after] != '\\' && kLeadIn.Has(Plain(text_[after]))) {
      ++after;
    }
    Reader value{text_, after};
    value.SkipWhile(kLeadIn);
    Window window;
    const std::string_view bytes = text_.substr(value.at, kHeadLength);
    // Without an escape or an end, as the commonest are.
    size_t plain = 0;
    if (bytes.size() == kHeadLength) {
      while (plain < kHeadLength && !kInNoHead.Has(bytes[plain])) window.Push(bytes[plain++]);
    }
    if (plain < kHeadLength) {
      window = Window();
      for (size_t taken = 0; taken < kHeadLength; ++taken) {
        // A reader at the end takes a backslash, which no head has.
        const char c = value.Take();
        if (kInNoHead.Has(c)) return;
        window.Push(c);
      }
    }
    if (!known_ || !known_->Has(window)) Add(window);
  }

  /// Whether no head has been learned yet.
  bool Empty() const { return heads_.empty(); }

  /// How many keys it was told of.
  size_t Keys() const { return keys_; }

  Heads& Learned() {
    Sort();
    return heads_;
  }

 private:
  void Add(const Window& window) {
    heads_.push_back(HeadOf(window));
    // Many keys may share a value: only those that differ take room for long.
    if (heads_.size() >= 2 * distinct_ + 64) Sort();
  }

  void Sort() {
    // Those before `distinct_` are in order already.
    const auto added = heads_.begin() + static_cast<ptrdiff_t>(distinct_);
    std::sort(added, heads_.end());
    std::inplace_merge(heads_.begin(), added, heads_.end());
    heads_.erase(std::unique(heads_.begin(), heads_.end()), heads_.end());
    distinct_ = heads_.size();
  }

  std::string_view text_;
  const HeadSet* known_;
  Heads heads_;
  size_t distinct_ = 0;
  size_t keys_ = 0;
};

// Writes `text` into `masked` with "***" for the values of the key and for the copies of `heads`,
// which it is shown in order of where they begin. It writes within the room reserved in `masked`:
// from where that would not do, it frees the room and only counts what it would write.
class Hider {
 public:
  Hider(std::string_view text, const HeadSet& heads, std::string& masked)
      : text_(text), heads_(heads), masked_(&masked) {
    masked_->clear();
  }

  /// Hides what the reading from `start` to `after` begins, if it begins anything. Answers false
  /// once the rest of the text is hidden.
  bool Found(size_t start, size_t after, const Window& window) {
    // Within the part hidden last.
    const bool within = hidden_ && start < last_.second;
    if (within && inValue_) return true;
    if (window == kKeyWindow) {
      // Also within a copy.
      const Range value = ValueAfterKey(Reader{text_, after});
      inValue_ = value.first < value.second;
      if (inValue_) Hide(value);
    } else if (!within && heads_.Has(window)) {
      // A copy runs to a delimiter.
      Reader copy{text_, after};
      copy.SkipWhile(kDelimiters, false);
      Hide({start, copy.at});
      inValue_ = false;
    }
    return shown_ < text_.size();
  }

  /// Writes the rest, and answers the length of the whole.
  size_t Finish() {
    Write(text_.substr(shown_));
    return length_;
  }

  /// Whether `masked` holds all that was written.
  bool Written() const { return masked_ != nullptr; }

 private:
  void Hide(const Range& range) {
    // Parts that meet or overlap are hidden as one.
    if (!hidden_ || range.first > shown_) {
      Write(text_.substr(shown_, range.first - shown_));
      Write("***");
    }
    shown_ = std::max(shown_, range.second);
    last_ = range;
    hidden_ = true;
  }

  void Write(std::string_view part) {
    if (masked_ && part.size() > masked_->capacity() - masked_->size()) {
      std::string().swap(*masked_);
      masked_ = nullptr;
    }
    if (masked_) masked_->append(part);
    length_ += part.size();
  }

  std::string_view text_;
  const HeadSet& heads_;
  std::string* masked_;
  size_t length_ = 0;
  size_t shown_ = 0;  // What comes before is written.
  Range last_;
  bool hidden_ = false;
  bool inValue_ = false;
};

// The room that the result is given at first: what it may need, the text's size and two bytes for
// each of `keys` (only a key's value may be shorter than the "***" that stands for it), as far as
// the heads leave room under a quarter more than the text's size. Where that does not do, the
// result is counted and then written in the room it needs. So the heads and the result together
// stay under twice the text's size.
size_t Room(std::string_view text, size_t keys, const HeadSet& heads) {
  const size_t most = text.size() + text.size() / 4;
  return std::min(text.size() + 2 * keys, most - std::min(most, heads.Bytes()));
}

// Reads `text` for what `heads` tell, as a `Hider` does, and writes it within `room`; where that
// would not do, it reads the text once more, in the room that the first reading counted.
std::string HideAll(std::string_view text, const HeadSet& heads, size_t room) {
  std::string masked;
  masked.reserve(room);
  for (;;) {
    Hider hider(text, heads, masked);
    Scan(text, heads.FirstPairs(), [&](size_t start, size_t after, const Window& window) {
      return hider.Found(start, after, window) ? Next::kGoOn : Next::kStop;
    });
    const size_t length = hider.Finish();
    if (hider.Written()) return masked;
    masked.reserve(length);
  }
}

// The tickets remembered, the latest first, and the heads of the messages being handled, a list
// for each. The set of them all is sealed once for the lines that a message's handling shows, and
// made anew when they change.
struct KnownTickets {
  Heads remembered;
  std::vector<Heads> scoped;
  std::optional<HeadSet> sealed;

  const HeadSet& Sealed() {
    if (!sealed) {
      sealed.emplace();
      sealed->Add(remembered);
      for (const Heads& heads : scoped) sealed->Add(heads);
      sealed->Seal();
    }
    return *sealed;
  }
};

}  // namespace

std::string MaskTickets(std::string_view text) {
  HeadSet heads(&platform::Immortal<KnownTickets>().Sealed());
  heads.Seal();
  std::string masked;
  // The keys are not counted yet.
  masked.reserve(Room(text, 0, heads));

  // One reading hides what the known heads tell and learns the heads of the text's own values.
  Learner learner(text, &heads);
  Hider hider(text, heads, masked);
  bool hiding = true;  // Until the rest is hidden, or a head of the text's own is learned.
  Scan(text, heads.FirstPairs(), [&](size_t start, size_t after, const Window& window) {
    if (window == kKeyWindow) learner.Key(after);
    if (!hiding) return Next::kGoOn;
    if (learner.Empty()) {
      hiding = hider.Found(start, after, window);
    } else {
      std::string().swap(masked);
      hiding = false;
    }
    // Then only the key is looked for.
    return hiding ? Next::kGoOn : Next::kOnlyTheKey;
  });

  if (const Heads& named = learner.Learned(); !named.empty()) {
    // A copy of one of them may come before its key: the text is read again, in room of its own.
    std::string().swap(masked);
    heads.Add(named);
    heads.Seal();
    return HideAll(text, heads, Room(text, learner.Keys(), heads));
  }
  const size_t length = hider.Finish();
  if (hider.Written()) return masked;
  return HideAll(text, heads, length);
}

void RememberTicket(std::string_view ticket) {
  const std::string_view head = ticket.substr(0, kHeadLength);
  if (!IsHead(head)) return;
  KnownTickets& known = platform::Immortal<KnownTickets>();
  known.sealed.reset();
  Heads& remembered = known.remembered;
  const Head packed = HeadOf(WindowOf(head));
  std::erase(remembered, packed);
  remembered.push_front(packed);
  if (remembered.size() > kRemembered) remembered.pop_back();
}

TicketScope::TicketScope(std::string_view message) {
  Learner learner(message, nullptr);
  Scan(message, KeyPairs(), [&learner](size_t, size_t after, const Window& window) {
    if (window == kKeyWindow) learner.Key(after);
    return Next::kGoOn;
  });
  KnownTickets& known = platform::Immortal<KnownTickets>();
  known.sealed.reset();
  known.scoped.push_back(std::move(learner.Learned()));
}

TicketScope::~TicketScope() {
  KnownTickets& known = platform::Immortal<KnownTickets>();
  known.sealed.reset();
  known.scoped.pop_back();
}

}  // namespace ZR
