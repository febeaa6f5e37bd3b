/*
 * Turns the buyer list into export text row by row, writes it through WriteWholeFile, then shows
 * the saved message. Both sub-items of a row are fetched before any of its bytes are appended. The
 * file is written only once the whole text exists, so a bad row throws before anything is opened.
 */
#include "collector/export_file/export_file.h"

#include "collector/export_file/export_failures.h"
#include "collector/export_file/whole_file_writer.h"
#include "platform/codepage/codepage.h"

namespace collector::export_file {
namespace {

constexpr std::string_view kSeparator = "|";
constexpr std::string_view kLineEnd = "\r\n";

// Returns the row's sub-item at the index, or throws ListIndexError.
const std::string& SubItem(const platform::ports::BuyerRow& row, std::size_t index) {
  // A row with no sub-items throws ListIndexError(0); a row with only one throws
  // ListIndexError(1).
  if (index >= row.sub_items.size()) throw ListIndexError(index);
  return row.sub_items[index];
}

}  // namespace

std::string ExportText(const platform::ports::BuyerList& list) {
  std::string text;
  const std::size_t count = list.Count();
  for (std::size_t index = 0; index < count; ++index) {
    const platform::ports::BuyerRow& row = list.Row(index);
    const std::string& nick = SubItem(row, 0);
    const std::string& rank = SubItem(row, 1);
    // Caption "1001", nickname "ab" and rank "3" give "1001|ab|3" followed by CR LF.
    text.append(row.caption).append(kSeparator).append(nick).append(kSeparator).append(rank);
    text.append(kLineEnd);
  }
  return text;
}

void ExportBuyers(const platform::ports::BuyerList& list, platform::ports::RunHost& app) {
  // An exception from ExportText or WriteWholeFile leaves this function, so the message is not
  // shown.
  WriteWholeFile(kExportFileName, ExportText(list));
  // The message names the file, so both change together.
  app.ShowMessage(platform::codepage::Gbk(u"保存完毕，请到") + kExportFileName +
                  platform::codepage::Gbk(u"查看"));
}

}  // namespace collector::export_file
