#pragma once

#include <string>
#include <string_view>

#include "collector/requests/review_requests.h"
#include "platform/ports/buyer_list.h"
#include "platform/ports/downloader.h"
#include "platform/ports/run_host.h"

namespace collector::run {

// The whole of N1Click: empties the list, downloads the item page, walks every
// review page, appends one row per review, runs the pending-message step once
// per page, then shows the count. A failure of any step leaves the function at
// once, with the rows appended so far left in the list and no count shown.
void CollectBuyers(const std::string& address, platform::ports::BuyerList& list,
                   platform::ports::RunHost& app, platform::ports::Downloader& downloader,
                   std::string_view rating_service = requests::kRatingService);

}  // namespace collector::run
