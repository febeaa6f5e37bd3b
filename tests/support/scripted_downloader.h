#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/failure/failure.h"
#include "platform/ports/downloader.h"

namespace tests::support {

// A download failure as the HTTP client raises it.
class DownloadFailure : public platform::failure::Failure {
 public:
  using platform::failure::Failure::Failure;
  const char* kind() const noexcept override { return "DownloadFailure"; }
};

// Answers each address with its scripted body or failure, and records every
// address asked, in order. An address without a script fails, so that an
// unexpected request shows in the test.
class ScriptedDownloader : public platform::ports::Downloader {
 public:
  void Answer(const std::string& address, std::string body) { script_[address] = std::move(body); }
  void Fail(const std::string& address, std::string message) {
    script_[address] = DownloadFailure(std::move(message));
  }

  std::string Download(const std::string& address) override {
    asked_.push_back(address);
    const auto found = script_.find(address);
    if (found == script_.end()) throw DownloadFailure("unscripted address " + address);
    if (const auto* failure = std::get_if<DownloadFailure>(&found->second)) throw *failure;
    return std::get<std::string>(found->second);
  }

  // Returns every address asked so far, in order.
  const std::vector<std::string>& asked() const { return asked_; }

 private:
  std::map<std::string, std::variant<std::string, DownloadFailure>> script_;
  std::vector<std::string> asked_;
};

}  // namespace tests::support
