#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure/failure.h"
#include "platform/json/json.h"

namespace collector::reply {

// The three texts of one review, narrowed to 8-bit text.
struct BuyerValues {
  std::string user_id;
  std::string nick;
  std::string rank;
};

// A review page the collection cannot use. The message tells the user, in the
// program's language, what the reply lacked.
class ReplyFailure : public platform::failure::Failure {
 public:
  using platform::failure::Failure::Failure;
  const char* kind() const noexcept override { return "EReviewReply"; }
};

// One page of the review list, read from the rating service's JSONP reply.
// Holds the parsed page; the comment list lives as long as the page does.
class ReviewPage {
 public:
  // Cuts the JSON text out of the downloaded text, appends "}]}", widens, parses,
  // then reads "maxPage" (page count) and "comments" (comment list), in that order.
  // Throws ReplyFailure on an unusable reply.
  static ReviewPage Read(std::string_view downloaded);

  // Returns the page count: the low 32 bits of "maxPage" read as integer.
  std::int32_t page_count() const { return page_count_; }

  // Returns the number of elements of the comment list.
  std::size_t element_count() const { return comments_->size(); }

  // Reads user.userId, user.nick, user.rank of element `index`, in that order.
  // Throws ReplyFailure when one of them is missing, std::out_of_range for an
  // index past the list.
  BuyerValues Buyer(std::size_t index) const;

 private:
  ReviewPage(std::shared_ptr<const platform::json::Value> page, std::int32_t page_count,
             const platform::json::Value::Array* comments)
      : page_(std::move(page)), page_count_(page_count), comments_(comments) {}

  std::shared_ptr<const platform::json::Value> page_;  // owns the comment list
  std::int32_t page_count_;
  const platform::json::Value::Array* comments_;
};

}  // namespace collector::reply
