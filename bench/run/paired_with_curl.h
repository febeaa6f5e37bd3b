#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace run_bench {

// Times a collection of the item with `pages` review pages beside libcurl's
// downloads of the same addresses, back to back in each iteration and taking
// turns at going first, so that both meet the machine in the same state: on a
// shared machine, separate benchmarks can fall into different spells of load.
// `prepare` runs untimed before each collection; `collect` makes it and
// returns whether every row came. The iteration's time is the collection's;
// the counters give libcurl's time ("curl_ms"), the ratio of the two over the
// repetition ("ratio"), and the processor time of each on the calling thread
// ("cpu_ms", "curl_cpu_ms"), the rest of each being spent waiting for the
// marketplace. Register with UseManualTime().
void PairWithCurl(benchmark::State& state, int pages, const std::function<void()>& prepare,
                  const std::function<bool()>& collect);

}  // namespace run_bench
