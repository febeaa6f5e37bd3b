#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::http {

// What the server does with a connection after one reply.
enum class After {
  kKeep,      // keeps it for the next request
  kClose,     // closes it
  kGoSilent,  // sends nothing more and keeps it until the client closes
};

// Sends bytes on the connection of a step; returns false once the client
// has gone.
using Send = std::function<bool(std::string_view bytes)>;

// One exchange: the exact reply bytes to send once a request has come.
struct Step {
  std::string reply;
  After after = After::kKeep;
  // Sends more behind `reply`, for replies too large or too slow to write out
  // whole (floods, drips); `after` applies once it returns.
  std::function<void(const Send&)> more = nullptr;
};

// A request as it arrived, and on which connection (counted from 0).
struct Received {
  int connection;
  std::string bytes;
};

// A loopback server that plays a script: for each step it reads one request
// (up to its empty line), records its exact bytes and sends the step's exact
// reply. A request on a connection the client closed is awaited on the next
// connection. Every wait is bounded, so a client that stops early ends the
// script instead of hanging the test.
class ScriptedServer {
 public:
  // Listens on 127.0.0.1 at `port`, or a free port for 0. Throws
  // std::runtime_error when the port cannot be bound.
  explicit ScriptedServer(std::vector<Step> steps, std::uint16_t port = 0);
  ~ScriptedServer();

  std::uint16_t port() const { return port_; }
  // Returns "http://127.0.0.1:PORT" followed by the target.
  std::string Address(const std::string& target) const;

  // Waits until `count` steps have been played (their closes included).
  void WaitForSteps(std::size_t count);
  // Waits for the end of the script and returns every request received.
  std::vector<Received> Requests();

 private:
  void Play();
  // Returns a connection with a request on it, or -1 when none came in time.
  int AcceptConnection();

  std::vector<Step> steps_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::mutex mutex_;
  std::condition_variable step_done_;
  std::size_t steps_done_ = 0;
  std::vector<Received> received_;
  std::thread thread_;
};

}  // namespace platform::http
