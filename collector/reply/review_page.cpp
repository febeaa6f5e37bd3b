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

// The three members of a review's user, in the order they are read.
constexpr std::u16string_view kUserId = u"userId";
constexpr std::u16string_view kNick = u"nick";
constexpr std::u16string_view kRank = u"rank";

// What the reading keeps of a page: the page count and, of each comment, the
// user's three values. The rest of the page is read and checked, not kept.
constexpr platform::json::Selection::Kept kUserMembers[] = {{kUserId}, {kNick}, {kRank}};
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

// Returns the narrowed text of the member `member` of the element's user
// (`user`, the element's member "user" or nullptr); when there is no such
// value, throws a failure that names the step that found nothing.
std::string ReadBuyerText(const platform::json::Value& element, const platform::json::Value* user,
                          std::size_t index, std::u16string_view member) {
  if (const platform::json::Value* found = user != nullptr ? user->Find(member) : nullptr) {
    // A string is narrowed where it stands, without the copy AsText makes.
    if (const auto* text = found->get_if<std::u16string>())
      return platform::codepage::Narrow(*text);
    return platform::codepage::Narrow(platform::json::AsText(*found));
  }
  if (element.kind() != platform::json::Kind::kObject) FailReview(index, u"不是 JSON 对象");
  if (user == nullptr) FailReview(index, u"缺少 \"user\"");
  if (user->kind() != platform::json::Kind::kObject)
    FailReview(index, u"的 \"user\" 不是 JSON 对象");
  FailReview(index, std::u16string(u"的 \"user\" 缺少 \"") + std::u16string(member) + u"\"");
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
  // user.userId, user.nick and user.rank: the user is found once for all three.
  const platform::json::Value* user = element.Find(kUser);
  BuyerValues values;
  values.user_id = ReadBuyerText(element, user, index, kUserId);
  values.nick = ReadBuyerText(element, user, index, kNick);
  values.rank = ReadBuyerText(element, user, index, kRank);
  return values;
}

}  // namespace collector::reply
