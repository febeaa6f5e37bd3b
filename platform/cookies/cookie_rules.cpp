/*
 * Holds the rules the cookie store applies: DomainFitsHost, an exact comparison when a cookie is
 * received, and DomainMatchesHost, PathMatches and IsExpired when a Cookie header is built.
 */
#include "platform/cookies/cookie_rules.h"

#include "platform/ascii/ascii_text.h"

namespace platform::cookies {

bool DomainFitsHost(std::string_view domain, std::string_view host) {
  if (ascii::IsDottedIpv4(host)) return domain == host;
  if (domain.starts_with('.') || ascii::IsDottedIpv4(domain)) {
    const std::size_t dot = host.find('.');
    return domain == (dot == std::string_view::npos ? host : host.substr(dot));
  }
  return domain == host;
}

bool DomainMatchesHost(std::string_view domain, std::string_view host) {
  if (domain.starts_with('.')) domain.remove_prefix(1);
  if (ascii::EqualsIgnoringCase(host, domain)) return true;
  return host.size() > domain.size() && host[host.size() - domain.size() - 1] == '.' &&
         ascii::EqualsIgnoringCase(host.substr(host.size() - domain.size()), domain);
}

bool PathMatches(std::string_view cookie_path, std::string_view request_path) {
  return !cookie_path.empty() && request_path.starts_with(cookie_path);
}

bool IsExpired(const Cookie& cookie, std::chrono::system_clock::time_point now) {
  return cookie.expiry.has_value() && *cookie.expiry < now;
}

}  // namespace platform::cookies
