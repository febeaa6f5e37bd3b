#include "collector/run/collection_run.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "collector/reply/review_page.h"
#include "platform/codepage/codepage.h"

namespace collector::run {
namespace {

// Lets the list show a page's rows together once they are all in, or once
// reading one of them has failed.
class RowsOfOnePage {
 public:
  explicit RowsOfOnePage(platform::ports::BuyerList& list) : list_(list) { list_.BeginAppending(); }
  ~RowsOfOnePage() { list_.EndAppending(); }
  RowsOfOnePage(const RowsOfOnePage&) = delete;
  RowsOfOnePage& operator=(const RowsOfOnePage&) = delete;

 private:
  platform::ports::BuyerList& list_;
};

// Appends one row per element of the page's comment list. Each row exists,
// empty, before its element is read, so a failure part-way leaves it empty.
void AppendRows(const reply::ReviewPage& page, platform::ports::BuyerList& list) {
  const RowsOfOnePage rows(list);
  const std::size_t element_count = page.element_count();
  for (std::size_t index = 0; index < element_count; ++index) {
    const std::size_t row = list.Append();
    reply::BuyerValues values = page.Buyer(index);
    list.SetCaption(row, std::move(values.user_id));
    list.AddSubItem(row, std::move(values.nick));
    list.AddSubItem(row, std::move(values.rank));
  }
}

// Returns the count message for the rows the list holds now.
std::string CountMessage(const platform::ports::BuyerList& list) {
  // A list never holds 2^31 rows; the bound only keeps the conversion exact.
  const std::size_t rows =
      std::min<std::size_t>(list.Count(), std::numeric_limits<std::int32_t>::max());
  return platform::codepage::Gbk(u"共为您采集到") +
         platform::codepage::DecimalText(static_cast<std::int32_t>(rows)) +
         platform::codepage::Gbk(u"个淘宝用户");
}

}  // namespace

void CollectBuyers(const std::string& address, platform::ports::BuyerList& list,
                   platform::ports::RunHost& app, platform::ports::Downloader& downloader,
                   std::string_view rating_service) {
  list.Clear();
  const std::string address_copy = requests::AddressCopy(address);
  const std::string item_page = downloader.Download(address);
  const std::string user_id = requests::UserIdOf(item_page);
  const std::string item_id = requests::ItemIdOf(address_copy);

  // The end test uses the page count of the page just read, so a count that
  // changes from reply to reply moves the end. The counter stops at the
  // latest when it reaches the largest page count, so it never overflows.
  std::int32_t page_number = 0;
  std::int32_t page_count = 0;
  do {
    ++page_number;
    const reply::ReviewPage page = reply::ReviewPage::Read(downloader.Download(
        requests::ReviewListAddress(rating_service, user_id, item_id, page_number)));
    page_count = page.page_count();
    AppendRows(page, list);
    // Commands chosen now run nested here, a second run included; this run
    // keeps its own ids, counter and page count.
    app.ProcessMessages();
  } while (page_number < page_count);

  app.ShowMessage(CountMessage(list));
}

}  // namespace collector::run
