#pragma once

#include <string>

#include "platform/http/http_client.h"
#include "collector/ports/downloader.h"

namespace collector {

// The downloads of a run, made through the window's HTTP client so that its
// kept connection and its cookies serve every run.
class HttpDownloader : public Downloader {
 public:
  explicit HttpDownloader(http::HttpClient& client) : client_(client) {}

  std::string Download(const std::string& address) override { return client_.Get(address); }

 private:
  http::HttpClient& client_;
};

}  // namespace collector
