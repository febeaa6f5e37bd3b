#pragma once

#include <string>

namespace bench_pages {

// How much of the rating service's comment object each comment carries.
enum class CommentDetail {
  kFull,     // every member the service sends: about 1.5 KB per comment
  kCompact,  // the user, the content and a few more: about 600 bytes
};

// Returns the body of a review-list reply in code page 936: the JSONP call
// around a page object with "maxPage" and `comments` comments with Chinese
// texts, numbered from `first_number` on so every comment's user id and
// nickname differ.
std::string ReviewPageBody(int max_page, int first_number, int comments, CommentDetail detail);

}  // namespace bench_pages
