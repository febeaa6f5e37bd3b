#include "platform/http/request_writer.h"

#include <optional>

#include "platform/http/failures.h"
#include "platform/http/limits.h"

namespace platform::http {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFold = "\r\n ";
constexpr std::string_view kDefaultPortText = "80";
constexpr std::string_view kContentType = "text/html";
constexpr std::string_view kAccept = "text/html, */*";
constexpr std::string_view kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";

// Returns whether the byte may take a line break in its place.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One place a line may be broken: `end` is where the piece in front of the
// break ends, `resume` where the rest behind it starts.
struct Break {
  std::size_t end;
  std::size_t resume;
};

// Returns the break at index i of the text, if the byte there allows one.
std::optional<Break> BreakAt(std::string_view text, std::size_t i) {
  if (IsBlank(text[i])) return Break{i, i + 1};
  if (text[i] == ',') {
    const std::size_t next = i + 1;
    return Break{next, next < text.size() && IsBlank(text[next]) ? next + 1 : next};
  }
  return std::nullopt;
}

// Returns where to break a line that is `room` bytes too long at most: the
// last break whose piece fits, else the first one behind it; nothing when
// the text has no break behind `from`.
std::optional<Break> ChooseBreak(std::string_view text, std::size_t from, std::size_t room) {
  std::optional<Break> fitting;
  for (std::size_t i = from; i < text.size(); ++i) {
    const std::optional<Break> candidate = BreakAt(text, i);
    if (!candidate || candidate->end == 0 || candidate->resume >= text.size()) continue;
    if (candidate->end > room) return fitting ? fitting : candidate;
    fitting = candidate;
  }
  return fitting;
}

// Returns the name of a byte that would end a line of the request, or cut
// it short at a peer that reads it as a C string; nothing for any other.
std::optional<std::string_view> LineBreakingByte(char c) {
  switch (c) {
    case '\r':
      return "CR";
    case '\n':
      return "LF";
    case '\0':
      return "NUL";
    default:
      return std::nullopt;
  }
}

// Throws EUnsafeRequest when the text holds a byte that would end a line.
void RefuseLineBreaks(std::string_view what, std::string_view text) {
  for (const char c : text) {
    if (const std::optional<std::string_view> name = LineBreakingByte(c)) {
      throw EUnsafeRequest("Request not sent: " + std::string(what) + " holds a " +
                           std::string(*name) + " byte.");
    }
  }
}

}  // namespace

std::string HeaderLine(std::string_view name, std::string_view value) {
  std::string whole;
  whole.reserve(name.size() + 2 + value.size());
  whole.append(name).append(": ").append(value);
  if (whole.size() <= kFoldLineLength) return whole;

  std::string folded;
  std::string_view rest = whole;
  // The first line may not be broken in front of its value; each continuation
  // line spends one byte of the length on its leading blank.
  std::size_t from = name.size() + 2;
  std::size_t room = kFoldLineLength;
  while (rest.size() > room) {
    const std::optional<Break> cut = ChooseBreak(rest, from, room);
    if (!cut) break;
    folded.append(rest.substr(0, cut->end)).append(kFold);
    rest.remove_prefix(cut->resume);
    from = 0;
    room = kFoldLineLength - 1;
  }
  folded.append(rest);
  return folded;
}

std::string HostValue(const RequestPlace& place) {
  if (place.port_text == kDefaultPortText) return place.host;
  return place.host + ":" + place.port_text;
}

std::string GetRequest(const RequestPlace& place, std::string_view cookie) {
  const std::string host = HostValue(place);
  RefuseLineBreaks("the request target", place.target);
  RefuseLineBreaks("the Host value", host);
  RefuseLineBreaks("the Cookie value", cookie);

  std::string request;
  request.append("GET ").append(place.target).append(" HTTP/1.1").append(kLineEnd);
  request.append(HeaderLine("Content-Type", kContentType)).append(kLineEnd);
  request.append(HeaderLine("Host", host)).append(kLineEnd);
  request.append(HeaderLine("Accept", kAccept)).append(kLineEnd);
  request.append(HeaderLine("User-Agent", kUserAgent)).append(kLineEnd);
  if (!cookie.empty()) request.append(HeaderLine("Cookie", cookie)).append(kLineEnd);
  request.append(kLineEnd);
  return request;
}

}  // namespace platform::http
