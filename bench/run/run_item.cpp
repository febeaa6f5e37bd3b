/*
 * Builds the review page bodies and a fake marketplace serving them, caches both per page count,
 * lists the addresses a run fetches and reports counters. The caches are function-local static
 * maps keyed by page count, so every benchmark with the same count shares them. Marketplace fills
 * its item from ReviewPageBodies, and AddressesOfTheRun asks that marketplace for its host.
 */
#include "bench/run/run_item.h"

#include <sys/resource.h>

#include <map>

#include "bench/pages/realistic_review_page.h"
#include "collector/requests/review_requests.h"

namespace run_bench {

using tests::support::FakeItem;
using tests::support::FakeMarketplace;
using tests::support::FakeReply;

const std::vector<std::string>& ReviewPageBodies(int pages) {
  static std::map<int, std::vector<std::string>> bodies;
  std::vector<std::string>& made = bodies[pages];
  // An empty vector means the count has not been built yet. A count of 0 or less adds nothing, so
  // it looks unbuilt on every call.
  if (made.empty()) {
    for (int page = 1; page <= pages; ++page) {
      // The second argument grows with the page number: page 3 passes 60 when kCommentsPerPage is
      // 20.
      made.push_back(bench_pages::ReviewPageBody(pages, page * kCommentsPerPage, kCommentsPerPage,
                                                 bench_pages::CommentDetail::kCompact));
    }
  }
  return made;
}

FakeMarketplace& Marketplace(int pages) {
  // Never destroyed: their threads serve until the process ends.
  static std::map<int, FakeMarketplace*> marketplaces;
  // A reference to the map's slot, so the new pointer is stored for later calls.
  FakeMarketplace*& marketplace = marketplaces[pages];
  if (marketplace == nullptr) {
    marketplace = new FakeMarketplace;
    FakeItem item{kItemId, kUserId, {}, std::nullopt};
    for (const std::string& body : ReviewPageBodies(pages)) {
      item.pages.push_back(FakeReply{.body = body});
    }
    marketplace->AddItem(std::move(item));
  }
  return *marketplace;
}

std::vector<std::string> AddressesOfTheRun(int pages) {
  const FakeMarketplace& marketplace = Marketplace(pages);
  // The item page comes first, then review pages 1 through pages, so 500 pages give 501 addresses.
  std::vector<std::string> addresses{marketplace.ItemAddress(kItemId)};
  for (int page = 1; page <= pages; ++page) {
    addresses.push_back(
        collector::requests::ReviewListAddress(marketplace.Host(), kUserId, kItemId, page));
  }
  return addresses;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MiB.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReportRun(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  std::int64_t bytes = 0;
  for (const std::string& body : ReviewPageBodies(pages)) bytes += std::ssize(body);
  // Each iteration counts the sum of the review bodies' sizes; the item page is not included.
  state.SetBytesProcessed(state.iterations() * bytes);
}

}  // namespace run_bench
