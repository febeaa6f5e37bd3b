#pragma once

#include <string>

#include "platform/http/http_client.h"
#include "platform/ports/downloader.h"

namespace collector::window {

// The downloads of a run, made through the window's HTTP client so that its
// kept connection and its cookies serve every run.
class HttpDownloader : public platform::ports::Downloader {
 public:
  explicit HttpDownloader(platform::http::HttpClient& client) : client_(client) {}

  std::string Download(const std::string& address) override { return client_.Get(address); }

 private:
  platform::http::HttpClient& client_;
};

}  // namespace collector::window
