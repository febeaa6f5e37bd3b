// 80,000 "Set-cookie" values taken by one cookie store: all from one host,
// where the store keeps the newest of them, and spread over 1,000 hosts,
// where it keeps the newest up to its overall limit. Each cookie costs one
// keyed lookup, so both take time in line with the number of cookies.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/cookies/cookie_store.h"

namespace {

constexpr int kCookies = 80'000;
constexpr int kHosts = 1'000;

// Returns the values of the cookies, names counted from 0.
std::vector<std::string> Values() {
  std::vector<std::string> values;
  for (int n = 0; n < kCookies; ++n) {
    // Appended piece by piece: GCC 12 warns wrongly about "c" + ... at -O3.
    std::string value = "c";
    value += std::to_string(n);
    value += "=v; path=/";
    values.push_back(std::move(value));
  }
  return values;
}

// Returns the host each cookie comes from: one host, or one of many in turn.
std::vector<std::string> Hosts(int count) {
  std::vector<std::string> hosts;
  for (int n = 0; n < kCookies; ++n) {
    std::string host = "h";
    host += std::to_string(n % count);
    host += ".example";
    hosts.push_back(std::move(host));
  }
  return hosts;
}

void Receive(benchmark::State& state, int host_count) {
  const std::vector<std::string> values = Values();
  const std::vector<std::string> hosts = Hosts(host_count);
  const auto now = std::chrono::system_clock::now();
  for (auto _ : state) {
    platform::cookies::CookieStore store;
    for (std::size_t n = 0; n < values.size(); ++n) store.ReceiveOne(values[n], hosts[n], now);
    benchmark::DoNotOptimize(store.CookieHeader(hosts.back(), "/", now));
  }
  state.SetItemsProcessed(state.iterations() * kCookies);
}

void BM_OneHost(benchmark::State& state) { Receive(state, 1); }
void BM_ManyHosts(benchmark::State& state) { Receive(state, kHosts); }

BENCHMARK(BM_OneHost)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyHosts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
