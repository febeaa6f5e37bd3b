#pragma once

#include <chrono>
#include <cstddef>

// Every limit and wait of the HTTP client, in one place.
namespace platform::http {

// Longest status, header or chunk-size line, in bytes, without its line end.
inline constexpr std::size_t kMaxLineLength = 16384;

// Largest reply head: the status lines and header lines of every head of one
// reply (code 100 heads included), continuation lines too. Each line counts
// its bytes and kHeadLineCost more, so that a flood of short lines is held
// to the same memory as one of long lines. A real head takes a few KiB.
inline constexpr std::size_t kMaxHeadSize = 256 * 1024;

// What each head line costs beyond its own bytes: its line end and the room
// one header field may take in memory (two texts, and as much again spare
// in the list of fields as it grows).
inline constexpr std::size_t kHeadLineCost = 128;

// Largest reply body, in bytes. A review page is tens of KB, an item page a
// few hundred.
inline constexpr std::size_t kMaxBodySize = 64 * 1024 * 1024;

// Largest block one receive asks the system for.
inline constexpr std::size_t kReceiveBlockSize = 32768;

// Request header lines longer than this are folded onto continuation lines.
inline constexpr std::size_t kFoldLineLength = 1024;

// Longest wait for a connect to end. The system's own connect gives up much
// later; this keeps a silent address from holding the window for minutes.
inline constexpr std::chrono::milliseconds kConnectWait{30'000};

// Longest wait for the next data of a reply, so that a server that stops
// answering ends the download instead of freezing the window for good.
inline constexpr std::chrono::milliseconds kReadWait{30'000};

// Longest time one whole download may take, from its start to the end of its
// reply, whatever the waits: a server that sends a byte now and then ends
// here instead of holding the window as long as it likes.
inline constexpr std::chrono::milliseconds kDownloadDeadline{60'000};

// Longest wait for the next data while the body of a failure reply is read.
inline constexpr std::chrono::milliseconds kFailureBodyWait{2'000};

// Wait for anything waiting on a kept connection when it is taken up again.
// Nothing needs to arrive for a connection that is still clean, so the check
// looks at what is there without waiting.
inline constexpr std::chrono::milliseconds kIdleCheckWait{0};

// The ports an address without one goes to.
inline constexpr int kHttpPort = 80;
inline constexpr int kHttpsPort = 443;

}  // namespace platform::http
