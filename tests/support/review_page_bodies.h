#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tests::support {

// One review as the rating service lists it. All 8-bit text of the code page
// in force (a Chinese nickname as its code page 936 bytes).
struct FakeComment {
  std::string user_id;
  std::string nick;
  std::string rank;  // written as a JSON number when it is an integer, else as a string
};

// Returns the JSON object of one review page: "maxPage" with the given JSON
// text, then the comments. With comments, "comments" stands last, so the
// object ends in "}]}"; without, it stands first and a small trailing array
// keeps that end, as the reader needs it.
std::string ReviewPageJson(std::string_view max_page_json,
                           const std::vector<FakeComment>& comments);

// Returns the body of a review-list reply: the JSON object inside the call
// "jsonp_reviews_list(...)".
std::string ReviewPageBody(std::string_view max_page_json,
                           const std::vector<FakeComment>& comments);
std::string ReviewPageBody(std::int32_t max_page, const std::vector<FakeComment>& comments);

// Returns `count` distinct comments whose ids and nicknames carry `prefix`
// and their number; each third one has a Chinese nickname.
std::vector<FakeComment> NumberedComments(std::string_view prefix, int count);

// Returns an item page that carries the seller's user id as "userid=...;".
std::string ItemPageBody(std::string_view user_id);

}  // namespace tests::support
