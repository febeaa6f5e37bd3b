#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/fake_marketplace.h"

namespace run_bench {

// The item every benchmark of this program collects: a number of review pages
// (the benchmark's argument) of kCommentsPerPage comments each, about 12 KB
// per page, as the rating service sends them.
inline constexpr int kCommentsPerPage = 20;
inline const std::string kItemId = "678";
inline const std::string kUserId = "4242";

// The page counts measured: the usual one and a long run.
inline constexpr int kShortRun = 500;
inline constexpr int kLongRun = 2000;

// Registers a run benchmark for both page counts, timed in milliseconds.
inline void BothRuns(benchmark::internal::Benchmark* run) {
  run->Arg(kShortRun)->Arg(kLongRun)->Unit(benchmark::kMillisecond);
}

// Returns the fake marketplace serving the item with `pages` review pages, one
// for each page count in the whole program.
tests::support::FakeMarketplace& Marketplace(int pages);

// Returns the bodies the marketplace serves for the item with `pages` review
// pages, page 1 first.
const std::vector<std::string>& ReviewPageBodies(int pages);

// Returns the item page's address and those of every review page.
std::vector<std::string> AddressesOfTheRun(int pages);

// Reports the process's peak resident memory so far, in MiB.
void ReportPeakMemory(benchmark::State& state);

// Reports what one iteration measured: pages and rows.
void ReportRun(benchmark::State& state, int pages);

}  // namespace run_bench
