#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cookies/cookie.h"

namespace platform::cookies {

// Most cookies kept for one domain (any letter case), and in all. Past
// either, the cookies stored first are dropped first; browsers keep about as
// many, and a real site sets a few dozen.
inline constexpr std::size_t kMaxCookiesPerDomain = 180;
inline constexpr std::size_t kMaxCookies = 3000;

// The cookies an HTTP client keeps for its whole life; nothing is saved.
//
// Receiving: each "Set-cookie" (then "Set-cookie2") value is one cookie. Its
// domain is the "domain" attribute as written, else the request's host; a
// domain that does not fit the host (letter case included) drops the cookie,
// and so does a CR, LF or NUL byte in its name or value, which no request may
// carry. "expires" (an HTTP date; one that cannot be read is long past), else
// a "max-age" of seconds from receipt, sets the expiry; with neither the
// cookie lives as long as the store. A cookie whose domain and name equal a
// stored one's, in any letter case, replaces it in place: the stored one
// keeps its name and takes the new value, path, domain, secure flag and
// expiry. A new cookie past the limits drops the domain's oldest cookie, then
// the store's oldest. Each cookie costs one keyed lookup, whatever the size
// of the store.
//
// Sending: cookies whose expiry lies before the current time are removed
// first. A cookie goes along when the host is its domain or lies under it
// (any letter case), the request's path begins with the cookie's path, it is
// not secure and its value is not empty. Pairs are joined by "; ", longer
// paths first, cookies with paths of one length in the order they were first
// stored.
class CookieStore {
 public:
  // Takes the cookies of one reply head: the values of its "Set-cookie" lines, then those of its
  // "Set-cookie2" lines, in order; for a request to `host` as written in the address; received at
  // `now`.
  void Receive(const std::vector<std::string>& set_cookie_values, std::string_view host,
               std::chrono::system_clock::time_point now);
  // Takes the cookie of one "Set-cookie" value, as above.
  void ReceiveOne(std::string_view set_cookie_value, std::string_view host,
                  std::chrono::system_clock::time_point now);
  // Removes expired cookies, then returns the "Cookie" header value for a request to `host` whose
  // path is `path` (the target up to and including its last "/" in front of the query); empty when
  // none goes.
  std::string CookieHeader(std::string_view host, std::string_view path,
                           std::chrono::system_clock::time_point now);

  // Returns the cookies kept, in the order they were first stored.
  std::vector<Cookie> cookies() const;

 private:
  // Cookies by the number they were first stored under, counted from 0.
  using Stored = std::map<std::uint64_t, Cookie>;

  // A cookie's domain and name in small letters: no two stored cookies share one.
  struct Key {
    std::string domain;
    std::string name;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  // Removes a stored cookie; returns the one behind it.
  Stored::iterator Remove(Stored::iterator cookie);
  // Makes room for one more cookie of the domain (in small letters).
  void MakeRoom(const std::string& domain);

  Stored stored_;
  std::unordered_map<Key, std::uint64_t, KeyHash> by_key_;
  std::unordered_map<std::string, std::set<std::uint64_t>> by_domain_;  // in small letters
  std::uint64_t next_number_ = 0;
};

}  // namespace platform::cookies
