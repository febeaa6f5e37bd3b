// TextBetween on a large all-Chinese GBK page whose markers stand near its
// end, beside std::string::find of the same start marker on the same bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "collector/text/text_between.h"

namespace {

// A page of `size` bytes of double-byte characters, then the user id.
std::string ChinesePage(std::size_t size) {
  const std::string characters =
      "\xD6\xD0\xCE\xC4\xCD\xF8\xD2\xB3\xC9\xCC\xC6\xB7";  // 中文网页商品
  std::string page;
  page.reserve(size + 64);
  while (page.size() < size) page += characters;
  page.resize(size & ~std::size_t{1});
  page += "userid=1234567890;";
  return page;
}

void BM_TextBetween(benchmark::State& state) {
  const std::string page = ChinesePage(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(collector::text::TextBetween(page, "userid=", ";"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}

void BM_StdFind(benchmark::State& state) {
  const std::string page = ChinesePage(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(page.find("userid="));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}

BENCHMARK(BM_TextBetween)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdFind)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
