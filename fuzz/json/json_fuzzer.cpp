// Parses arbitrary UTF-16 text and reads the value every way the program
// does. The compact text of an object or array must read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json/json.h"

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
void ReadEveryWay(const json::Value& value) {
  (void)json::AsInteger(value);
  (void)json::AsText(value);
  (void)json::Lookup(value, u"user.nick");
  if (const json::Value::Array* elements = json::AsArray(value)) {
    for (const json::Value& element : *elements) (void)json::AsText(element);
  }
}

// A selection like the review page's: a member kept whole, and one whose
// elements keep one member of their own.
constexpr json::Selection::Kept kUserMembers[] = {{u"nick"}};
constexpr json::Selection kUser{kUserMembers};
constexpr json::Selection::Kept kTopMembers[] = {{u"a"}, {u"user", &kUser}};
constexpr json::Selection kSelection{kTopMembers};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = Units(data, size);
  const std::optional<json::Value> value = json::Parse(text);
  // Leaving members out never changes whether a text reads.
  const std::optional<json::Value> selected = json::Parse(text, kSelection);
  if (selected.has_value() != value.has_value()) std::abort();
  if (!value) return 0;
  const json::Value* nick = json::Lookup(*value, u"user.nick");
  const json::Value* selected_nick = json::Lookup(*selected, u"user.nick");
  if ((nick == nullptr) != (selected_nick == nullptr)) std::abort();
  if (nick != nullptr && json::AsText(*nick) != json::AsText(*selected_nick)) std::abort();
  ReadEveryWay(*value);
  const json::Kind kind = value->kind();
  if (kind != json::Kind::kObject && kind != json::Kind::kArray) return 0;
  const std::u16string compact = json::AsText(*value);
  // Infinity has no JSON form and reads back as a bare word.
  if (compact.find(u"INF") != std::u16string::npos) return 0;
  const std::optional<json::Value> again = json::Parse(compact);
  if (!again || json::AsText(*again) != compact) std::abort();
  return 0;
}
