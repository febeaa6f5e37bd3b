#include "tests/http/scripted_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/support/loopback.h"

namespace platform::http {
namespace {

// Longest wait for a connection or the next bytes of a request.
constexpr int kServerWaitMs = 5000;
// Longest time a connection is held silent.
constexpr int kSilentHoldMs = 10000;
// How often binding a busy fixed port is tried, and the pause between tries.
constexpr int kBindTries = 50;
constexpr auto kBindPause = std::chrono::milliseconds(100);

// Returns whether the socket became readable within the wait.
bool Readable(int socket, int wait_ms) {
  pollfd entry{socket, POLLIN, 0};
  return ::poll(&entry, 1, wait_ms) > 0;
}

// Reads one request up to and including its empty line; false when the
// connection closed or stayed silent first.
bool ReadRequest(int socket, std::string& request) {
  request.clear();
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (!Readable(socket, kServerWaitMs)) return false;
    char buffer[4096];
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// Sends all the bytes; returns false when the client has gone first.
bool SendAll(int socket, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t now = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (now <= 0) return false;
    sent += static_cast<std::size_t>(now);
  }
  return true;
}

// Holds the connection without sending until the client closes it.
void HoldSilent(int socket) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSilentHoldMs);
  char buffer[256];
  while (std::chrono::steady_clock::now() < until) {
    if (Readable(socket, kServerWaitMs) && ::recv(socket, buffer, sizeof buffer, 0) <= 0) return;
  }
}

}  // namespace

ScriptedServer::ScriptedServer(std::vector<Step> steps, std::uint16_t port)
    : steps_(std::move(steps)) {
  for (int attempt = 0; attempt < kBindTries; ++attempt) {
    listener_ = tests::support::Listen(port, 8, SOCK_CLOEXEC);
    if (listener_ >= 0 || port == 0) break;
    std::this_thread::sleep_for(kBindPause);
  }
  if (listener_ < 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  port_ = tests::support::PortOf(listener_);
  thread_ = std::thread([this] { Play(); });
}

ScriptedServer::~ScriptedServer() {
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::string ScriptedServer::Address(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + target;
}

int ScriptedServer::AcceptConnection() {
  if (!Readable(listener_, kServerWaitMs)) return -1;
  return ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
}

void ScriptedServer::Play() {
  int connection = -1;
  int connection_number = -1;
  for (const Step& step : steps_) {
    std::string request;
    while (true) {
      if (connection < 0) {
        connection = AcceptConnection();
        if (connection < 0) break;
        ++connection_number;
      }
      if (ReadRequest(connection, request)) break;
      ::close(connection);
      connection = -1;
    }
    if (connection < 0) break;
    {
      const std::lock_guard lock(mutex_);
      received_.push_back({connection_number, request});
    }
    if (SendAll(connection, step.reply) && step.more) {
      step.more([connection](std::string_view bytes) { return SendAll(connection, bytes); });
    }
    if (step.after == After::kGoSilent) HoldSilent(connection);
    if (step.after != After::kKeep) {
      ::close(connection);
      connection = -1;
    }
    const std::lock_guard lock(mutex_);
    ++steps_done_;
    step_done_.notify_all();
  }
  if (connection >= 0) ::close(connection);
  const std::lock_guard lock(mutex_);
  steps_done_ = steps_.size();
  step_done_.notify_all();
}

void ScriptedServer::WaitForSteps(std::size_t count) {
  std::unique_lock lock(mutex_);
  step_done_.wait(lock, [&] { return steps_done_ >= count; });
}

std::vector<Received> ScriptedServer::Requests() {
  if (thread_.joinable()) thread_.join();
  return received_;
}

}  // namespace platform::http
