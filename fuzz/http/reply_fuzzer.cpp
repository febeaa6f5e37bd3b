// Feeds arbitrary bytes through the reply reader as if a server had sent
// them, delivered in pieces of varying size, and every head's cookies
// through the cookie store.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cookies/cookie_store.h"
#include "platform/http/byte_source.h"
#include "platform/http/failures.h"
#include "platform/http/input_buffer.h"
#include "platform/http/reply_reader.h"

namespace {

constexpr std::string_view kHost = "rate.taobao.com";
constexpr std::string_view kPath = "/";

// Hands out the bytes in pieces whose sizes cycle through the given steps.
class PiecewiseSource : public platform::http::ByteSource {
 public:
  PiecewiseSource(std::string_view bytes, std::uint8_t step) : bytes_(bytes), step_(step) {}

  std::size_t Receive(char* buffer, std::size_t size, std::chrono::milliseconds) override {
    std::size_t piece = step_ == 0 ? size : (count_++ % step_) + 1;
    piece = std::min({piece, size, bytes_.size()});
    bytes_.copy(buffer, piece);
    bytes_.remove_prefix(piece);
    return piece;
  }

 private:
  std::string_view bytes_;
  std::uint8_t step_;
  std::size_t count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  PiecewiseSource source(bytes, data[0]);
  platform::http::InputBuffer input(source);
  platform::cookies::CookieStore cookies;
  const auto now = std::chrono::system_clock::now();
  // Replies follow one another on a kept connection until one fails or the
  // bytes run out.
  for (;;) {
    platform::http::ReplyHead head;
    try {
      platform::http::ReadReply(input, head, [&](const platform::http::ReplyHead& received) {
        std::vector<std::string> values = received.Values("Set-cookie");
        for (std::string& value : received.Values("Set-cookie2")) values.push_back(value);
        cookies.Receive(values, kHost, now);
      });
    } catch (const platform::http::EIdException&) {
      break;
    }
    if (input.closed()) break;
  }
  cookies.CookieHeader(kHost, kPath, now);
  return 0;
}
