#pragma once

#include <exception>
#include <string>
#include <utility>

namespace platform::failure {

// The base of every failure the program raises. The message is 8-bit text in
// the program's code page and is shown to the user as it stands, so it is
// kept whole (NUL bytes included) rather than only as a C string.
class Failure : public std::exception {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}

  // Returns the message exactly as raised.
  const std::string& message() const noexcept { return message_; }

  // Returns the name of the failure's kind, as the start-up error box names it.
  virtual const char* kind() const noexcept { return "Exception"; }

  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace platform::failure
