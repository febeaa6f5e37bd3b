#include "platform/http/reply_head.h"

#include "platform/cookies/cookie_text.h"

namespace http {

std::string_view ReplyHead::Value(std::string_view name) const {
  for (const auto& [field, value] : fields) {
    if (EqualsIgnoringCase(field, name)) return value;
  }
  return {};
}

std::vector<std::string> ReplyHead::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [field, value] : fields) {
    if (EqualsIgnoringCase(field, name)) values.push_back(value);
  }
  return values;
}

}  // namespace http
