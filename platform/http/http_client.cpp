#include "platform/http/http_client.h"

#include "platform/ascii/ascii_text.h"
#include "platform/http/connection.h"
#include "platform/http/deadline.h"
#include "platform/http/failures.h"
#include "platform/http/input_buffer.h"
#include "platform/http/reply_reader.h"
#include "platform/http/request_writer.h"

namespace platform::http {
namespace {

constexpr std::string_view kClose = "close";

// Returns whether the field of the head asks to close the connection.
bool AsksToClose(const ReplyHead& head, std::string_view field) {
  return ascii::EqualsIgnoringCase(ascii::TrimBlanks(head.Value(field)), kClose);
}

}  // namespace

struct HttpClient::Kept {
  Kept(const RequestPlace& place, std::chrono::milliseconds connect_wait)
      : host(place.host), port(place.port), connection(place.host, place.port, connect_wait) {}

  // Returns whether the connection may carry a new request: nothing of an
  // earlier reply is left unread and the server has neither closed it nor
  // sent anything since.
  bool Clean() { return !input.HasPending() && connection.Idle(); }

  std::string host;
  int port;
  Connection connection;
  InputBuffer input{connection};
};

HttpClient::HttpClient() : HttpClient(Waits{}) {}
HttpClient::HttpClient(Waits waits) : waits_(waits) {}
HttpClient::~HttpClient() = default;

void HttpClient::DropStaleConnection(const RequestPlace& place) {
  if (kept_ && (!ascii::EqualsIgnoringCase(kept_->host, place.host) || kept_->port != place.port)) {
    kept_.reset();
  }
}

std::string HttpClient::CookieValue(const RequestPlace& place) {
  if (!cookies_) return {};
  return cookies_->CookieHeader(place.host, CookiePath(place.target),
                                std::chrono::system_clock::now());
}

void HttpClient::ReceiveCookies(const ReplyHead& head, std::string_view host) {
  if (!cookies_) cookies_.emplace();
  const auto now = std::chrono::system_clock::now();
  for (const std::string_view name : {"Set-cookie", "Set-cookie2"}) {
    for (const auto& [field, value] : head.fields) {
      if (ascii::EqualsIgnoringCase(field, name)) cookies_->ReceiveOne(value, host, now);
    }
  }
}

void HttpClient::KeepOrClose(const ReplyHead& head) {
  if (kept_->input.closed() || AsksToClose(head, "Connection") ||
      AsksToClose(head, "Proxy-Connection")) {
    kept_.reset();
  }
}

std::string HttpClient::Get(std::string_view address) {
  const Deadline deadline(waits_.download);
  const RequestPlace place = PlaceOfAddress(address, previous_);
  // The base of later relative addresses, also when this download fails.
  previous_ = place;
  if (!HasPort(place)) throw EIdUnknownProtocol();

  DropStaleConnection(place);
  if (IsHttps(place.scheme)) throw EIdIOHandlerPropInvalid();
  // Made before any connection, so that a request refused reaches no one.
  const std::string request = GetRequest(place, CookieValue(place));
  if (kept_ && !kept_->Clean()) kept_.reset();
  if (!kept_) kept_ = std::make_unique<Kept>(place, deadline.Cap(waits_.connect));

  ReplyHead head;
  try {
    kept_->connection.Send(request, deadline.Cap(waits_.read));
    kept_->input.SetWait(waits_.read);
    kept_->input.SetDeadline(deadline);
    std::string body = ReadReply(kept_->input, head, [&](const ReplyHead& received) {
      ReceiveCookies(received, place.host);
    });
    KeepOrClose(head);
    return body;
  } catch (const EIdHTTPProtocolException&) {
    // The whole reply has been read, so the connection may serve again.
    KeepOrClose(head);
    throw;
  } catch (...) {
    // The reply was not read to its end: what is left of it would be taken
    // for the next reply.
    kept_.reset();
    throw;
  }
}

}  // namespace platform::http
