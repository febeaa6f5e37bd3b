// Parses arbitrary UTF-16 text and reads the value every way the program
// does. The compact text of an object or array must read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/json/json.h"

namespace {

// The first byte picks how the rest becomes UTF-16: an even one takes each
// byte as a unit (so the fuzzer reaches the syntax quickly), an odd one takes
// byte pairs, low byte first.
std::u16string Units(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  if (size == 0) return text;
  const bool pairs = (data[0] & 1) != 0;
  ++data;
  --size;
  if (!pairs) return std::u16string(data, data + size);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  return text;
}

// Reads the value and its members and elements as the program reads values.
void ReadEveryWay(const platform::json::Value& value) {
  (void)platform::json::AsInteger(value);
  (void)platform::json::AsText(value);
  (void)platform::json::Lookup(value, u"user.nick");
  if (const platform::json::Value::Array* elements = platform::json::AsArray(value)) {
    for (const platform::json::Value& element : *elements) (void)platform::json::AsText(element);
  }
}

// A selection like the review page's: a member kept whole, and one whose
// elements keep one member of their own.
constexpr platform::json::Selection::Kept kUserMembers[] = {{u"nick"}};
constexpr platform::json::Selection kUser{kUserMembers};
constexpr platform::json::Selection::Kept kTopMembers[] = {{u"a"}, {u"user", &kUser}};
constexpr platform::json::Selection kSelection{kTopMembers};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = Units(data, size);
  const std::optional<platform::json::Value> value = platform::json::Parse(text);
  // Leaving members out never changes whether a text reads.
  const std::optional<platform::json::Value> selected = platform::json::Parse(text, kSelection);
  if (selected.has_value() != value.has_value()) std::abort();
  if (!value) return 0;
  const platform::json::Value* nick = platform::json::Lookup(*value, u"user.nick");
  const platform::json::Value* selected_nick = platform::json::Lookup(*selected, u"user.nick");
  if ((nick == nullptr) != (selected_nick == nullptr)) std::abort();
  if (nick != nullptr && platform::json::AsText(*nick) != platform::json::AsText(*selected_nick))
    std::abort();
  ReadEveryWay(*value);
  const platform::json::Kind kind = value->kind();
  if (kind != platform::json::Kind::kObject && kind != platform::json::Kind::kArray) return 0;
  const std::u16string compact = platform::json::AsText(*value);
  // Infinity has no JSON form and reads back as a bare word.
  if (compact.find(u"INF") != std::u16string::npos) return 0;
  const std::optional<platform::json::Value> again = platform::json::Parse(compact);
  if (!again || platform::json::AsText(*again) != compact) std::abort();
  return 0;
}
