// 2,000 downloads of a 30 KB page from a local nginx: our client, keeping its
// connection, beside libcurl with one reused easy handle, on the same URLs.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_client.h"
#include "tests/support/local_nginx.h"

namespace {

// Each benchmark iteration downloads every one of these addresses once.
constexpr std::size_t kDownloads = 2000;
constexpr std::size_t kPageSize = 30 * 1024;
// Larger than the downloads of a whole run, so both clients keep one connection.
constexpr int kKeepaliveRequests = 1'000'000;

std::optional<tests::support::LocalNginx> server;
// The same page under kDownloads distinct query strings, numbered 1 to 2000, so each request has
// its own URL while every body is kPageSize bytes.
std::vector<std::string> addresses;

// Appends what libcurl received to the string it was given.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* text) {
  // Returning size × count tells libcurl that everything was taken; any other count makes libcurl
  // end the transfer with an error.
  static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}

void BM_HttpClient(benchmark::State& state) {
  platform::http::HttpClient client;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& address : addresses) {
      const std::string body = client.Get(address);
      bytes += body.size();
      benchmark::DoNotOptimize(body.data());
    }
  }
  // For example, 3 iterations must total 3 × 2000 × 30720 = 184,320,000 bytes; any shortfall marks
  // the benchmark as failed instead of reporting a speed.
  if (bytes != static_cast<std::size_t>(state.iterations()) * kDownloads * kPageSize)
    state.SkipWithError("short body");
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Curl(benchmark::State& state) {
  // One handle is created and reused for every request, which lets libcurl keep its connection
  // between them.
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 curl_easy_cleanup);
  std::string body;
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& address : addresses) {
      // The write callback appends, so the previous page must be cleared first.
      body.clear();
      curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
      if (curl_easy_perform(curl.get()) != CURLE_OK) state.SkipWithError("curl failed");
      bytes += body.size();
      benchmark::DoNotOptimize(body.data());
    }
  }
  if (bytes != static_cast<std::size_t>(state.iterations()) * kDownloads * kPageSize)
    state.SkipWithError("short body");
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

BENCHMARK(BM_HttpClient)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Curl)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Started only after Initialize has taken the benchmark flags, and before any address is built.
  server.emplace(kKeepaliveRequests);
  // The page is written under the server's root before any benchmark requests it.
  std::ofstream(server->root() / "page.htm", std::ios::binary) << std::string(kPageSize, 'p');
  for (std::size_t n = 1; n <= kDownloads; ++n) {
    addresses.push_back(server->Address("/page.htm?currentPageNum=" + std::to_string(n)));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The server is stopped before libcurl's global state is cleaned up.
  server.reset();
  curl_global_cleanup();
  return 0;
}
