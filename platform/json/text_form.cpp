// A value as text: a string's own units, every other value in compact JSON.
#include <charconv>
#include <cmath>
#include <string>

#include "platform/json/json.h"

namespace platform::json {
namespace {

// A double is written with at most this many significant digits.
constexpr int kSignificantDigits = 15;

// Doubles whose decimal exponent lies in [kLowestFixedExponent,
// kSignificantDigits) are written without an exponent.
constexpr int kLowestFixedExponent = -4;

// Appends ASCII text.
void AppendAscii(std::u16string& out, std::string_view ascii) {
  for (char c : ascii) out += static_cast<char16_t>(c);
}

// Appends the decimal digits of a magnitude.
void AppendDigits(std::u16string& out, std::uint64_t magnitude) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
  AppendAscii(out, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// Returns the magnitude of a signed value, the most negative one included.
std::uint64_t Magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

void AppendInteger(std::u16string& out, std::int64_t value) {
  if (value < 0) out += u'-';
  AppendDigits(out, Magnitude(value));
}

// Appends the whole part, then "." and the fraction without trailing zeros
// when it is not zero: 12.5, 3, -0.25, 0.0001.
void AppendFixed(std::u16string& out, Fixed fixed) {
  if (fixed.ten_thousandths < 0) out += u'-';
  const std::uint64_t magnitude = Magnitude(fixed.ten_thousandths);
  const auto scale = static_cast<std::uint64_t>(kFixedScale);
  AppendDigits(out, magnitude / scale);
  std::uint64_t fraction = magnitude % scale;
  if (fraction == 0) return;
  out += u'.';
  for (std::uint64_t place = scale / 10; fraction != 0; place /= 10) {
    out += static_cast<char16_t>(u'0' + fraction / place);
    fraction %= place;
  }
}

// Appends the double rounded to 15 significant digits, trailing zeros
// dropped, in fixed notation from 0.0001 up to below 10 to the 15th and as
// digits, "E" and exponent otherwise: 100000, 0.0001234, 1E20, 1.5E-5.
void AppendDouble(std::u16string& out, double value) {
  if (std::isnan(value)) return AppendAscii(out, "NAN");
  if (value == 0) return AppendAscii(out, "0");  // negative zero too
  if (value < 0) out += u'-';
  if (std::isinf(value)) return AppendAscii(out, "INF");
  // d.dddddddddddddde±x: one digit, the point, 14 digits, the exponent.
  char scientific[32];
  const auto result = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(scientific, static_cast<std::size_t>(result.ptr - scientific));
  const std::size_t e = text.find('e');
  std::string digits;
  digits += text[0];
  digits.append(text.substr(2, e - 2));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  const std::string_view exponent_text = text.substr(e + 1);
  std::from_chars(exponent_text.data() + (exponent_text[0] == '+' ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);
  const auto count = static_cast<int>(digits.size());
  if (exponent < kLowestFixedExponent || exponent >= kSignificantDigits) {
    out += static_cast<char16_t>(digits[0]);
    if (count > 1) {
      out += u'.';
      AppendAscii(out, std::string_view(digits).substr(1));
    }
    out += u'E';
    AppendInteger(out, exponent);
  } else if (exponent < 0) {
    AppendAscii(out, "0.");
    out.append(static_cast<std::size_t>(-exponent - 1), u'0');
    AppendAscii(out, digits);
  } else if (count <= exponent + 1) {
    AppendAscii(out, digits);
    out.append(static_cast<std::size_t>(exponent + 1 - count), u'0');
  } else {
    const auto whole = static_cast<std::size_t>(exponent + 1);
    AppendAscii(out, std::string_view(digits).substr(0, whole));
    out += u'.';
    AppendAscii(out, std::string_view(digits).substr(whole));
  }
}

// Appends a string between double quotes with three escapes only: the
// double quote, the backslash and the unit 0.
void AppendQuoted(std::u16string& out, std::u16string_view text) {
  out += u'"';
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c == 0) {
      out += u"\\u0000";
    } else {
      out += c;
    }
  }
  out += u'"';
}

// Appends the compact JSON text of a value: no blanks, no line breaks.
void AppendCompact(std::u16string& out, const Value& value) {
  if (const auto* members = value.get_if<Value::Object>()) {
    out += u'{';
    for (const Member& member : *members) {
      if (&member != &members->front()) out += u',';
      AppendQuoted(out, member.name);
      out += u':';
      AppendCompact(out, member.value);
    }
    out += u'}';
  } else if (const auto* elements = value.get_if<Value::Array>()) {
    out += u'[';
    for (const Value& element : *elements) {
      if (&element != &elements->front()) out += u',';
      AppendCompact(out, element);
    }
    out += u']';
  } else if (const auto* text = value.get_if<std::u16string>()) {
    AppendQuoted(out, *text);
  } else if (const auto* integer = value.get_if<std::int64_t>()) {
    AppendInteger(out, *integer);
  } else if (const auto* fixed = value.get_if<Fixed>()) {
    AppendFixed(out, *fixed);
  } else if (const auto* number = value.get_if<double>()) {
    AppendDouble(out, *number);
  } else if (const auto* boolean = value.get_if<bool>()) {
    AppendAscii(out, *boolean ? "true" : "false");
  } else {
    AppendAscii(out, "null");
  }
}

}  // namespace

std::u16string AsText(const Value& value) {
  if (const auto* text = value.get_if<std::u16string>()) return *text;
  std::u16string out;
  AppendCompact(out, value);
  return out;
}

}  // namespace platform::json
