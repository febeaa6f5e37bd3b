// The lenient reader. Text that follows the JSON standard reads as the
// standard defines it. Beyond it, these rules hold, and only these:
//   - Comments, "//" to the end of the line and "/*" to the next "*/", stand
//     wherever blanks may stand. A "/*" that is never closed gives no value.
//   - Strings may stand in single quotes as well as in double quotes.
//   - Member names may stand without quotes: the run up to a blank, a comment,
//     ":", ",", a bracket or a quote.
//   - One "," may stand in front of a closing "}" or "]".
//   - Any other run of characters where a value should stand is a bare word
//     and gives a string: up to the next "," or closing bracket, blanks at its
//     end dropped; for the top value, up to the end of the text as it stands.
//     A run that begins with true, false or null but goes on behind the word
//     (trueish, "null x") is a bare word too.
//   - Escapes: "\xHH" gives the unit HH, "\uXXXX" one unit (a lone surrogate
//     stays as it is), a backslash in front of any other character gives that
//     character.
//   - The text ends at its first unit 0; what follows the top value is not read.
//   - Numbers: no "." and no exponent gives an integer; a "." with at most four
//     digits behind it and no exponent a fixed-point decimal; anything else, or
//     a value beyond the range of its kind, the nearest double. Leading zeros
//     are read as decimal digits.
//   - A later member of the same name replaces the earlier one's value and
//     keeps the earlier one's place.
//   - A value at level kMaxLevel or deeper gives no value for the whole text.
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <numeric>
#include <string>

#include "platform/json/characters.h"
#include "platform/json/json.h"
#include "platform/json/unit_scan.h"

namespace platform::json {
namespace {

// Objects with up to this many members are cleared of duplicate names by
// comparing every pair; larger ones by sorting the names.
constexpr std::size_t kPairwiseDuplicateLimit = 32;

// Numbers up to this many characters are converted from a buffer on the stack.
constexpr std::size_t kShortNumber = 64;

// Fixed-point decimals have this many digits behind the point.
constexpr int kFixedDigits = 4;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

using detail::FindEitherUnit;
using detail::HexDigit;
using detail::IsDigit;

// Returns the double nearest to an ASCII number, infinity or zero when it
// lies beyond double's range. Independent of the process's locale.
double NearestDouble(const char* first, const char* last) {
  double result = 0;
  const auto [ptr, error] = std::from_chars(first, last, result);
  if (error == std::errc() && ptr == last) return result;
  // Out of range: strtod gives infinity or the nearest tiny value there.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string copy(first, last);
  return strtod_l(copy.c_str(), nullptr, c_locale);
}

// Returns a fingerprint of a name: its length and its first, middle and last
// units. Equal names have equal fingerprints; names of one object seldom
// share one, and reading four units is cheaper than hashing every unit.
std::uint64_t NameFingerprint(std::u16string_view name) {
  const std::size_t size = name.size();
  if (size == 0) return 0;
  return (static_cast<std::uint64_t>(size) & 0xFFFF) |
         static_cast<std::uint64_t>(name.front()) << 16 |
         static_cast<std::uint64_t>(name[size / 2]) << 32 |
         static_cast<std::uint64_t>(name.back()) << 48;
}

// Returns whether two members may share a name. Compares fingerprints of the
// names, so a "no" is certain; `hashes` is scratch space kept between calls.
bool MayHaveDuplicateNames(const Value::Object& members, std::vector<std::uint64_t>& hashes) {
  hashes.clear();
  for (const Member& member : members) hashes.push_back(NameFingerprint(member.name));
  std::sort(hashes.begin(), hashes.end());
  return std::adjacent_find(hashes.begin(), hashes.end()) != hashes.end();
}

// Removes all but the first member of each name; that member takes the value
// of the last one of its name.
void DropDuplicateNames(Value::Object& members) {
  const std::size_t count = members.size();
  if (count < 2) return;
  if (count <= kPairwiseDuplicateLimit) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t j = 0;
      while (j < kept && members[j].name != members[i].name) ++j;
      if (j < kept) {
        members[j].value = std::move(members[i].value);
      } else {
        if (kept != i) members[kept] = std::move(members[i]);
        ++kept;
      }
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
    return;
  }
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&members](std::size_t a, std::size_t b) {
    return members[a].name < members[b].name;
  });
  std::vector<bool> dropped(count, false);
  bool any_dropped = false;
  for (std::size_t run = 0; run < count;) {
    std::size_t next = run + 1;
    while (next < count && members[order[next]].name == members[order[run]].name) ++next;
    if (next - run > 1) {
      members[order[run]].value = std::move(members[order[next - 1]].value);
      for (std::size_t k = run + 1; k < next; ++k) dropped[order[k]] = true;
      any_dropped = true;
    }
    run = next;
  }
  if (!any_dropped) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (dropped[i]) continue;
    if (kept != i) members[kept] = std::move(members[i]);
    ++kept;
  }
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
}

// Returns the items above `base` of a stack, moved off it into a vector of
// their own.
template <typename T>
std::vector<T> TakeFrom(std::vector<T>& stack, std::size_t base) {
  const auto first = stack.begin() + static_cast<std::ptrdiff_t>(base);
  std::vector<T> taken(std::make_move_iterator(first), std::make_move_iterator(stack.end()));
  stack.erase(first, stack.end());
  return taken;
}

// Reads one text. Each Read function returns false as soon as the text is
// refused; the position is then of no further use.
struct Parser {
  const char16_t* at;
  const char16_t* end;
  std::vector<Member> member_stack;        // members of the objects still open
  std::vector<Value> element_stack;        // elements of the arrays still open
  std::vector<std::uint64_t> name_hashes;  // scratch for finding duplicate names
  std::u16string escaped_name;             // scratch for a name that holds escapes

  // Returns whether the text at the position begins with `word`.
  bool LooksAt(std::u16string_view word) const {
    return static_cast<std::size_t>(end - at) >= word.size() &&
           std::equal(word.begin(), word.end(), at);
  }

  // Returns whether a comment begins at the position.
  bool AtComment() const {
    return end - at >= 2 && at[0] == u'/' && (at[1] == u'/' || at[1] == u'*');
  }

  // Steps over blanks and comments; returns false for a "/*" never closed.
  bool SkipBlanks() {
    for (;;) {
      while (at != end && IsBlank(*at)) ++at;
      if (!AtComment()) return true;
      if (at[1] == u'/') {
        while (at != end && *at != u'\n' && *at != u'\r') ++at;
      } else {
        const char16_t* close =
            std::search(at + 2, end, kCommentClose.begin(), kCommentClose.end());
        if (close == end) return false;
        at = close + kCommentClose.size();
      }
    }
  }

  // Reads the value at the position, which lies at `level`, into `out`, of
  // which `keep` selects (nullptr: all). Without `out`, the value is read by
  // the same rules and dropped.
  bool ReadValue(int level, Value* out, const Selection* keep) {
    if (level >= kMaxLevel || !SkipBlanks() || at == end) return false;
    switch (*at) {
      case u'{':
        return ReadObject(level, out, keep);
      case u'[':
        return ReadArray(level, out, keep);
      case u'"':
      case u'\'':
        return ReadString(out != nullptr ? &out->emplace<std::u16string>() : nullptr);
      default:
        break;
    }
    if (*at == u'-' || IsDigit(*at)) return ReadNumber(out);
    if (ReadWord(out)) return true;
    return ReadBareWord(out);
  }

  // Reads true, false or null when one stands at the position and the value
  // ends behind it. A run that merely begins with one (trueish, null_x) is
  // left where it is, to be read as a bare word.
  bool ReadWord(Value* out) {
    Value word;
    if (LooksAt(u"true")) {
      word = Value(true);
    } else if (LooksAt(u"false")) {
      word = Value(false);
    } else if (LooksAt(u"null")) {
      word = Value(nullptr);
    } else {
      return false;
    }
    const char16_t* const first = at;
    at += (*at == u'f') ? 5 : 4;
    const char16_t* const behind = at;
    if (!SkipBlanks() || (at != end && *at != u',' && *at != u'}' && *at != u']')) {
      at = first;
      return false;
    }
    at = behind;
    if (out != nullptr) *out = std::move(word);
    return true;
  }

  // Reads a bare word inside an object or array: up to "," or a closing
  // bracket, without the blanks at its end. An empty one is refused.
  bool ReadBareWord(Value* out) {
    const char16_t* first = at;
    while (at != end && *at != u',' && *at != u'}' && *at != u']') ++at;
    const char16_t* last = at;
    while (last != first && IsBlank(last[-1])) --last;
    if (last == first) return false;
    if (out != nullptr) out->emplace<std::u16string>(first, last);
    return true;
  }

  // Reads a quoted string into `out`, escapes resolved. Without `out`, the
  // string is stepped over by the same rules and nothing is copied.
  bool ReadString(std::u16string* out) {
    const char16_t quote = *at++;
    if (out != nullptr) out->clear();
    for (;;) {
      const char16_t* run = at;
      at = FindEitherUnit(at, end, quote, u'\\');
      if (out != nullptr) out->append(run, at);
      if (at == end) return false;
      if (*at++ == quote) return true;
      if (at == end) return false;
      const char16_t escaped = *at++;
      if (out == nullptr) {
        if (escaped == u'u' && !ReadHexUnit(4, nullptr)) return false;
        if (escaped == u'x' && !ReadHexUnit(2, nullptr)) return false;
        continue;
      }
      switch (escaped) {
        case u'b':
          *out += u'\b';
          break;
        case u'f':
          *out += u'\f';
          break;
        case u'n':
          *out += u'\n';
          break;
        case u'r':
          *out += u'\r';
          break;
        case u't':
          *out += u'\t';
          break;
        case u'u':
          if (!ReadHexUnit(4, out)) return false;
          break;
        case u'x':
          if (!ReadHexUnit(2, out)) return false;
          break;
        default:
          *out += escaped;  // '"', '\\', '/' and any other character stand for themselves
          break;
      }
    }
  }

  // Reads `digits` hexadecimal digits and appends the unit they give to
  // `out`, when there is one.
  bool ReadHexUnit(int digits, std::u16string* out) {
    if (end - at < digits) return false;
    unsigned unit = 0;
    for (int i = 0; i < digits; ++i) {
      const int digit = HexDigit(*at++);
      if (digit < 0) return false;
      unit = unit * 16 + static_cast<unsigned>(digit);
    }
    if (out != nullptr) *out += static_cast<char16_t>(unit);
    return true;
  }

  // Reads a member name, quoted or bare. `name` shows the text itself, or the
  // name with its escapes resolved, valid until the next name is read.
  bool ReadName(std::u16string_view& name) {
    if (at == end) return false;
    if (*at == u'"' || *at == u'\'') {
      const char16_t* first = at + 1;
      const char16_t* stop = FindEitherUnit(first, end, *at, u'\\');
      if (stop != end && *stop == *at) {
        name = std::u16string_view(first, static_cast<std::size_t>(stop - first));
        at = stop + 1;
        return true;
      }
      if (!ReadString(&escaped_name)) return false;
      name = escaped_name;
      return true;
    }
    const char16_t* first = at;
    while (at != end && !IsBlank(*at) && *at != u':' && *at != u',' && *at != u'{' && *at != u'}' &&
           *at != u'[' && *at != u']' && *at != u'"' && *at != u'\'' && !AtComment()) {
      ++at;
    }
    if (at == first) return false;
    name = std::u16string_view(first, static_cast<std::size_t>(at - first));
    return true;
  }

  // Steps over blanks and then over the closing bracket if it stands
  // there; `closed` tells whether it did.
  bool SkipToClose(char16_t close, bool& closed) {
    if (!SkipBlanks()) return false;
    closed = at != end && *at == close;
    if (closed) ++at;
    return true;
  }

  // Steps over what follows a member or an element: the closing bracket, or
  // "," and, for the one trailing comma allowed, a closing bracket behind it.
  bool ReadAfterItem(char16_t close, bool& closed) {
    if (!SkipBlanks() || at == end) return false;
    if (*at == u',') {
      ++at;
      return SkipToClose(close, closed);
    }
    closed = *at == close;
    if (closed) ++at;
    return closed;
  }

  // Reads the object whose "{" stands at the position. Members wait on the
  // parser's stack until the object closes, so each object allocates once.
  // Under a selection, only the members it names are kept.
  bool ReadObject(int level, Value* out, const Selection* keep) {
    const std::size_t base = member_stack.size();
    bool closed = false;
    ++at;
    if (!SkipToClose(u'}', closed)) return false;
    std::u16string_view name;
    while (!closed) {
      if (!ReadName(name) || !SkipBlanks() || at == end || *at != u':') return false;
      ++at;
      const Selection::Kept* kept = nullptr;
      if (out != nullptr && keep != nullptr) kept = keep->Find(name);
      if (out == nullptr || (keep != nullptr && kept == nullptr)) {
        if (!ReadValue(level + 1, nullptr, nullptr)) return false;
      } else {
        Member member{std::u16string(name), Value()};
        if (!ReadValue(level + 1, &member.value, kept != nullptr ? kept->inner : nullptr)) {
          return false;
        }
        member_stack.push_back(std::move(member));
      }
      if (!ReadAfterItem(u'}', closed)) return false;
    }
    if (out == nullptr) return true;
    Value::Object& members = out->emplace<Value::Object>(TakeFrom(member_stack, base));
    if (members.size() > 1 && MayHaveDuplicateNames(members, name_hashes)) {
      DropDuplicateNames(members);
    }
    return true;
  }

  // Reads the array whose "[" stands at the position, its elements waiting
  // on the parser's stack as an object's members do. A selection applies to
  // every element.
  bool ReadArray(int level, Value* out, const Selection* keep) {
    const std::size_t base = element_stack.size();
    bool closed = false;
    ++at;
    if (!SkipToClose(u']', closed)) return false;
    while (!closed) {
      if (out == nullptr) {
        if (!ReadValue(level + 1, nullptr, nullptr)) return false;
      } else {
        Value element;
        if (!ReadValue(level + 1, &element, keep)) return false;
        element_stack.push_back(std::move(element));
      }
      if (!ReadAfterItem(u']', closed)) return false;
    }
    if (out != nullptr) out->emplace<Value::Array>(TakeFrom(element_stack, base));
    return true;
  }

  // Reads a number: "-", digits, then optionally "." and digits, then
  // optionally "e" or "E", a sign and digits.
  bool ReadNumber(Value* out) {
    const char16_t* first = at;
    const bool negative = *at == u'-';
    if (negative) ++at;
    const char16_t* digits = at;
    while (at != end && IsDigit(*at)) ++at;
    if (at == digits) return false;
    const char16_t* digits_end = at;
    const char16_t* fraction = nullptr;
    const char16_t* fraction_end = nullptr;
    if (at != end && *at == u'.') {
      fraction = ++at;
      while (at != end && IsDigit(*at)) ++at;
      if (at == fraction) return false;
      fraction_end = at;
    }
    bool exponent = false;
    if (at != end && (*at == u'e' || *at == u'E')) {
      exponent = true;
      ++at;
      if (at != end && (*at == u'+' || *at == u'-')) ++at;
      const char16_t* exponent_digits = at;
      while (at != end && IsDigit(*at)) ++at;
      if (at == exponent_digits) return false;
    }
    if (out == nullptr) return true;  // read, not kept
    if (!exponent && (fraction == nullptr || fraction_end - fraction <= kFixedDigits)) {
      // Magnitude in ten-thousandths for a fixed-point decimal, in ones for an integer.
      const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1u : 0u);
      std::uint64_t magnitude = 0;
      bool fits = true;
      auto add_digit = [&](char16_t c) {
        const auto digit = static_cast<std::uint64_t>(c - u'0');
        if (magnitude > (limit - digit) / 10)
          fits = false;
        else
          magnitude = magnitude * 10 + digit;
      };
      for (const char16_t* p = digits; p != digits_end && fits; ++p) add_digit(*p);
      if (fraction != nullptr) {
        for (const char16_t* p = fraction; p != fraction_end && fits; ++p) add_digit(*p);
        for (auto n = fraction_end - fraction; n < kFixedDigits && fits; ++n) add_digit(u'0');
      }
      if (fits) {
        const auto value = negative ? static_cast<std::int64_t>(0 - magnitude)
                                    : static_cast<std::int64_t>(magnitude);
        if (fraction == nullptr) {
          out->emplace<std::int64_t>(value);
        } else {
          out->emplace<Fixed>(Fixed{value});
        }
        return true;
      }
    }
    // Every character of a number is ASCII.
    const auto length = static_cast<std::size_t>(at - first);
    char buffer[kShortNumber];
    std::string long_number;
    char* text = buffer;
    if (length > kShortNumber) {
      long_number.resize(length);
      text = long_number.data();
    }
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(first[i]);
    out->emplace<double>(NearestDouble(text, text + length));
    return true;
  }

  // Reads the top value, at level 0. A text that does not begin with a
  // bracket, a quote, a number or a word is one bare word to its end.
  bool ReadTop(Value& out, const Selection* keep) {
    if (!SkipBlanks()) return false;
    if (at == end) {
      out.emplace<std::u16string>();
      return true;
    }
    const char16_t c = *at;
    if (c == u'{' || c == u'[' || c == u'"' || c == u'\'' || c == u'-' || IsDigit(c)) {
      return ReadValue(0, &out, keep);
    }
    if (ReadWord(&out)) return true;
    out.emplace<std::u16string>(at, end);
    return true;
  }

  static constexpr std::u16string_view kCommentClose = u"*/";
};

}  // namespace

namespace {

std::optional<Value> ParseKeeping(std::u16string_view text, const Selection* keep) {
  const char16_t* const end = detail::FindUnit(text.data(), text.data() + text.size(), u'\0');
  Parser parser{text.data(), end, {}, {}, {}, {}};
  Value value;
  if (!parser.ReadTop(value, keep)) return std::nullopt;
  return value;
}

}  // namespace

const Selection::Kept* Selection::Find(std::u16string_view name) const {
  for (const Kept& kept : members) {
    if (kept.name == name) return &kept;
  }
  return nullptr;
}

std::optional<Value> Parse(std::u16string_view text) { return ParseKeeping(text, nullptr); }

std::optional<Value> Parse(std::u16string_view text, const Selection& keep) {
  return ParseKeeping(text, &keep);
}

}  // namespace platform::json
