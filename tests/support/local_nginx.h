#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace tests::support {

// Debian's nginx serving a folder of files on a free loopback port, with its
// own configuration, logs and temporary folders in a fresh temporary folder
// that goes away with it.
class LocalNginx {
 public:
  // Starts nginx and waits until it takes connections. A connection serves
  // at most `keepalive_requests` requests. Throws std::runtime_error when
  // nginx cannot be started.
  explicit LocalNginx(int keepalive_requests);
  ~LocalNginx();
  LocalNginx(const LocalNginx&) = delete;
  LocalNginx& operator=(const LocalNginx&) = delete;

  std::uint16_t port() const { return port_; }
  // Returns the folder whose files are served at "/".
  std::filesystem::path root() const { return folder_ / "html"; }
  // Returns "http://127.0.0.1:PORT" followed by the target.
  std::string Address(const std::string& target) const;
  // Stops nginx and returns its access log: one line per request with the
  // connection's serial number and the request's number on it.
  std::string StopAndReadAccessLog();

 private:
  void Stop();

  std::filesystem::path folder_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tests::support
