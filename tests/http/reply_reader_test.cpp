/*
 * Tests ReadReply and its helpers without sockets: MemorySource feeds fixed bytes into an
 * InputBuffer, at most `piece` bytes per receive. Read turns either the returned body or the
 * thrown failure into an Outcome. A table of replies is read whole, one byte at a time and seven
 * at a time, to show that how bytes are split across receives changes nothing. Further tests cover
 * the head and body size limits, header lookup and line folding, StatusCodeOf, allocation against
 * a huge Content-Length, and the short wait used for failure bodies.
 */
#include "platform/http/reply_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/http/failures.h"
#include "tests/http/memory_source.h"
#include "tests/support/expect_failure.h"

namespace platform::http {
namespace {

using namespace std::string_literals;

// What reading one reply gives: the body, or the failure's kind and message.
struct Outcome {
  // The returned body on success; empty when a failure was thrown.
  std::string body;
  std::string failure_kind;  // empty on success
  std::string message;
  std::string failure_body;  // of an EIdHTTPProtocolException
};

// The outcome of a reply that succeeds with the body.
Outcome Body(std::string body) { return {std::move(body), "", "", ""}; }

// The outcome of a reply that fails with the kind and message.
Outcome Fails(std::string kind, std::string message, std::string failure_body = "") {
  return {"", std::move(kind), std::move(message), std::move(failure_body)};
}

// Runs ReadReply over `bytes` with receives of at most `piece` bytes. It optionally returns the
// last parsed head and the status code of every head seen, including interim 100 heads.
Outcome Read(const std::string& bytes, std::size_t piece, ReplyHead* last = nullptr,
             std::vector<int>* codes = nullptr) {
  MemorySource source(bytes, piece);
  InputBuffer input(source);
  ReplyHead head;
  Outcome outcome = Body("");
  try {
    outcome.body = ReadReply(input, head, [&](const ReplyHead& received) {
      if (codes != nullptr) codes->push_back(received.status_code);
    });
  } catch (const EIdHTTPProtocolException& failure) {
    outcome = {"", failure.kind(), failure.message(), failure.error_message()};
  } catch (const EIdException& failure) {
    outcome = {"", failure.kind(), failure.message(), ""};
  }
  // Copied even after a failure, so a caller sees whatever head was parsed up to that point.
  if (last != nullptr) *last = head;
  return outcome;
}

struct ReplyCase {
  const char* name;
  std::string reply;
  Outcome expected;
};

// "HTTP/1.1 200 " is 13 bytes, so substr(13) makes a status line of exactly 16384 bytes, which
// passes. substr(12) makes 16385 bytes, which fails.
const std::string kLongLine(16384, 'x');

// The cases show these rules. Bytes past Content-Length are ignored, and a length larger than what
// arrives yields what arrived when the source closes. Chunk sizes are hex, extensions are ignored,
// and a non-hex size ends the body. Content-Length wins over chunked, and only "chunked" in small
// letters counts. Without a usable length the body is read to the close. 204 has no body, and bare
// LF ends lines. 100 heads are skipped. Any Location header or a non-2xx status fails with the
// status line as the message.
const ReplyCase kReplyCases[] = {
    {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", Body("hello")},
    {"length with blanks", "HTTP/1.1 200 OK\r\nContent-length:  3 \r\n\r\nabcd", Body("abc")},
    {"length zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nignored", Body("")},
    {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\npart", Body("part")},
    {"chunked 1a",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\nabcdefghijklmnopqrstuvwxyz\r\n"
     "3 ext\r\n123\r\n0\r\n\r\n",
     Body("abcdefghijklmnopqrstuvwxyz123")},
    {"chunked size not hex ends the body",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\n\r\n", Body("ab")},
    {"length wins over chunked",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n1a\r\n",
     Body("1a")},
    {"chunked only in small letters",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n1\r\nx\r\n0\r\n\r\n",
     Body("1\r\nx\r\n0\r\n\r\n")},
    {"close among chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nshort",
     Fails("EIdConnClosedGracefully", "Connection Closed Gracefully.")},
    {"chunk size over a terabyte",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffff\r\nsmall",
     Fails("EIdConnClosedGracefully", "Connection Closed Gracefully.")},
    {"read to close", "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=gbk\r\n\r\n\x81\x40\0z"s,
     Body("\x81\x40\0z"s)},
    {"length not a number reads to close", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nall",
     Body("all")},
    {"no content", "HTTP/1.1 204 No Content\r\n\r\nnext", Body("")},
    {"bare LF lines", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", Body("ok")},
    {"100 then 200",
     "HTTP/1.1 100 Continue\r\nX: 1\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n"
     "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     Body("ok")},
    {"302 with Location", "HTTP/1.1 302 Found\r\nLocation: http://x/\r\nContent-Length: 0\r\n\r\n",
     Fails("EIdHTTPProtocolException", "HTTP/1.1 302 Found")},
    {"302 without Location", "HTTP/1.1 302 Moved\r\nContent-Length: 0\r\n\r\n",
     Fails("EIdHTTPProtocolException", "HTTP/1.1 302 Moved")},
    {"200 with Location", "HTTP/1.1 200 OK\r\nLocation: /x\r\nContent-Length: 2\r\n\r\nok",
     Fails("EIdHTTPProtocolException", "HTTP/1.1 200 OK", "ok")},
    {"304", "HTTP/1.1 304 Not Modified\r\n\r\n",
     Fails("EIdHTTPProtocolException", "HTTP/1.1 304 Not Modified")},
    {"404 with body", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!",
     Fails("EIdHTTPProtocolException", "HTTP/1.1 404 Not Found", "not here!")},
    {"status without number", "HTTP/1.1 OK\r\nContent-Length: 0\r\n\r\n",
     Fails("EIdHTTPProtocolException", "HTTP/1.1 OK")},
    {"nothing at all", "", Fails("EIdConnClosedGracefully", "Connection Closed Gracefully.")},
    {"success ended in the head", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n",
     Fails("EIdException", "Undefined situation")},
    {"failure ended in the head", "HTTP/1.1 500 Oops\r\nContent-Length: 5\r\n",
     Fails("EIdHTTPProtocolException", "HTTP/1.1 500 Oops")},
    {"status line at the limit",
     "HTTP/1.1 200 " + kLongLine.substr(13) + "\r\nContent-Length: 1\r\n\r\nz", Body("z")},
    {"status line over the limit", "HTTP/1.1 200 " + kLongLine.substr(12) + "\r\n\r\n",
     Fails("EIdReadLnMaxLineLengthExceeded", "Max line length exceeded.")},
    {"header line over the limit without its end", "HTTP/1.1 200 OK\r\nX: " + kLongLine + kLongLine,
     Fails("EIdReadLnMaxLineLengthExceeded", "Max line length exceeded.")},
    {"chunk-size line over the limit",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1" + kLongLine + "\r\n",
     Fails("EIdReadLnMaxLineLengthExceeded", "Max line length exceeded.")},
};

TEST(ReadReplyTest, EdgeCasesWholeAndByteByByte) {
  for (const ReplyCase& c : kReplyCases) {
    // Seven-byte pieces cut CRLF pairs and chunk sizes at shifting points; one-byte pieces cut
    // everything.
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(c.name) + ", piece " + std::to_string(piece));
      const Outcome outcome = Read(c.reply, piece);
      EXPECT_EQ(outcome.failure_kind, c.expected.failure_kind);
      EXPECT_EQ(outcome.message, c.expected.message);
      EXPECT_EQ(outcome.body, c.expected.body);
      EXPECT_EQ(outcome.failure_body, c.expected.failure_body);
    }
  }
}

// Returns a 204 reply whose head lines cost exactly `cost` of the head limit.
std::string NoContentHeadOfCost(std::size_t cost) {
  std::string head = "HTTP/1.1 204 No Content\r\n";
  constexpr std::size_t kLine = 1000;
  constexpr std::size_t kShortest = kHeadLineCost + 2;  // of a line "X:"
  // Each head line is counted as its length without CRLF plus kHeadLineCost, starting with the
  // status line. `cost` must be at least the status line's own cost.
  std::size_t left = cost - (head.size() - 2 + kHeadLineCost);
  while (left > 0) {
    std::size_t line = left - kHeadLineCost;
    // A 1000-byte line is taken only if what remains can still hold the shortest line. Otherwise
    // the line is shortened so that exactly kShortest remains, which the next pass fills with a
    // bare "X:" line.
    if (line > kLine) line = left - kLine - kHeadLineCost >= kShortest ? kLine : line - kShortest;
    head += "X:" + std::string(line - 2, 'x') + "\r\n";
    left -= line + kHeadLineCost;
  }
  return head + "\r\n";
}

TEST(ReadReplyTest, HeadAndBodyUpToTheirLimitsPassAndOneByteMoreFails) {
  EXPECT_EQ(Read(NoContentHeadOfCost(kMaxHeadSize), 1 << 20).failure_kind, "");
  std::string one_more = NoContentHeadOfCost(kMaxHeadSize);
  // Inserted before the final "\r\n\r\n", this makes the last line one byte longer, so the head
  // costs one over the limit.
  one_more.insert(one_more.size() - 4, "x");
  EXPECT_EQ(Read(one_more, 1 << 20).message, "Reply head too large: over 256 KiB.");

  const std::string body(kMaxBodySize, 'b');
  const std::string length_head =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kMaxBodySize) + "\r\n\r\n";
  EXPECT_EQ(Read(length_head + body, 1 << 20).body.size(), kMaxBodySize);
  // Read to the close, one byte past kMaxBodySize, the reply fails with EReplyTooLarge instead of
  // being cut short.
  const Outcome to_close = Read("HTTP/1.1 200 OK\r\n\r\n" + body + "b", 1 << 20);
  EXPECT_EQ(to_close.failure_kind, "EReplyTooLarge");
  EXPECT_EQ(to_close.message, "Reply body too large: over 64 MiB.");
}

TEST(ReadReplyTest, HeadFieldsContinuationAndEveryHeadSeen) {
  ReplyHead head;
  std::vector<int> codes;
  Read(
      "HTTP/1.1 100 Continue\r\n\r\n"
      "HTTP/1.1 200 OK\r\nSet-Cookie:  a=1 \r\nX-Long: one\r\n\ttwo\r\n  three\r\n"
      "NoColon\r\nconnection: Close\r\nContent-Length: 0\r\n\r\n",
      1 << 20, &head, &codes);
  // The callback is called for the interim 100 head as well as for the final head.
  EXPECT_EQ(codes, (std::vector<int>{100, 200}));
  EXPECT_EQ(head.status_line, "HTTP/1.1 200 OK");
  EXPECT_EQ(head.Value("set-cookie"), "a=1");
  // Header names match without regard to letter case and values are trimmed. Continuation lines
  // starting with a tab or spaces join the value with single spaces, and the "NoColon" line is
  // skipped.
  EXPECT_EQ(head.Value("X-LONG"), "one two three");
  EXPECT_EQ(head.Value("Connection"), "Close");
  EXPECT_EQ(head.Value("Missing"), "");
}

TEST(StatusCodeOfTest, SecondWordAsDecimal) {
  EXPECT_EQ(StatusCodeOf("HTTP/1.1 404 Not Found"), 404);
  EXPECT_EQ(StatusCodeOf("HTTP/1.0 200"), 200);
  EXPECT_EQ(StatusCodeOf("HTTP/1.1 2x0 OK"), -1);
  // Only one space may come before the code; a second space makes the word empty, which gives -1,
  // as do non-digits and a missing word.
  EXPECT_EQ(StatusCodeOf("HTTP/1.1  200 OK"), -1);
  EXPECT_EQ(StatusCodeOf("garbage"), -1);
  EXPECT_EQ(StatusCodeOf(""), -1);
}

TEST(InputBufferTest, LongBodyClaimAllocatesOnlyWithWhatArrives) {
  MemorySource source("HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n" +
                      std::string(100000, 'b'));
  InputBuffer input(source);
  ReplyHead head;
  const std::string body = ReadReply(input, head, [](const ReplyHead&) {});
  EXPECT_EQ(body, std::string(100000, 'b'));
  // Grown with what arrived (doubling as it goes), never sized by the claim.
  EXPECT_LE(body.capacity(), 2 * (body.size() + kReceiveBlockSize));
}

TEST(ReadReplyTest, FailureBodyIsReadWithTheShortWaitAndATimeoutReplacesTheFailure) {
  // Only 3 of the 10 claimed body bytes arrive, and then the source throws EIdReadTimeout.
  MemorySource source("HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\nabc", 1 << 20, true);
  InputBuffer input(source);
  ReplyHead head;
  tests::support::ExpectFailure<EIdReadTimeout>(
      [&] { ReadReply(input, head, [](const ReplyHead&) {}); }, "Read Timeout");
  // The failure body is read with kFailureBodyWait, not the normal wait, and the timeout replaces
  // the 404 failure.
  EXPECT_EQ(source.last_wait(), kFailureBodyWait);
}

}  // namespace
}  // namespace platform::http
