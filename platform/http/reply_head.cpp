/*
 * Finds header fields by name, with letter case ignored, by scanning the fields in the order they
 * were received.
 */
#include "platform/http/reply_head.h"

#include "platform/ascii/ascii_text.h"

namespace platform::http {

// The returned view points into the head's own field, so it must not outlive the head.
std::string_view ReplyHead::Value(std::string_view name) const {
  for (const auto& [field, value] : fields) {
    if (ascii::EqualsIgnoringCase(field, name)) return value;
  }
  return {};
}

std::vector<std::string> ReplyHead::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [field, value] : fields) {
    if (ascii::EqualsIgnoringCase(field, name)) values.push_back(value);
  }
  return values;
}

}  // namespace platform::http
