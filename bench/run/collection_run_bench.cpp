// Where the time of a collection goes. The same item (review pages of 20
// comments, about 12 KB each, from the fake marketplace on loopback) is
// collected in steps that add one layer each:
//   - the downloads through the program's own client alone;
//   - reading the downloaded pages alone (cut, widen, parse, look up, narrow);
//   - the run with list and application stand-ins (downloads and reading);
//   - the run chosen on the real window (window_run_bench.cpp);
// beside the same downloads made by libcurl over one kept-alive connection;
// and the run with stand-ins and libcurl's downloads in turns, so that the
// two are compared on the machine in one state.
// The argument is the number of review pages.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/run/curl_downloads.h"
#include "bench/run/paired_with_curl.h"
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

// Collects the item with list and application stand-ins over a new client;
// returns whether every row came.
bool CollectWithStandIns(tests::support::FakeMarketplace& marketplace, int pages) {
  FakeBuyerList list;
  FakeApplication app;
  platform::http::HttpClient client;
  collector::window::HttpDownloader downloader(client);
  collector::run::CollectBuyers(marketplace.ItemAddress(kItemId), list, app, downloader,
                                marketplace.Host());
  return list.Count() == static_cast<std::size_t>(pages * kCommentsPerPage);
}

void BM_CollectBuyersOverHttp(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  tests::support::FakeMarketplace& marketplace = Marketplace(pages);
  for (auto _ : state) {
    if (!CollectWithStandIns(marketplace, pages)) {
      state.SkipWithError("the run collected the wrong number of rows");
    }
    marketplace.ForgetRequests();
  }
  run_bench::ReportRun(state, pages);
  run_bench::ReportPeakMemory(state);
}

void BM_CurlDownloadsOverOneConnection(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::vector<std::string> addresses = run_bench::AddressesOfTheRun(pages);
  for (auto _ : state) {
    if (!run_bench::CurlDownloads(addresses)) state.SkipWithError("curl failed");
    Marketplace(pages).ForgetRequests();
  }
  run_bench::ReportRun(state, pages);
}

// The run with stand-ins beside libcurl's downloads, in turns (see
// PairWithCurl).
void BM_CollectBuyersBesideCurl(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  tests::support::FakeMarketplace& marketplace = Marketplace(pages);
  run_bench::PairWithCurl(
      state, pages, [] {},
      [&marketplace, pages] { return CollectWithStandIns(marketplace, pages); });
}

BENCHMARK(BM_ClientDownloadsOnly)->Apply(run_bench::BothRuns);
BENCHMARK(BM_ReadPagesOnly)->Apply(run_bench::BothRuns);
BENCHMARK(BM_CollectBuyersOverHttp)->Apply(run_bench::BothRuns);
BENCHMARK(BM_CurlDownloadsOverOneConnection)->Apply(run_bench::BothRuns);
BENCHMARK(BM_CollectBuyersBesideCurl)->Apply(run_bench::BothRuns)->UseManualTime();

}  // namespace
