#include "platform/cookies/http_date.h"

#include <array>

#include "platform/ascii/ascii_text.h"

namespace platform::cookies {
namespace {

using Clock = std::chrono::system_clock;
using Seconds = std::chrono::seconds;

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Mon", "Tue", "Wed", "Thu",
                                                       "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongWeekdays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 3> kZones = {"GMT", "UTC", "UT"};

// The whole seconds from the epoch to the clock's earliest and latest times.
constexpr std::int64_t kLatestSecond =
    std::chrono::duration_cast<Seconds>(Clock::time_point::max().time_since_epoch()).count();
constexpr std::int64_t kEarliestSecond =
    std::chrono::duration_cast<Seconds>(Clock::time_point::min().time_since_epoch()).count();

// Returns whether the word is one of the names.
template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& names) {
  for (std::string_view name : names) {
    if (ascii::EqualsIgnoringCase(word, name)) return true;
  }
  return false;
}

// Returns the time at the whole second `seconds` from the epoch, held to the
// clock's range.
Clock::time_point TimeAtSecond(std::int64_t seconds) {
  if (seconds >= kLatestSecond) return Clock::time_point::max();
  if (seconds <= kEarliestSecond) return Clock::time_point::min();
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Seconds(seconds)));
}

// Reads a date from left to right; each step returns false when the text
// does not go on as expected.
class DateReader {
 public:
  explicit DateReader(std::string_view text) : text_(text) {}

  // Returns the time, or nothing when the text is no HTTP date.
  std::optional<Clock::time_point> Read() {
    SkipBlanks();
    if (IsOneOf(PeekWord(), kWeekdays) || IsOneOf(PeekWord(), kLongWeekdays)) {
      pos_ += PeekWord().size();
      Take(',');
      SkipBlanks();
    }
    const bool read = IsLetter(Peek()) ? ReadAsctime() : ReadDayFirst();
    if (!read) return std::nullopt;
    SkipBlanks();
    if (IsOneOf(PeekWord(), kZones)) pos_ += PeekWord().size();
    SkipBlanks();
    if (!Offset()) return std::nullopt;
    SkipBlanks();
    if (pos_ != text_.size()) return std::nullopt;
    return Assemble();
  }

 private:
  static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  // Returns the run of letters at the reading position.
  std::string_view PeekWord() const {
    std::size_t end = pos_;
    while (end < text_.size() && IsLetter(text_[end])) ++end;
    return text_.substr(pos_, end - pos_);
  }

  // Takes the character when it stands next; returns whether it did.
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  // Returns whether at least one blank was passed over.
  bool SkipBlanks() {
    const std::size_t start = pos_;
    while (Peek() == ' ' || Peek() == '\t') ++pos_;
    return pos_ > start;
  }

  // Reads `min_digits` to `max_digits` decimal digits into `value`.
  bool Number(std::size_t min_digits, std::size_t max_digits, int& value) {
    std::size_t digits = 0;
    value = 0;
    while (digits < max_digits && IsDigit(Peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    return digits >= min_digits && !IsDigit(Peek());
  }

  // Reads a three-letter month name.
  bool Month() {
    const std::string_view word = PeekWord();
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
      if (ascii::EqualsIgnoringCase(word, kMonths[i])) {
        month_ = static_cast<unsigned>(i + 1);
        pos_ += word.size();
        return true;
      }
    }
    return false;
  }

  // Reads "HH:MM:SS".
  bool Time() {
    return Number(1, 2, hour_) && Take(':') && Number(2, 2, minute_) && Take(':') &&
           Number(2, 2, second_) && hour_ <= 23 && minute_ <= 59 && second_ <= 59;
  }

  // Reads exactly `count` decimal digits into `value`.
  bool Digits(std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!IsDigit(Peek())) return false;
      value = value * 10 + (text_[pos_++] - '0');
    }
    return true;
  }

  // Reads a numeric zone, when one stands next: "+" or "-", then hours and
  // minutes as "HHMM" or "HH:MM" ("+0800", "GMT+08:00"). Returns false for
  // a sign not followed by such a time.
  bool Offset() {
    const bool ahead = Take('+');
    if (!ahead && !Take('-')) return true;
    int hours = 0;
    int minutes = 0;
    if (!Digits(2, hours)) return false;
    Take(':');
    if (!Digits(2, minutes) || IsDigit(Peek()) || hours > 23 || minutes > 59) return false;
    offset_seconds_ = (ahead ? 1 : -1) * (hours * 3600 + minutes * 60);
    return true;
  }

  // Reads a day, month or year separator: blanks or one "-".
  bool Separator() { return Take('-') || SkipBlanks(); }

  // Reads "DD Mon YYYY HH:MM:SS" with blanks or "-" between the date's parts
  // and a year of two or four digits.
  bool ReadDayFirst() {
    if (!Number(1, 2, day_) || !Separator() || !Month() || !Separator()) return false;
    const std::size_t year_start = pos_;
    if (!Number(2, 4, year_)) return false;
    const std::size_t year_digits = pos_ - year_start;
    if (year_digits == 3) return false;
    if (year_digits == 2) year_ += year_ < 70 ? 2000 : 1900;
    return SkipBlanks() && Time();
  }

  // Reads "Mon D HH:MM:SS YYYY", the day padded with a blank or a zero.
  bool ReadAsctime() {
    return Month() && SkipBlanks() && Number(1, 2, day_) && SkipBlanks() && Time() &&
           SkipBlanks() && Number(4, 4, year_);
  }

  // Returns the time of the date read, or nothing when there is no such day.
  std::optional<Clock::time_point> Assemble() const {
    const std::chrono::year_month_day date{std::chrono::year{year_}, std::chrono::month{month_},
                                           std::chrono::day{static_cast<unsigned>(day_)}};
    if (!date.ok()) return std::nullopt;
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    // A zone ahead of GMT names a moment that came earlier there.
    return TimeAtSecond(days * 86400 + hour_ * 3600 + minute_ * 60 + second_ - offset_seconds_);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int day_ = 0;
  unsigned month_ = 0;
  int year_ = 0;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
  int offset_seconds_ = 0;  // of the zone, ahead of GMT
};

}  // namespace

std::optional<Clock::time_point> ParseHttpDate(std::string_view text) {
  return DateReader(text).Read();
}

Clock::time_point AddSeconds(Clock::time_point from, std::uint64_t seconds) {
  const std::int64_t whole = std::chrono::duration_cast<Seconds>(from.time_since_epoch()).count();
  // One second of room for the fraction of `from` beyond its whole seconds;
  // the second test keeps `seconds` itself within what the clock can count.
  const auto latest = static_cast<std::uint64_t>(kLatestSecond);
  if (seconds >= latest || seconds + 1 >= static_cast<std::uint64_t>(kLatestSecond - whole)) {
    return Clock::time_point::max();
  }
  return from + Seconds(static_cast<std::int64_t>(seconds));
}

}  // namespace platform::cookies
