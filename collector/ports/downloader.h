#pragma once

#include <string>

namespace collector {

// One HTTP GET: the address in, the reply body out as 8-bit text. A failure
// is raised as a platform::Failure carrying the message to show.
class Downloader {
 public:
  virtual ~Downloader() = default;
  virtual std::string Download(const std::string& address) = 0;
};

}  // namespace collector
