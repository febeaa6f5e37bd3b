// Widening and narrowing through the code page tables, beside the iconv path
// they replace and beside a plain loop that widens each byte to one unit (the
// least any widening can cost).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/codepage/iconv_reference.h"
#include "platform/codepage/codepage.h"

namespace {

constexpr std::size_t kTextBytes = 1 << 20;
constexpr std::size_t kCharacters = 1'000'000;

// 1 MB of review-page JSON: names, numbers and quotes in ASCII, review texts
// and nicknames in GBK; a little over half of its bytes are GBK characters.
const std::string& MixedText() {
  static const std::string text = [] {
    const std::string review =
        "{\"content\":\"" + platform::codepage::Gbk(u"东西很好，物流很快，包装完好，下次还来买。") +
        "\",\"user\":{\"userId\":\"1234567890\",\"nick\":\"" +
        platform::codepage::Gbk(u"小明的店") + "\",\"rank\":\"125\"}},";
    std::string page;
    while (page.size() < kTextBytes) page += review;
    page.resize(kTextBytes);
    return page;
  }();
  return text;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// Widening through the tables (platform::codepage::Widen) or through iconv.
template <std::u16string (*widen)(std::string_view)>
void BM_Widen(benchmark::State& state) {
  const std::string& text = MixedText();
  for (auto _ : state) benchmark::DoNotOptimize(widen(text));
  SetBytes(state, text.size());
}

// Each byte to one unit, nothing looked up: the floor.
void BM_WidenFloor(benchmark::State& state) {
  const std::string& text = MixedText();
  for (auto _ : state) {
    std::u16string wide(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
    benchmark::DoNotOptimize(wide);
  }
  SetBytes(state, text.size());
}

template <std::string (*narrow)(std::u16string_view)>
void BM_NarrowMixed(benchmark::State& state) {
  const std::u16string wide = platform::codepage::Widen(MixedText());
  for (auto _ : state) benchmark::DoNotOptimize(narrow(wide));
  SetBytes(state, MixedText().size());
}

// 1 million times the character state.range(0): 中 (U+4E2D), which 936 has,
// or the Thai letter ko kai (U+0E01), which it lacks.
template <std::string (*narrow)(std::u16string_view)>
void BM_NarrowCharacters(benchmark::State& state) {
  const std::u16string wide(kCharacters, static_cast<char16_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(narrow(wide));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(wide.size()));
}

constexpr std::int64_t kHad = 0x4E2D;
constexpr std::int64_t kLacked = 0x0E01;

BENCHMARK_TEMPLATE(BM_Widen, platform::codepage::Widen)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Widen, codepage_bench::IconvWiden)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidenFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NarrowMixed, platform::codepage::Narrow)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NarrowMixed, codepage_bench::IconvNarrow)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NarrowCharacters, platform::codepage::Narrow)
    ->Arg(kHad)
    ->Arg(kLacked)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_NarrowCharacters, codepage_bench::IconvNarrow)
    ->Arg(kHad)
    ->Arg(kLacked)
    ->Unit(benchmark::kMillisecond);

}  // namespace
