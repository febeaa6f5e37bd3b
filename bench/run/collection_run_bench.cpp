// A collection of 500 review pages of 20 comments each from the fake
// marketplace on loopback, beside the same 500 downloads made by libcurl over
// one kept-alive connection: what the program's own client, the reading of
// each reply and the rows cost on top of the transfers themselves.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

#include "collector/window/http_downloader.h"
#include "collector/requests/review_requests.h"
#include "collector/run/collection_run.h"
#include "bench/run/run_item.h"
#include "tests/support/fake_application.h"
#include "tests/support/fake_buyer_list.h"

namespace {

using tests::support::FakeApplication;
using tests::support::FakeBuyerList;
using tests::support::FakeMarketplace;
using run_bench::kItemId;
using run_bench::kPages;
using run_bench::kUserId;
using run_bench::Marketplace;
using run_bench::ReportPeakMemory;

void BM_CollectBuyersOverHttp(benchmark::State& state) {
  FakeMarketplace& marketplace = Marketplace();
  for (auto _ : state) {
    FakeBuyerList list;
    FakeApplication app;
    platform::http::HttpClient client;
    collector::window::HttpDownloader downloader(client);
    collector::run::CollectBuyers(marketplace.ItemAddress(kItemId), list, app, downloader,
                             marketplace.Host());
    if (list.Count() != static_cast<std::size_t>(run_bench::kRows)) {
      state.SkipWithError("the run collected the wrong number of rows");
    }
    marketplace.ForgetRequests();
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_CollectBuyersOverHttp)->Unit(benchmark::kMillisecond);

// Returns the item page's address and those of every review page.
std::vector<std::string> AddressesOfTheRun(const FakeMarketplace& marketplace) {
  std::vector<std::string> addresses{marketplace.ItemAddress(kItemId)};
  for (int page = 1; page <= kPages; ++page) {
    addresses.push_back(collector::requests::ReviewListAddress(marketplace.Host(), kUserId, kItemId, page));
  }
  return addresses;
}

// The same downloads through the program's client alone, without reading
// the replies: splits the run's time into transfer and the rest.
void BM_ClientDownloadsOnly(benchmark::State& state) {
  const std::vector<std::string> addresses = AddressesOfTheRun(Marketplace());
  for (auto _ : state) {
    platform::http::HttpClient client;
    collector::window::HttpDownloader downloader(client);
    for (const std::string& address : addresses) {
      benchmark::DoNotOptimize(downloader.Download(address));
    }
    Marketplace().ForgetRequests();
  }
}
BENCHMARK(BM_ClientDownloadsOnly)->Unit(benchmark::kMillisecond);

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

void BM_CurlDownloadsOverOneConnection(benchmark::State& state) {
  const std::vector<std::string> addresses = AddressesOfTheRun(Marketplace());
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
    Marketplace().ForgetRequests();
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_CurlDownloadsOverOneConnection)->Unit(benchmark::kMillisecond);

}  // namespace
