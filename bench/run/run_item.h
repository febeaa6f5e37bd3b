#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/fake_marketplace.h"

namespace run_bench {

// The item every benchmark of this program collects: kPages review pages of
// kCommentsPerPage comments each.
inline constexpr int kPages = 500;
inline constexpr int kCommentsPerPage = 20;
inline constexpr int kRows = kPages * kCommentsPerPage;
inline const std::string kItemId = "678";
inline const std::string kUserId = "4242";

// Returns the fake marketplace serving the item, one for the whole program.
tests::support::FakeMarketplace& Marketplace();

// Reports the process's peak resident memory so far, in MiB.
void ReportPeakMemory(benchmark::State& state);

}  // namespace run_bench
