#pragma once

#include <string>

namespace platform::ports {

// One HTTP GET: the address in, the reply body out as 8-bit text. A failure
// is raised as a failure::Failure carrying the message to show.
class Downloader {
 public:
  virtual ~Downloader() = default;
  virtual std::string Download(const std::string& address) = 0;
};

}  // namespace platform::ports
