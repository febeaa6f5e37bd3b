#pragma once

#include <chrono>
#include <cstddef>

// Every limit and wait of the HTTP client, in one place.
namespace http {

// Longest status, header or chunk-size line, in bytes, without its line end.
inline constexpr std::size_t kMaxLineLength = 16384;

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

// Longest wait for the next data while the body of a failure reply is read.
inline constexpr std::chrono::milliseconds kFailureBodyWait{2'000};

// Wait for a close by the server when a kept connection is taken up again.
// Nothing needs to arrive for a connection that is still open, so the check
// looks at what is there without waiting.
inline constexpr std::chrono::milliseconds kClosedCheckWait{0};

// The ports an address without one goes to.
inline constexpr int kHttpPort = 80;
inline constexpr int kHttpsPort = 443;

}  // namespace http
