// Reading a realistic review page (20 comments, about 30 KB of JSONP with
// Chinese texts in GBK) the way the collection does: cut, widen, parse, three
// lookups per comment, narrow. Beside it our parse alone, and nlohmann::json
// parsing the same JSON text (as UTF-8, which is what it reads).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/codepage/codepage.h"
#include "platform/json/json.h"
#include "collector/reply/review_page.h"
#include "collector/text/text_between.h"

namespace {

constexpr int kComments = 20;

// Appends ASCII text to UTF-16 text.
void Add(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }

// One comment shaped like the rating service's, numbered `n`.
std::u16string Comment(int n) {
  const std::string id = std::to_string(1000000000 + n * 7919);
  std::u16string c;
  Add(c,
      "{\"auction\":{\"aucNumId\":\"38271920133\",\"auctionPic\":\"//img.alicdn.com/bao/uploaded/"
      "i4/T1xqNVFmxaXXXXXXXX_!!0-item_pic.jpg_40x40.jpg\",\"link\":\"//item.taobao.com/"
      "item.htm?id=38271920133\",\"sku\":\"");
  c += u"颜色分类:黑色&nbsp;&nbsp尺码:XL";
  Add(c,
      "\",\"title\":\"\"},\"award\":\"\",\"bidPriceMoney\":{\"amount\":129.00,\"cent\":12900,"
      "\"centFactor\":100,\"currency\":{\"currencyCode\":\"CNY\",\"defaultFractionDigits\":2,"
      "\"symbol\":\"");
  c += u"￥";
  Add(c, "\"},\"currencyCode\":\"CNY\",\"displayUnit\":\"");
  c += u"元";
  Add(c, "\",\"positive\":true},\"buyAmount\":1,\"content\":\"");
  c += u"衣服收到了，质量很好，做工精细，面料摸起来很舒服，颜色和图片上一样，没有色差。"
       u"尺码标准，穿着很合身，物流也很快，两天就到了。卖家服务态度很好，有问必答，"
       u"会再来光顾的，推荐给大家！";
  Add(c, "\",\"creditFraudRule\":0,\"date\":\"2014");
  c += u"年06月12日 21:34";
  Add(c,
      "\",\"dayAfterConfirm\":0,\"enableSNS\":false,\"from\":\"\",\"lastModifyFrom\":0,"
      "\"payTime\":{\"date\":10,\"day\":2,\"hours\":13,\"minutes\":5,\"month\":5,\"seconds\":42,"
      "\"time\":1402376742000,\"timezoneOffset\":-480,\"year\":114},\"photos\":[],"
      "\"promotionType\":\"");
  c += u"活动促销";
  Add(c, "\",\"propertiesAvg\":\"0.0\",\"rate\":\"1\",\"rateId\":" + std::to_string(2000000 + n) +
             ",\"raterType\":0,\"reply\":null,\"shareInfo\":{\"lastReplyTime\":\"\",\"pic\":0,"
             "\"reply\":0,\"share\":false,\"userNumIdBase64\":\"\"},\"showCuIcon\":true,"
             "\"showDepositIcon\":false,\"spuRatting\":[],\"status\":0,\"tag\":\"\",\"useful\":0,"
             "\"user\":{\"anony\":false,\"avatar\":\"//wwc.alicdn.com/avatar/getAvatar.do?userId=" +
             id + "&width=40&height=40&type=sns\",\"displayRatePic\":\"b_red_3.gif\",\"nick\":\"");
  c += u"快乐的小买家";
  Add(c, std::to_string(n) + "\",\"nickUrl\":\"//wow.taobao.com/u/" + id +
             "/view/ta_taoshare_list.htm\",\"rank\":" + std::to_string(100 + n * 13) +
             ",\"rankUrl\":\"//rate.taobao.com/rate.htm?user_id=" + id + "\",\"userId\":\"" + id +
             "\",\"vip\":\"\",\"vipLevel\":0},\"validscore\":1,"
             "\"vicious\":\"\"}");
  return c;
}

// The whole reply as the server sends it, in code page 936.
std::string Downloaded() {
  std::u16string page =
      u"jsonp_reviews_list({\"qnaDisabled\":true,\"watershed\":100,\"search\":"
      u"\"\",\"total\":1234,\"maxPage\":62,\"currentPageNum\":1,\"comments\":[";
  for (int n = 0; n < kComments; ++n) {
    if (n != 0) page += u',';
    page += Comment(n);
  }
  page += u"]})";
  return platform::codepage::Narrow(page);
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
  return platform::codepage::Widen(collector::text::TextBetween(Downloaded(), "jsonp_reviews_list(", "}]})") +
                         "}]}");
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
