/*
 * Keeps cookies in stored_, a map ordered by the number each cookie got when first stored. Two
 * indexes point into it: by_key_ finds a cookie by its lower-cased domain and name, and by_domain_
 * holds each lower-cased domain's numbers in order. ReceiveOne parses and filters a cookie, then
 * either updates the stored one in place or adds it after MakeRoom. Remove keeps all three
 * containers in step. CookieHeader drops expired cookies before it picks and orders the ones to
 * send.
 */
#include "platform/cookies/cookie_store.h"

#include <algorithm>
#include <functional>

#include "platform/ascii/ascii_text.h"
#include "platform/cookies/cookie_rules.h"

namespace platform::cookies {
namespace {

using Clock = std::chrono::system_clock;

// Returns whether the text holds a byte that would end a request's line.
bool HoldsLineBreak(std::string_view text) {
  // The explicit length keeps the NUL in the set; a plain literal would end at it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::size_t CookieStore::KeyHash::operator()(const Key& key) const {
  const std::size_t domain = std::hash<std::string>()(key.domain);
  return domain ^
         (std::hash<std::string>()(key.name) + 0x9e3779b97f4a7c15 + (domain << 6) + (domain >> 2));
}

void CookieStore::Receive(const std::vector<std::string>& set_cookie_values, std::string_view host,
                          Clock::time_point now) {
  for (const std::string& set_cookie_value : set_cookie_values)
    ReceiveOne(set_cookie_value, host, now);
}

void CookieStore::ReceiveOne(std::string_view set_cookie_value, std::string_view host,
                             Clock::time_point now) {
  Cookie cookie = ParseSetCookie(set_cookie_value, host, now);
  if (!DomainFitsHost(cookie.domain, host)) return;
  if (HoldsLineBreak(cookie.name) || HoldsLineBreak(cookie.value)) return;

  // Lower-casing makes "Example.com"/"SID" and "example.com"/"sid" one key, while the stored
  // cookie keeps its own spelling of the name.
  Key key{ascii::ToLowerAscii(cookie.domain), ascii::ToLowerAscii(cookie.name)};
  if (const auto found = by_key_.find(key); found != by_key_.end()) {
    // The stored cookie keeps its name and its place; the rest is the new one's,
    // the expiry included, so a server can end a cookie by sending it again
    // with "max-age=0" or a past "expires".
    Cookie& stored = stored_.at(found->second);
    stored.value = std::move(cookie.value);
    stored.path = std::move(cookie.path);
    stored.domain = std::move(cookie.domain);
    stored.secure = cookie.secure;
    stored.expiry = cookie.expiry;
    return;
  }
  // Room is made before the new number is taken and inserted, so an eviction can never remove the
  // cookie being added.
  MakeRoom(key.domain);
  const std::uint64_t number = next_number_++;
  by_domain_[key.domain].insert(number);
  by_key_.emplace(std::move(key), number);
  stored_.emplace(number, std::move(cookie));
}

void CookieStore::MakeRoom(const std::string& domain) {
  if (const auto same_domain = by_domain_.find(domain);
      same_domain != by_domain_.end() && same_domain->second.size() >= kMaxCookiesPerDomain) {
    // Each set is ordered, so begin() is the domain's oldest cookie; stored_.begin() likewise is
    // the oldest in the whole store.
    Remove(stored_.find(*same_domain->second.begin()));
  }
  if (stored_.size() >= kMaxCookies) Remove(stored_.begin());
}

CookieStore::Stored::iterator CookieStore::Remove(Stored::iterator cookie) {
  // The key is rebuilt by lower-casing the stored domain and name, as ReceiveOne built it;
  // ReceiveOne put every added cookie's number under that domain.
  const std::string domain = ascii::ToLowerAscii(cookie->second.domain);
  by_key_.erase(Key{domain, ascii::ToLowerAscii(cookie->second.name)});
  const auto same_domain = by_domain_.find(domain);
  same_domain->second.erase(cookie->first);
  if (same_domain->second.empty()) by_domain_.erase(same_domain);
  return stored_.erase(cookie);
}

std::string CookieStore::CookieHeader(std::string_view host, std::string_view path,
                                      Clock::time_point now) {
  for (auto cookie = stored_.begin(); cookie != stored_.end();) {
    // Remove returns the entry behind the erased one, so the loop can erase as it goes.
    cookie = IsExpired(cookie->second, now) ? Remove(cookie) : std::next(cookie);
  }

  std::vector<const Cookie*> going;
  for (const auto& [number, cookie] : stored_) {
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

std::vector<Cookie> CookieStore::cookies() const {
  std::vector<Cookie> kept;
  kept.reserve(stored_.size());
  for (const auto& [number, cookie] : stored_) kept.push_back(cookie);
  return kept;
}

}  // namespace platform::cookies
