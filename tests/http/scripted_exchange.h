#pragma once

#include <string>
#include <vector>

#include "tests/http/scripted_server.h"

// Replies for the scripted server, and what tests read from the requests it
// records.
namespace platform::http {

// Returns a 200 reply with the body and the extra header lines.
inline std::string Ok(const std::string& body, const std::string& headers = "") {
  return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// Returns the connection number of each request.
inline std::vector<int> ConnectionsOf(const std::vector<Received>& requests) {
  std::vector<int> numbers;
  for (const Received& request : requests) numbers.push_back(request.connection);
  return numbers;
}

// Returns the "Cookie" value of a request, unfolded; empty when it has none.
inline std::string CookieOf(const std::string& request) {
  const std::size_t start = request.find("\r\nCookie: ");
  if (start == std::string::npos) return "";
  std::string value;
  std::size_t at = start + 10;
  for (;;) {
    const std::size_t end = request.find("\r\n", at);
    value += request.substr(at, end - at);
    if (request.compare(end + 2, 1, " ") != 0) return value;
    at = end + 2;
  }
}

}  // namespace platform::http
