#pragma once

#include <string>
#include <utility>

#include "platform/failure/failure.h"

// The failures a download raises, each with the message the user sees.
namespace platform::http {

// The base of every failure of the HTTP client.
class EIdException : public failure::Failure {
 public:
  using failure::Failure::Failure;
  const char* kind() const noexcept override { return "EIdException"; }
};

// An error of the host-name lookup, the connect, sending or receiving. The
// message is "Socket Error # ", the Windows-sockets number, and on a second
// line the number's text when it has one.
class EIdSocketError : public EIdException {
 public:
  explicit EIdSocketError(int last_error);
  const char* kind() const noexcept override { return "EIdSocketError"; }
  // Returns the Windows-sockets error number.
  int last_error() const noexcept { return last_error_; }

 private:
  int last_error_;
};

// The server closed the connection before the status line or among the
// chunks of a body.
class EIdConnClosedGracefully : public EIdException {
 public:
  EIdConnClosedGracefully() : EIdException("Connection Closed Gracefully.") {}
  const char* kind() const noexcept override { return "EIdConnClosedGracefully"; }
};

// A status, header or chunk-size line longer than the line limit.
class EIdReadLnMaxLineLengthExceeded : public EIdException {
 public:
  EIdReadLnMaxLineLengthExceeded() : EIdException("Max line length exceeded.") {}
  const char* kind() const noexcept override { return "EIdReadLnMaxLineLengthExceeded"; }
};

// A wait for data of the reply ran out.
class EIdReadTimeout : public EIdException {
 public:
  EIdReadTimeout() : EIdException("Read Timeout") {}
  const char* kind() const noexcept override { return "EIdReadTimeout"; }
};

// An https address: the client has no secure channel.
class EIdIOHandlerPropInvalid : public EIdException {
 public:
  EIdIOHandlerPropInvalid() : EIdException("IOHandler value is not valid") {}
  const char* kind() const noexcept override { return "EIdIOHandlerPropInvalid"; }
};

// A scheme other than http and https in an address without a port.
class EIdUnknownProtocol : public EIdException {
 public:
  EIdUnknownProtocol() : EIdException("") {}
  const char* kind() const noexcept override { return "EIdUnknownProtocol"; }
};

// A request that would carry a CR, LF or NUL byte in its request line or a
// header value: sent, such a byte would let the text it came from (an item
// page, a cookie) write header lines or whole requests of its own. The
// client's own kind; the message names the part and the byte.
class EUnsafeRequest : public EIdException {
 public:
  using EIdException::EIdException;
  const char* kind() const noexcept override { return "EUnsafeRequest"; }
};

// A reply head or body larger than the client's limit for it. The client's
// own kind; the message names the part and the limit.
class EReplyTooLarge : public EIdException {
 public:
  using EIdException::EIdException;
  const char* kind() const noexcept override { return "EReplyTooLarge"; }
};

// A reply other than success, a redirect included. The message is the status
// line as received; the status code and the reply's body come along.
class EIdHTTPProtocolException : public EIdException {
 public:
  EIdHTTPProtocolException(std::string status_line, int error_code, std::string error_message)
      : EIdException(std::move(status_line)),
        error_code_(error_code),
        error_message_(std::move(error_message)) {}
  const char* kind() const noexcept override { return "EIdHTTPProtocolException"; }
  // Returns the reply's status code.
  int error_code() const noexcept { return error_code_; }
  // Returns the reply's body.
  const std::string& error_message() const noexcept { return error_message_; }

 private:
  int error_code_;
  std::string error_message_;
};

}  // namespace platform::http
