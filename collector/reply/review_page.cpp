#include "collector/reply/review_page.h"

#include <stdexcept>

#include "collector/text/text_between.h"
#include "platform/codepage/codepage.h"

namespace collector::reply {
namespace {

// Where the JSON object of a reply begins and ends: the JSONP call's opening
// and the end of the last comment, the array and the object, and the call's
// closing parenthesis.
constexpr std::string_view kCallStart = "jsonp_reviews_list(";
constexpr std::string_view kCallEnd = "}]})";
// What the cut leaves out of the object's end.
constexpr std::string_view kObjectEnd = "}]}";

constexpr std::u16string_view kPageCount = u"maxPage";
constexpr std::u16string_view kComments = u"comments";
constexpr std::u16string_view kUser = u"user";

// The three lookups of one review, in the order they are read.
struct BuyerPath {
  std::u16string_view path;
  std::u16string_view member;  // the path's last step, for the message
};
constexpr BuyerPath kUserId{u"user.userId", u"userId"};
constexpr BuyerPath kNick{u"user.nick", u"nick"};
constexpr BuyerPath kRank{u"user.rank", u"rank"};

// What the reading keeps of a page: the page count and, of each comment, the
// user's three values. The rest of the page is read and checked, not kept.
constexpr platform::json::Selection::Kept kUserMembers[] = {
    {kUserId.member}, {kNick.member}, {kRank.member}};
constexpr platform::json::Selection kUserSelection{kUserMembers};
constexpr platform::json::Selection::Kept kCommentMembers[] = {{kUser, &kUserSelection}};
constexpr platform::json::Selection kCommentSelection{kCommentMembers};
constexpr platform::json::Selection::Kept kPageMembers[] = {{kPageCount},
                                                            {kComments, &kCommentSelection}};
constexpr platform::json::Selection kPageSelection{kPageMembers};

// Throws the failure of an unusable page with the message in code page 936.
[[noreturn]] void Fail(std::u16string_view message) {
  throw ReplyFailure(platform::codepage::Gbk(message));
}

// Returns "第N条评价" (review number N, counted from 1) in code page 936.
std::string ReviewNumber(std::size_t index) {
  return platform::codepage::Gbk(u"第") + std::to_string(index + 1) +
         platform::codepage::Gbk(u"条评价");
}

// Throws the failure of a review that lacks what the row needs.
[[noreturn]] void FailReview(std::size_t index, std::u16string_view what) {
  throw ReplyFailure(ReviewNumber(index) + platform::codepage::Gbk(what));
}

// Returns the narrowed text of one lookup of the element; when it finds no
// value, throws a failure that names the step that found nothing.
std::string ReadBuyerText(const platform::json::Value& element, std::size_t index,
                          const BuyerPath& path) {
  if (const platform::json::Value* found = platform::json::Lookup(element, path.path)) {
    // A string is narrowed where it stands, without the copy AsText makes.
    if (const auto* text = found->get_if<std::u16string>())
      return platform::codepage::Narrow(*text);
    return platform::codepage::Narrow(platform::json::AsText(*found));
  }
  if (element.kind() != platform::json::Kind::kObject) FailReview(index, u"不是 JSON 对象");
  const platform::json::Value* user = element.Find(kUser);
  if (user == nullptr) FailReview(index, u"缺少 \"user\"");
  if (user->kind() != platform::json::Kind::kObject)
    FailReview(index, u"的 \"user\" 不是 JSON 对象");
  FailReview(index, std::u16string(u"的 \"user\" 缺少 \"") + std::u16string(path.member) + u"\"");
}

}  // namespace

ReviewPage ReviewPage::Read(std::string_view downloaded) {
  const std::string_view cut = text::CutBetween(downloaded, kCallStart, kCallEnd);
  std::string json_text;
  json_text.reserve(cut.size() + kObjectEnd.size());
  json_text.append(cut).append(kObjectEnd);
  std::optional<platform::json::Value> parsed =
      platform::json::Parse(platform::codepage::Widen(json_text), kPageSelection);
  if (!parsed) Fail(u"评价页里没有可读的 JSON 数据");
  if (parsed->kind() != platform::json::Kind::kObject) Fail(u"评价页里没有 JSON 对象");
  auto page = std::make_shared<const platform::json::Value>(std::move(*parsed));

  const platform::json::Value* max_page = platform::json::Lookup(*page, kPageCount);
  if (max_page == nullptr) Fail(u"评价页缺少页数 \"maxPage\"");
  const std::optional<std::int64_t> page_count = platform::json::AsInteger(*max_page);
  if (!page_count) Fail(u"评价页的页数 \"maxPage\" 超出整数范围");

  const platform::json::Value* comments = platform::json::Lookup(*page, kComments);
  if (comments == nullptr) Fail(u"评价页缺少评价列表 \"comments\"");
  const platform::json::Value::Array* list = platform::json::AsArray(*comments);
  if (list == nullptr) Fail(u"评价页的 \"comments\" 不是评价列表");

  // Only the low 32 bits count; the upper ones are dropped without a test.
  return ReviewPage(std::move(page), static_cast<std::int32_t>(*page_count), list);
}

BuyerValues ReviewPage::Buyer(std::size_t index) const {
  if (index >= comments_->size()) throw std::out_of_range("review index past the comment list");
  const platform::json::Value& element = (*comments_)[index];
  BuyerValues values;
  values.user_id = ReadBuyerText(element, index, kUserId);
  values.nick = ReadBuyerText(element, index, kNick);
  values.rank = ReadBuyerText(element, index, kRank);
  return values;
}

}  // namespace collector::reply
