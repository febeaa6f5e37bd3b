#include "cookies/cookie_store.h"

#include <algorithm>

#include "cookies/cookie_rules.h"
#include "cookies/cookie_text.h"

namespace http {

using Clock = std::chrono::system_clock;

void CookieStore::Receive(const std::vector<std::string>& set_cookie_values, std::string_view host,
                          Clock::time_point now) {
  for (const std::string& set_cookie_value : set_cookie_values) {
    Cookie cookie = ParseSetCookie(set_cookie_value, host, now);
    if (!DomainFitsHost(cookie.domain, host)) continue;
    const auto stored = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) {
      return EqualsIgnoringCase(c.domain, cookie.domain) && EqualsIgnoringCase(c.name, cookie.name);
    });
    if (stored == cookies_.end()) {
      cookies_.push_back(std::move(cookie));
      continue;
    }
    // The stored cookie keeps its name and its place; the rest is the new one's,
    // the expiry included, so a server can end a cookie by sending it again
    // with "max-age=0" or a past "expires".
    stored->value = std::move(cookie.value);
    stored->path = std::move(cookie.path);
    stored->domain = std::move(cookie.domain);
    stored->secure = cookie.secure;
    stored->expiry = cookie.expiry;
  }
}

std::string CookieStore::CookieHeader(std::string_view host, std::string_view path,
                                      Clock::time_point now) {
  std::erase_if(cookies_, [now](const Cookie& cookie) { return IsExpired(cookie, now); });

  std::vector<const Cookie*> going;
  for (const Cookie& cookie : cookies_) {
    if (DomainMatchesHost(cookie.domain, host) && PathMatches(cookie.path, path) &&
        !cookie.secure && !cookie.value.empty()) {
      going.push_back(&cookie);
    }
  }
  // Longer paths first; cookies with paths of one length keep the order in
  // which they were first stored.
  std::stable_sort(going.begin(), going.end(), [](const Cookie* a, const Cookie* b) {
    return a->path.size() > b->path.size();
  });

  std::string header;
  for (const Cookie* cookie : going) {
    if (!header.empty()) header += "; ";
    header += cookie->name;
    header += '=';
    header += cookie->value;
  }
  return header;
}

}  // namespace http
