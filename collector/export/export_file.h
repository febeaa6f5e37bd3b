#pragma once

#include <string>

#include "collector/ports/application.h"
#include "collector/ports/buyer_list.h"

namespace collector {

// The export file's name, in the working directory.
inline constexpr char kExportFileName[] = "kestrova.txt";

// Returns the export file's text: one line per row, user id "|" nickname "|"
// rank and CR LF, the rows' bytes unchanged. Throws ListIndexError for the
// first row that lacks a sub-item.
std::string ExportText(const BuyerList& list);

// The whole of N3Click: writes every row to "kestrova.txt" in the working
// directory, then shows the saved message. Nothing is opened before every
// line is built.
void ExportBuyers(const BuyerList& list, Application& app);

}  // namespace collector
