// Reading a realistic review page (20 comments, about 30 KB of JSONP with
// Chinese texts in GBK) the way the collection does: cut, widen, parse, three
// lookups per comment, narrow. Beside it our parse alone, and nlohmann::json
// parsing the same JSON text (as UTF-8, which is what it reads).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/pages/realistic_review_page.h"
#include "collector/reply/review_page.h"
#include "collector/text/text_between.h"
#include "platform/codepage/codepage.h"
#include "platform/json/json.h"

namespace {

constexpr int kComments = 20;

// The whole reply as the server sends it, in code page 936.
std::string Downloaded() {
  return bench_pages::ReviewPageBody(62, 0, kComments, bench_pages::CommentDetail::kFull);
}

// The UTF-8 form of UTF-16 text without surrogates.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The JSON text of the reply, widened, as our reader receives it.
std::u16string JsonText() {
  return platform::codepage::Widen(
      collector::text::TextBetween(Downloaded(), "jsonp_reviews_list(", "}]})") + "}]}");
}

void BM_ReadReviewPage(benchmark::State& state) {
  const std::string downloaded = Downloaded();
  for (auto _ : state) {
    const collector::reply::ReviewPage page = collector::reply::ReviewPage::Read(downloaded);
    for (std::size_t i = 0; i < page.element_count(); ++i) {
      benchmark::DoNotOptimize(page.Buyer(i));
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(downloaded.size()));
}

void BM_Widen(benchmark::State& state) {
  const std::string downloaded = Downloaded();
  for (auto _ : state) benchmark::DoNotOptimize(platform::codepage::Widen(downloaded));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(downloaded.size()));
}

void BM_OurParse(benchmark::State& state) {
  const std::u16string text = JsonText();
  for (auto _ : state) benchmark::DoNotOptimize(platform::json::Parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_NlohmannParse(benchmark::State& state) {
  const std::string text = Utf8(JsonText());
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_ReadReviewPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Widen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMicrosecond);

}  // namespace
