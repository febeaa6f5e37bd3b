#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The texts a collection run derives from the address and the item page.
namespace collector::requests {

// Host (and optional ":port") of the marketplace's rating service.
inline constexpr std::string_view kRatingService = "rate.taobao.com";

// Returns the address with "&" appended; the item id is cut out of it.
std::string AddressCopy(std::string_view address);

// Returns the user id: the text between "userid=" and ";" in the item page.
std::string UserIdOf(std::string_view item_page);

// Returns the item id: the text between "id=" and "&" in the address copy.
std::string ItemIdOf(std::string_view address_copy);

// Returns the address of review-list page `page` on the rating service, the
// ids inserted byte for byte, without percent-encoding.
std::string ReviewListAddress(std::string_view rating_service, std::string_view user_id,
                              std::string_view item_id, std::int32_t page);

}  // namespace collector::requests
