#include "cookies/cookie_store.h"

namespace http {

void CookieStore::Receive(const std::vector<std::string>& set_cookie_values, std::string_view host,
                          std::chrono::system_clock::time_point now) {
  for (const std::string& value : set_cookie_values) {
    cookies_.push_back(ParseSetCookie(value, host, now));
  }
}

std::string CookieStore::CookieHeader(std::string_view, std::string_view,
                                      std::chrono::system_clock::time_point) {
  return {};
}

}  // namespace http
