#pragma once

#include <functional>
#include <string>

#include "platform/http/input_buffer.h"
#include "platform/http/reply_head.h"

namespace platform::http {

// Called with every head read, code 100 and failure replies included, before
// anything else is done with it.
using HeadObserver = std::function<void(const ReplyHead&)>;

// Returns the status code of a status line: its second blank-separated word
// as a decimal number, or -1 when that word is not one.
int StatusCodeOf(std::string_view status_line);

// Reads one status line and the head behind it. Each line takes its size
// and kHeadLineCost from `room`, what is left of the head limit of the reply.
// Throws EIdConnClosedGracefully when the server closes before the status
// line, EReplyTooLarge when a line does not fit in `room`.
ReplyHead ReadHead(InputBuffer& input, std::size_t& room);

// Reads one whole reply: heads as long as their code is 100, then the body
// of the last, and returns that body. `head` receives the last head read,
// also when the reply is a failure. The heads share one head limit, the body
// has its own. Throws EIdHTTPProtocolException for a redirect or a code
// outside 200 to 299 (its body read with the failure wait), EIdException
// "Undefined situation" for a success whose head the server ended by its
// close, EReplyTooLarge for a head or body past its limit, and the failures
// of the reads.
std::string ReadReply(InputBuffer& input, ReplyHead& head, const HeadObserver& on_head);

}  // namespace platform::http
