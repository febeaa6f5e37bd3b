#pragma once

#include <string>
#include <string_view>

#include "collector/ports/application.h"
#include "collector/ports/buyer_list.h"
#include "collector/ports/downloader.h"
#include "collector/requests/review_requests.h"

namespace collector {

// The whole of N1Click: empties the list, downloads the item page, walks every
// review page, appends one row per review, runs the pending-message step once
// per page, then shows the count. A failure of any step leaves the function at
// once, with the rows appended so far left in the list and no count shown.
void CollectBuyers(const std::string& address, BuyerList& list, Application& app,
                   Downloader& downloader, std::string_view rating_service = kRatingService);

}  // namespace collector
