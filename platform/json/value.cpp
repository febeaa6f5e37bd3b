// Looking values up and reading them as integer or as array.
#include <cmath>

#include "platform/json/characters.h"
#include "platform/json/json.h"

namespace platform::json {
namespace {

// The smallest double above the signed 64-bit range: 2 to the 63rd.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Returns the nearest integer to a count of ten-thousandths, a half going to
// the even neighbour.
std::int64_t RoundFixed(Fixed fixed) {
  std::int64_t whole = fixed.ten_thousandths / kFixedScale;
  const std::int64_t rest = fixed.ten_thousandths % kFixedScale;  // same sign as the value
  const std::int64_t half = kFixedScale / 2;
  const std::int64_t step = rest < 0 ? -1 : 1;
  const std::int64_t size = rest < 0 ? -rest : rest;
  if (size > half || (size == half && whole % 2 != 0)) whole += step;
  return whole;
}

}  // namespace

const Value* Value::Find(std::u16string_view name) const {
  const auto* members = get_if<Object>();
  if (members == nullptr) return nullptr;
  for (const Member& member : *members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

const Value* Lookup(const Value& value, std::u16string_view path) {
  const Value* found = &value;
  for (;;) {
    const std::size_t dot = path.find(u'.');
    found = found->Find(path.substr(0, dot));
    if (found == nullptr || dot == std::u16string_view::npos) return found;
    path.remove_prefix(dot + 1);
  }
}

std::int64_t WholeInteger(std::u16string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  unsigned base = 10;
  if (at < text.size() && text[at] == u'$') {
    base = 16;
    at += 1;
  } else if (text.size() - at > 2 && text[at] == u'0' &&
             (text[at + 1] == u'x' || text[at + 1] == u'X')) {
    base = 16;
    at += 2;
  }
  if (at == text.size()) return 0;
  const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1u : 0u);
  std::uint64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const int digit = detail::HexDigit(text[at]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) return 0;
    if (magnitude > (limit - static_cast<unsigned>(digit)) / base) return 0;
    magnitude = magnitude * base + static_cast<unsigned>(digit);
  }
  return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> AsInteger(const Value& value) {
  if (const auto* integer = value.get_if<std::int64_t>()) return *integer;
  if (const auto* fixed = value.get_if<Fixed>()) return RoundFixed(*fixed);
  if (const auto* number = value.get_if<double>()) {
    // nearbyint rounds a half to even in the default rounding mode.
    const double nearest = std::nearbyint(*number);
    if (!(nearest >= -kTwoTo63 && nearest < kTwoTo63)) return std::nullopt;
    return static_cast<std::int64_t>(nearest);
  }
  if (const auto* boolean = value.get_if<bool>()) return *boolean ? 1 : 0;
  if (const auto* text = value.get_if<std::u16string>()) return WholeInteger(*text);
  return 0;  // null, objects and arrays
}

const Value::Array* AsArray(const Value& value) { return value.get_if<Value::Array>(); }

}  // namespace platform::json
