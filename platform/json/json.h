#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A lenient JSON reader: UTF-16 text in, a tree of values out, and the few
// operations the program reads a reply with. "No value" is an explicit result
// (an empty optional or a null pointer); nothing in here throws but
// std::bad_alloc.
namespace platform::json {

// The kinds of value, in the order of Value::Data's alternatives.
enum class Kind { kNull, kBoolean, kInteger, kFixed, kDouble, kString, kObject, kArray };

// A fixed-point decimal: a count of ten-thousandths, so exactly four decimals.
struct Fixed {
  std::int64_t ten_thousandths = 0;
  friend bool operator==(Fixed, Fixed) = default;
};

// How many ten-thousandths make one.
inline constexpr std::int64_t kFixedScale = 10000;

struct Member;

// One JSON value. An object holds each name once, in the order the names
// first appeared; an array holds its elements in the order of the text.
class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::vector<Member>;
  using Data = std::variant<std::nullptr_t, bool, std::int64_t, Fixed, double, std::u16string,
                            Object, Array>;

  Value() = default;
  explicit Value(Data data);

  // Returns the kind of the value.
  Kind kind() const { return static_cast<Kind>(data_.index()); }

  // Returns the value's content when it is of kind T, else nullptr.
  template <typename T>
  const T* get_if() const {
    return std::get_if<T>(&data_);
  }

  // Replaces the value with a T made in place from the arguments and returns
  // it, so a parsed string or list is not moved again.
  template <typename T, typename... Args>
  T& emplace(Args&&... args) {
    return data_.template emplace<T>(std::forward<Args>(args)...);
  }

  // Returns the member value of that name when this is an object that has
  // one, else nullptr. Names match code unit for code unit.
  const Value* Find(std::u16string_view name) const;

 private:
  Data data_;
};

struct Member {
  std::u16string name;
  Value value;
};

// Defined where Member is complete: the variant's moves need it.
inline Value::Value(Data data) : data_(std::move(data)) {}

// Returns the value the text reads as by the lenient rules (see parser.cpp),
// or no value for a text those rules refuse. Reading stops at the first unit
// 0; a value nested at level kMaxLevel or deeper gives no value.
std::optional<Value> Parse(std::u16string_view text);

// What a parse keeps of the objects it reads. An object read under a
// selection keeps only the members it names, each with what that member's own
// selection keeps (all of it when there is none); an array read under a
// selection reads each element under the same one; any other value is kept
// whole. What is not kept is still read by the same rules, so the parse
// refuses the same texts and the kept values are the same.
struct Selection {
  struct Kept {
    std::u16string_view name;
    const Selection* inner = nullptr;  // nullptr: the whole value
  };
  std::span<const Kept> members;

  // Returns the entry of that name, or nullptr.
  const Kept* Find(std::u16string_view name) const;
};

// Returns what Parse(text) returns, without the members `keep` leaves out.
std::optional<Value> Parse(std::u16string_view text, const Selection& keep);

// Nesting levels below this are read; the top value lies at level 0.
inline constexpr int kMaxLevel = 32;

// Returns the value reached from `value` by the dot-separated member names of
// `path`, or nullptr when a step finds no member or meets a non-object.
const Value* Lookup(const Value& value, std::u16string_view path);

// Returns the value as a signed 64-bit integer: numbers rounded half to even,
// true 1, a string that is a whole integer its value, everything else 0. No
// value only for a double whose nearest integer lies outside the 64-bit range.
std::optional<std::int64_t> AsInteger(const Value& value);

// Returns the integer that a string reads as: leading spaces, one optional
// sign, then decimal digits or a hexadecimal form ("0x", "0X" or "$" and hex
// digits), nothing behind; 0 for any other string or a value out of range.
std::int64_t WholeInteger(std::u16string_view text);

// Returns the value as text: a string's own units, any other value in its
// compact JSON form (numbers, true, false, null, objects and arrays).
std::u16string AsText(const Value& value);

// Returns the elements of an array, or nullptr for a value of another kind.
const Value::Array* AsArray(const Value& value);

}  // namespace platform::json
