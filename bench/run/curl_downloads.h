#pragma once

#include <string>
#include <vector>

namespace run_bench {

// Downloads every address with libcurl over one kept-alive connection, each
// body into the same string, as a plain client would; returns whether all
// downloads succeeded.
bool CurlDownloads(const std::vector<std::string>& addresses);

}  // namespace run_bench
