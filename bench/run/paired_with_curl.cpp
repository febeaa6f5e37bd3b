/*
 * Times a collection and libcurl's downloads of the same addresses in every benchmark iteration,
 * with the two taking turns at going first. Two Spent accumulators sum each side's wall time and
 * this thread's processor time. The marketplace's request log is emptied before each side. Only
 * the collection's wall time becomes the iteration's manual time, and the totals turn into
 * per-iteration counters after the loop.
 */
#include "bench/run/paired_with_curl.h"

#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/run/curl_downloads.h"
#include "bench/run/run_item.h"

namespace run_bench {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Processor time of the calling thread.
Milliseconds ThreadProcessorTime() {
  // CLOCK_THREAD_CPUTIME_ID counts only the calling thread, so work done on other threads, such as
  // the marketplace serving requests, is left out.
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Seconds plus nanoseconds convert into the double-millisecond duration; 2 s and 500000 ns give
  // 2000.5 ms.
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// What one side of the pair took over a repetition.
struct Spent {
  Milliseconds wall{};
  Milliseconds processor{};
  bool all_done = true;

  // Runs `step`, adds its times and returns its wall time.
  Milliseconds Time(const std::function<bool()>& step) {
    const Clock::time_point start = Clock::now();
    const Milliseconds processor_start = ThreadProcessorTime();
    // step() comes first in the && so it runs even after an earlier failure; all_done stays false
    // once any step has failed.
    all_done = step() && all_done;
    processor += ThreadProcessorTime() - processor_start;
    const Milliseconds taken = Clock::now() - start;
    wall += taken;
    return taken;
  }
};

}  // namespace

void PairWithCurl(benchmark::State& state, int pages, const std::function<void()>& prepare,
                  const std::function<bool()>& collect) {
  const std::vector<std::string> addresses = AddressesOfTheRun(pages);
  const auto curl = [&addresses] { return CurlDownloads(addresses); };
  // The marketplace logs every request; each side starts on an empty log.
  const auto forget = [pages] { Marketplace(pages).ForgetRequests(); };
  Spent collection;
  Spent downloads;
  // Flipped every iteration: iteration 1 runs the collection then curl, iteration 2 runs curl then
  // the collection, and so on.
  bool curl_first = false;
  for (auto _ : state) {
    if (curl_first) {
      forget();
      downloads.Time(curl);
    }
    // prepare falls outside both timed spans; with manual time only SetIterationTime counts toward
    // the result.
    prepare();
    forget();
    const Milliseconds taken = collection.Time(collect);
    if (!curl_first) {
      forget();
      downloads.Time(curl);
    }
    curl_first = !curl_first;
    // SetIterationTime takes seconds, so the milliseconds are converted first.
    state.SetIterationTime(std::chrono::duration<double>(taken).count());
  }
  // The counters below are still filled after an error is recorded.
  if (!collection.all_done || !downloads.all_done) state.SkipWithError("a run did not complete");
  const auto iterations = static_cast<double>(state.iterations());
  // The ratio of the summed wall times over all iterations, not a mean of per-iteration ratios;
  // 300 ms against 100 ms gives 3.
  state.counters["ratio"] = collection.wall / downloads.wall;
  state.counters["curl_ms"] = downloads.wall.count() / iterations;
  state.counters["cpu_ms"] = collection.processor.count() / iterations;
  state.counters["curl_cpu_ms"] = downloads.processor.count() / iterations;
  ReportRun(state, pages);
}

}  // namespace run_bench
