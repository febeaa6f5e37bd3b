#include "cookies/cookie.h"

namespace http {

Cookie ParseSetCookie(std::string_view set_cookie_value, std::string_view host,
                      std::chrono::system_clock::time_point) {
  Cookie cookie;
  const std::size_t eq = set_cookie_value.find('=');
  cookie.name = std::string(set_cookie_value.substr(0, eq));
  if (eq != std::string_view::npos) cookie.value = std::string(set_cookie_value.substr(eq + 1));
  cookie.domain = std::string(host);
  return cookie;
}

}  // namespace http
