/*
 * Builds the bodies of fake rating-service replies for tests by string concatenation. Each comment
 * becomes a JSON object through JsonString, which escapes quotes and backslashes but checks the
 * current code page, so the second byte of a double-byte character passes unchanged.
 * ReviewPageJson joins the comments into one page object, and ReviewPageBody wraps it in the
 * jsonp_reviews_list call. NumberedComments makes test data, and ItemPageBody makes a page that
 * holds the seller id.
 */
#include "tests/support/review_page_bodies.h"

#include <algorithm>

#include "platform/codepage/codepage.h"

namespace tests::support {
namespace {

// Returns the JSON string literal of the 8-bit text. The second byte of a
// double-byte character is copied as it is, even when it is "\" (0x5C).
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char byte = text[index];
    if (platform::codepage::IsLeadByte(static_cast<unsigned char>(byte)) &&
        index + 1 < text.size()) {
      // Under code page 936, the bytes 0x81 0x5C are copied as they are, while a lone 0x5C becomes
      // "\\"; a lead byte that is the last byte is copied alone.
      out.append(text.substr(index, 2));
      ++index;
    } else if (byte == '"' || byte == '\\') {
      out.append(1, '\\').append(1, byte);
    } else {
      out.append(1, byte);
    }
  }
  return out + "\"";
}

bool IsInteger(std::string_view text) {
  // Accepts an optional minus and one to nine digits, so "-" and "" fail and any accepted value
  // fits in 32 bits; "1234567890" is written as a string instead.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CommentJson(const FakeComment& comment) {
  const std::string rank = IsInteger(comment.rank) ? comment.rank : JsonString(comment.rank);
  return R"({"content":"good","user":{"userId":)" + JsonString(comment.user_id) + R"(,"nick":)" +
         JsonString(comment.nick) + R"(,"rank":)" + rank + "}}";
}

}  // namespace

std::string ReviewPageJson(std::string_view max_page_json,
                           const std::vector<FakeComment>& comments) {
  if (comments.empty()) {
    return R"({"comments":[],"maxPage":)" + std::string(max_page_json) + R"(,"tags":[{"id":1}]})";
  }
  std::string json = R"({"maxPage":)" + std::string(max_page_json) + R"(,"comments":[)";
  for (std::size_t index = 0; index < comments.size(); ++index) {
    if (index > 0) json += ',';
    json += CommentJson(comments[index]);
  }
  return json + "]}";
}

std::string ReviewPageBody(std::string_view max_page_json,
                           const std::vector<FakeComment>& comments) {
  return "jsonp_reviews_list(" + ReviewPageJson(max_page_json, comments) + ")";
}

std::string ReviewPageBody(std::int32_t max_page, const std::vector<FakeComment>& comments) {
  return ReviewPageBody(platform::codepage::DecimalText(max_page), comments);
}

std::vector<FakeComment> NumberedComments(std::string_view prefix, int count) {
  std::vector<FakeComment> comments;
  // Numbers start at 1, so prefix "p" and count 3 give ids "p1" to "p3", ranks "1" to "3" written
  // as JSON numbers, and a nickname "pnick3" with the double-byte text added.
  for (int index = 1; index <= count; ++index) {
    const std::string number = platform::codepage::DecimalText(index);
    std::string nick = std::string(prefix) + "nick" + number;
    // "买家" in code page 936.
    if (index % 3 == 0) nick += "\xC2\xF2\xBC\xD2";
    comments.push_back({std::string(prefix) + number, nick, number});
  }
  return comments;
}

std::string ItemPageBody(std::string_view user_id) {
  return "<html><head><script>var g_config = {shopId:'1'};\n"
         "var seller = 'userid=" +
         std::string(user_id) + ";shop=1';</script></head><body>item</body></html>";
}

}  // namespace tests::support
