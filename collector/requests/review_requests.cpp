/*
 * Derives what a collection run needs: the item id cut from the address, the user id cut from the
 * item page, and each review-list page's address. All cuts use TextBetween, which never fails, so
 * a missing marker gives an odd or empty id instead of an error.
 */
#include "collector/requests/review_requests.h"

#include "collector/text/text_between.h"
#include "platform/codepage/codepage.h"

namespace collector::requests {
namespace {

// AddressCopy appends this so an id at the very end of the address still has the "&" that ItemIdOf
// cuts up to: "…?id=42" becomes "…?id=42&", giving "42".
constexpr std::string_view kAddressEnd = "&";
constexpr std::string_view kUserIdStart = "userid=";
constexpr std::string_view kUserIdEnd = ";";
constexpr std::string_view kItemIdStart = "id=";
constexpr std::string_view kItemIdEnd = "&";

constexpr std::string_view kScheme = "http://";
// The callback name must match the "jsonp_reviews_list(" that ReviewPage::Read cuts the reply at.
constexpr std::string_view kListPath = "/feedRateList.htm?callback=jsonp_reviews_list&userNumId=";
constexpr std::string_view kItemKey = "&auctionNumId=";
constexpr std::string_view kPageKey = "&siteID=4&currentPageNum=";
constexpr std::string_view kListEnd = "&rateType=&orderType=sort_weight&showContent=1&attribute=";

}  // namespace

std::string AddressCopy(std::string_view address) {
  std::string copy(address);
  copy += kAddressEnd;
  return copy;
}

std::string UserIdOf(std::string_view item_page) {
  return text::TextBetween(item_page, kUserIdStart, kUserIdEnd);
}

std::string ItemIdOf(std::string_view address_copy) {
  return text::TextBetween(address_copy, kItemIdStart, kItemIdEnd);
}

std::string ReviewListAddress(std::string_view rating_service, std::string_view user_id,
                              std::string_view item_id, std::int32_t page) {
  std::string address;
  address.append(kScheme).append(rating_service).append(kListPath).append(user_id);
  address.append(kItemKey).append(item_id).append(kPageKey).append(
      platform::codepage::DecimalText(page));
  address.append(kListEnd);
  return address;
}

}  // namespace collector::requests
