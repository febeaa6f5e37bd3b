#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cookies/cookie_store.h"
#include "platform/http/address.h"
#include "platform/http/limits.h"

namespace platform::http {

class Connection;
class InputBuffer;
struct ReplyHead;

// The longest waits of a client.
struct Waits {
  std::chrono::milliseconds connect = kConnectWait;
  std::chrono::milliseconds read = kReadWait;
  // The whole download, from its start to the end of its reply; each wait
  // above is cut to what is left of it.
  std::chrono::milliseconds download = kDownloadDeadline;
};

// A blocking HTTP/1.1 client for GET requests. It keeps one connection open
// for the next download to the same host and port, and keeps the cookies it
// receives for its whole life.
class HttpClient {
 public:
  HttpClient();
  // A client with other longest waits.
  explicit HttpClient(Waits waits);
  ~HttpClient();  // closes the kept connection
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // One download: GET of the 8-bit address, the body as 8-bit text. Throws
  // the failure kinds of failures.h; once the download's deadline has come,
  // EIdReadTimeout (EIdSocketError 10060 while connecting), and the
  // connection is closed.
  std::string Get(std::string_view address);

 private:
  // The connection kept open and where it leads.
  struct Kept;

  // Closes the kept connection when it leads elsewhere than the place.
  void DropStaleConnection(const RequestPlace& place);
  // Returns the "Cookie" value for a request to the place.
  std::string CookieValue(const RequestPlace& place);
  // Stores the cookies of a head received for a request to `host`.
  void ReceiveCookies(const ReplyHead& head, std::string_view host);
  // Closes the connection when the reply or the server ended it.
  void KeepOrClose(const ReplyHead& head);

  Waits waits_;
  std::optional<RequestPlace> previous_;
  std::unique_ptr<Kept> kept_;
  std::optional<cookies::CookieStore> cookies_;  // made when the first head arrives
};

}  // namespace platform::http
