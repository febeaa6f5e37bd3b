#pragma once

#include <string>

#include "platform/ports/buyer_list.h"
#include "platform/ports/run_host.h"

namespace collector::export_file {

// The export file's name, in the working directory.
inline constexpr char kExportFileName[] = "kestrova.txt";

// Returns the export file's text: one line per row, user id "|" nickname "|"
// rank and CR LF, the rows' bytes unchanged. Throws ListIndexError for the
// first row that lacks a sub-item.
std::string ExportText(const platform::ports::BuyerList& list);

// The whole of N3Click: writes every row to "kestrova.txt" in the working
// directory, then shows the saved message. Nothing is opened before every
// line is built.
void ExportBuyers(const platform::ports::BuyerList& list, platform::ports::RunHost& app);

}  // namespace collector::export_file
