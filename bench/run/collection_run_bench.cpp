// Where the time of a collection goes. The same item (review pages of 20
// comments, about 12 KB each, from the fake marketplace on loopback) is
// collected in steps that add one layer each:
//   - the downloads through the program's own client alone;
//   - reading the downloaded pages alone (cut, widen, parse, look up, narrow);
//   - the run with list and application stand-ins (downloads and reading);
//   - the run chosen on the real window (window_run_bench.cpp);
// beside the same downloads made by libcurl over one kept-alive connection.
// The argument is the number of review pages.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

#include "bench/run/run_item.h"
#include "collector/reply/review_page.h"
#include "collector/run/collection_run.h"
#include "collector/window/http_downloader.h"
#include "tests/support/fake_application.h"
#include "tests/support/fake_buyer_list.h"

namespace {

using run_bench::kCommentsPerPage;
using run_bench::kItemId;
using run_bench::Marketplace;
using tests::support::FakeApplication;
using tests::support::FakeBuyerList;

void BM_ClientDownloadsOnly(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::vector<std::string> addresses = run_bench::AddressesOfTheRun(pages);
  for (auto _ : state) {
    platform::http::HttpClient client;
    collector::window::HttpDownloader downloader(client);
    for (const std::string& address : addresses) {
      benchmark::DoNotOptimize(downloader.Download(address));
    }
    Marketplace(pages).ForgetRequests();
  }
  run_bench::ReportRun(state, pages);
}

void BM_ReadPagesOnly(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::vector<std::string>& bodies = run_bench::ReviewPageBodies(pages);
  for (auto _ : state) {
    for (const std::string& body : bodies) {
      const collector::reply::ReviewPage page = collector::reply::ReviewPage::Read(body);
      for (std::size_t i = 0; i < page.element_count(); ++i) {
        benchmark::DoNotOptimize(page.Buyer(i));
      }
    }
  }
  run_bench::ReportRun(state, pages);
}

void BM_CollectBuyersOverHttp(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  tests::support::FakeMarketplace& marketplace = Marketplace(pages);
  for (auto _ : state) {
    FakeBuyerList list;
    FakeApplication app;
    platform::http::HttpClient client;
    collector::window::HttpDownloader downloader(client);
    collector::run::CollectBuyers(marketplace.ItemAddress(kItemId), list, app, downloader,
                                  marketplace.Host());
    if (list.Count() != static_cast<std::size_t>(pages * kCommentsPerPage)) {
      state.SkipWithError("the run collected the wrong number of rows");
    }
    marketplace.ForgetRequests();
  }
  run_bench::ReportRun(state, pages);
  run_bench::ReportPeakMemory(state);
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

void BM_CurlDownloadsOverOneConnection(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::vector<std::string> addresses = run_bench::AddressesOfTheRun(pages);
  for (auto _ : state) {
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    for (const std::string& address : addresses) {
      body.clear();
      curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
      if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("curl failed");
      benchmark::DoNotOptimize(body);
    }
    curl_easy_cleanup(curl);
    Marketplace(pages).ForgetRequests();
  }
  run_bench::ReportRun(state, pages);
}

BENCHMARK(BM_ClientDownloadsOnly)->Apply(run_bench::BothRuns);
BENCHMARK(BM_ReadPagesOnly)->Apply(run_bench::BothRuns);
BENCHMARK(BM_CollectBuyersOverHttp)->Apply(run_bench::BothRuns);
BENCHMARK(BM_CurlDownloadsOverOneConnection)->Apply(run_bench::BothRuns);

}  // namespace
