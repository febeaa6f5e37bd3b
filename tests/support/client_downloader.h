#pragma once

#include <string>

#include "http/http_client.h"
#include "ports/downloader.h"

namespace collector::testing {

// The downloads of a run through one HTTP client, as the window makes them.
class ClientDownloader : public Downloader {
 public:
  std::string Download(const std::string& address) override { return client_.Get(address); }

 private:
  http::HttpClient client_;
};

}  // namespace collector::testing
