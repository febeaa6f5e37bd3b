#include "bench/run/run_item.h"

#include <sys/resource.h>

namespace run_bench {

using tests::support::FakeItem;
using tests::support::FakeMarketplace;
using tests::support::NumberedComments;
using tests::support::ReviewPageReply;

FakeMarketplace& Marketplace() {
  // Never destroyed: its thread serves until the process ends.
  static FakeMarketplace* marketplace = [] {
    auto* made = new FakeMarketplace;
    FakeItem item{kItemId, kUserId, {}, std::nullopt};
    for (int page = 1; page <= kPages; ++page) {
      const std::string prefix = std::to_string(page) + "-";
      item.pages.push_back(ReviewPageReply(kPages, NumberedComments(prefix, kCommentsPerPage)));
    }
    made->AddItem(std::move(item));
    return made;
  }();
  return *marketplace;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace run_bench
