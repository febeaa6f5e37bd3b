#include "platform/http/reply_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/ascii/ascii_text.h"
#include "platform/http/failures.h"
#include "platform/http/limits.h"

namespace platform::http {
namespace {

constexpr int kContinue = 100;
constexpr int kNoContent = 204;
constexpr int kNotModified = 304;
constexpr int kNoNumber = -1;
constexpr char kUndefinedSituation[] = "Undefined situation";
constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// Returns the failure of a reply part that has passed its limit.
EReplyTooLarge TooLarge(std::string_view part, std::size_t limit) {
  const std::string size = limit % kMiB == 0   ? std::to_string(limit / kMiB) + " MiB"
                           : limit % kKiB == 0 ? std::to_string(limit / kKiB) + " KiB"
                                               : std::to_string(limit) + " bytes";
  return EReplyTooLarge("Reply " + std::string(part) + " too large: over " + size + ".");
}

// Takes one head line's share of `room`, what is left of the head limit.
void TakeHeadRoom(std::size_t& room, std::size_t line_size) {
  const std::size_t cost = line_size + kHeadLineCost;
  if (cost > room) throw TooLarge("head", kMaxHeadSize);
  room -= cost;
}

// Adds a header line to the head's fields: the name is the text in front of
// its first colon, the value the text behind it without outer blanks; a line
// without a colon is a name with an empty value.
void AddField(ReplyHead& head, const std::string& line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) {
    head.fields.emplace_back(line, std::string());
  } else {
    head.fields.emplace_back(
        line.substr(0, colon),
        std::string(ascii::TrimBlanks(std::string_view(line).substr(colon + 1))));
  }
}

// Throws when the body has grown past its limit.
void CheckBodySize(const std::string& body) {
  if (body.size() > kMaxBodySize) throw TooLarge("body", kMaxBodySize);
}

// Returns the decimal number the whole text is, with an optional sign; nothing
// when it is not one or does not fit.
template <typename Number>
std::optional<Number> DecimalOf(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Returns the size a chunk-size line gives: the text in front of its first
// blank as a hexadecimal number, or 0 when it is not one.
std::uint64_t ChunkSizeOf(std::string_view line) {
  const std::string_view digits = line.substr(0, line.find(' '));
  std::uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

// Returns the "Content-Length" value as a number; -1 when missing or not one.
std::int64_t ContentLengthOf(const ReplyHead& head) {
  return DecimalOf<std::int64_t>(ascii::TrimBlanks(head.Value("Content-Length"))).value_or(-1);
}

// Reads the next line of a chunked body; throws when the server has closed.
std::string ChunkLine(InputBuffer& input) {
  std::optional<std::string> line = input.ReadLine();
  if (!line) throw EIdConnClosedGracefully();
  return std::move(*line);
}

// Returns how many bytes a read onto the body may bring: `wanted`, but no
// more than one byte past the body limit, which is enough to see it passed.
std::size_t AllowedRead(const std::string& body, std::uint64_t wanted) {
  return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, kMaxBodySize + 1 - body.size()));
}

// Reads a chunked body onto `body`.
void ReadChunks(InputBuffer& input, std::string& body) {
  for (;;) {
    const std::uint64_t size = ChunkSizeOf(ChunkLine(input));
    if (size == 0) break;
    const std::size_t most = AllowedRead(body, size);
    const std::size_t got = input.ReadInto(body, most, kMaxBodySize + 1);
    CheckBodySize(body);
    if (got < most) throw EIdConnClosedGracefully();
    ChunkLine(input);  // the line end behind the data
  }
  ChunkLine(input);  // the line behind the last chunk
}

// Reads the body the head announces. Throws EReplyTooLarge as soon as it
// passes the body limit.
std::string ReadBody(InputBuffer& input, const ReplyHead& head) {
  std::string body;
  if (head.status_code == kNoContent) return body;
  const std::int64_t length = ContentLengthOf(head);
  if (length > 0) {
    const std::size_t most = AllowedRead(body, static_cast<std::uint64_t>(length));
    input.ReadInto(body, most, most);
  } else if (head.Value("Transfer-Encoding").find("chunked") != std::string_view::npos) {
    ReadChunks(input, body);
  } else if (length < 0) {
    input.ReadInto(body, AllowedRead(body, std::numeric_limits<std::uint64_t>::max()),
                   kMaxBodySize + 1);
  }
  CheckBodySize(body);
  return body;
}

// Returns whether the reply is a redirect or not a success.
bool IsFailure(const ReplyHead& head) {
  const int code = head.status_code;
  const bool redirect =
      (code >= 300 && code <= 399 && code != kNotModified) || !head.Value("Location").empty();
  return redirect || code < 200 || code > 299;
}

}  // namespace

int StatusCodeOf(std::string_view status_line) {
  const std::size_t first_blank = status_line.find(' ');
  if (first_blank == std::string_view::npos) return kNoNumber;
  std::string_view word = status_line.substr(first_blank + 1);
  word = word.substr(0, word.find(' '));
  return DecimalOf<int>(word).value_or(kNoNumber);
}

ReplyHead ReadHead(InputBuffer& input, std::size_t& room) {
  ReplyHead head;
  std::optional<std::string> status = input.ReadLine();
  if (!status) throw EIdConnClosedGracefully();
  TakeHeadRoom(room, status->size());
  head.status_line = std::move(*status);
  head.status_code = StatusCodeOf(head.status_line);

  // The latest header line, its continuation lines joined to it; it becomes
  // a field once the next line does not continue it.
  std::optional<std::string> latest;
  for (;;) {
    std::optional<std::string> line = input.ReadLine();
    if (!line) {
      head.ended_by_close = true;
      break;
    }
    if (line->empty()) break;
    TakeHeadRoom(room, line->size());
    if ((line->front() == ' ' || line->front() == '\t') && latest) {
      *latest += ' ';
      *latest += ascii::TrimBlanks(*line);
    } else {
      if (latest) AddField(head, *latest);
      latest = std::move(line);
    }
  }
  if (latest) AddField(head, *latest);
  return head;
}

std::string ReadReply(InputBuffer& input, ReplyHead& head, const HeadObserver& on_head) {
  std::size_t head_room = kMaxHeadSize;
  do {
    head = ReadHead(input, head_room);
    on_head(head);
  } while (head.status_code == kContinue);

  if (IsFailure(head)) {
    input.SetWait(kFailureBodyWait);
    std::string body = head.ended_by_close ? std::string() : ReadBody(input, head);
    throw EIdHTTPProtocolException(head.status_line, head.status_code, std::move(body));
  }
  if (head.ended_by_close) throw EIdException(kUndefinedSituation);
  return ReadBody(input, head);
}

}  // namespace platform::http
