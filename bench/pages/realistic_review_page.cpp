/*
 * Builds a JSONP review-list reply as UTF-16 text and converts it to code page 936 bytes once at
 * the end. ReviewPageBody writes the page object's header and then one object per comment from
 * Comment. Comment interleaves ASCII JSON pieces, appended through Add, with fixed Chinese texts,
 * and in the full form adds the order, time and share members around the ones both forms share.
 * Each comment's ids, nickname suffix and rank are derived from its number.
 */
#include "bench/pages/realistic_review_page.h"

#include "platform/codepage/codepage.h"

namespace bench_pages {
namespace {

// Appends ASCII text to UTF-16 text.
void Add(std::u16string& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }

// The members of the comment in front of "content" that only the full form has.
void AddOrderMembers(std::u16string& c) {
  Add(c,
      "\"auction\":{\"aucNumId\":\"38271920133\",\"auctionPic\":\"//img.alicdn.com/bao/uploaded/"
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
  Add(c, "\",\"positive\":true},\"buyAmount\":1,");
}

// The members behind "date" that only the full form has.
void AddTimeMembers(std::u16string& c) {
  Add(c,
      "\"dayAfterConfirm\":0,\"enableSNS\":false,\"from\":\"\",\"lastModifyFrom\":0,"
      "\"payTime\":{\"date\":10,\"day\":2,\"hours\":13,\"minutes\":5,\"month\":5,\"seconds\":42,"
      "\"time\":1402376742000,\"timezoneOffset\":-480,\"year\":114},\"photos\":[],"
      "\"promotionType\":\"");
  c += u"活动促销";
  Add(c, "\",\"propertiesAvg\":\"0.0\",");
}

// One comment shaped like the rating service's, numbered `n`.
std::u16string Comment(int n, CommentDetail detail) {
  const bool full = detail == CommentDetail::kFull;
  // For example, n = 3 gives 1000000000 + 23757 = 1000023757, which is used in the avatar, nick
  // and rank addresses and as userId.
  const std::string id = std::to_string(1000000000 + n * 7919);
  std::u16string c = u"{";
  if (full) AddOrderMembers(c);
  Add(c, "\"content\":\"");
  c += u"衣服收到了，质量很好，做工精细，面料摸起来很舒服，颜色和图片上一样，没有色差。"
       u"尺码标准，穿着很合身，物流也很快，两天就到了。卖家服务态度很好，有问必答，"
       u"会再来光顾的，推荐给大家！";
  Add(c, "\",\"creditFraudRule\":0,\"date\":\"2014");
  c += u"年06月12日 21:34";
  Add(c, "\",");
  if (full) AddTimeMembers(c);
  // The rate id is 2000000 + n, so n = 3 gives 2000003.
  Add(c, "\"rate\":\"1\",\"rateId\":" + std::to_string(2000000 + n) +
             ",\"raterType\":0,\"reply\":null,");
  if (full) {
    Add(c,
        "\"shareInfo\":{\"lastReplyTime\":\"\",\"pic\":0,\"reply\":0,\"share\":false,"
        "\"userNumIdBase64\":\"\"},\"showCuIcon\":true,");
  }
  Add(c, "\"status\":0,\"tag\":\"\",\"useful\":0,\"user\":{\"anony\":false,");
  Add(c, "\"avatar\":\"//wwc.alicdn.com/avatar/getAvatar.do?userId=" + id +
             "&width=40&height=40&type=sns\",");
  Add(c, "\"displayRatePic\":\"b_red_3.gif\",\"nick\":\"");
  c += u"快乐的小买家";
  // The nickname ends in the decimal number, so comment 3's nickname ends in "3" and two comments
  // share a nickname only if they share a number.
  Add(c, std::to_string(n) + "\",");
  Add(c, "\"nickUrl\":\"//wow.taobao.com/u/" + id + "/view/ta_taoshare_list.htm\",");
  // The rank is 100 + 13n, so n = 3 gives 139.
  Add(c, "\"rank\":" + std::to_string(100 + n * 13) + ",");
  if (full) Add(c, "\"rankUrl\":\"//rate.taobao.com/rate.htm?user_id=" + id + "\",");
  Add(c,
      "\"userId\":\"" + id + "\",\"vip\":\"\",\"vipLevel\":0},\"validscore\":1,\"vicious\":\"\"}");
  return c;
}

}  // namespace

std::string ReviewPageBody(int max_page, int first_number, int comments, CommentDetail detail) {
  std::u16string page = u"jsonp_reviews_list({\"qnaDisabled\":true,\"watershed\":100,\"search\":";
  Add(page, "\"\",\"total\":1234,\"maxPage\":" + std::to_string(max_page) +
                ",\"currentPageNum\":1,\"comments\":[");
  for (int n = 0; n < comments; ++n) {
    // A comma goes before every comment but the first; zero comments leave an empty array.
    if (n != 0) page += u',';
    page += Comment(first_number + n, detail);
  }
  // With at least one comment, the last comment's closing brace and this text form "}]})".
  page += u"]})";
  // Only the Chinese texts give non-ASCII bytes after the conversion.
  return platform::codepage::Gbk(page);
}

}  // namespace bench_pages
