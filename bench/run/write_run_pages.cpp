// Writes the item that collection_run_bench collects as files a web server
// can serve to the real program, for real_program_run.sh:
//   FOLDER/html/item.htm        the item page, with the seller's user id;
//   FOLDER/html/reviews/N       review page N, for N from 1 to PAGES;
//   FOLDER/addresses            the item page's address, then every review
//                               page's on the rating service, one a line, as
//                               the program asks for them.
// The server maps a review-list address to its file by the page number.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/run/run_item.h"
#include "collector/requests/review_requests.h"
#include "tests/support/file_bytes.h"
#include "tests/support/review_page_bodies.h"

namespace {

// The item page's address as the user pastes it; the marketplace's item host
// is pointed at the local server like the rating service.
constexpr char kItemAddress[] = "http://item.taobao.com/item.htm?id=";

void WriteRun(const std::filesystem::path& folder, int pages) {
  const std::filesystem::path html = folder / "html";
  std::filesystem::create_directories(html / "reviews");
  tests::support::WriteFileBytes(html / "item.htm",
                                 tests::support::ItemPageBody(run_bench::kUserId));
  const std::vector<std::string>& bodies = run_bench::ReviewPageBodies(pages);
  std::ofstream addresses(folder / "addresses", std::ios::binary);
  addresses << kItemAddress << run_bench::kItemId << '\n';
  for (int page = 1; page <= pages; ++page) {
    tests::support::WriteFileBytes(html / "reviews" / std::to_string(page), bodies[page - 1]);
    addresses << collector::requests::ReviewListAddress(collector::requests::kRatingService,
                                                        run_bench::kUserId, run_bench::kItemId,
                                                        page)
              << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER PAGES\n", argv[0]);
    return 2;
  }
  try {
    WriteRun(argv[1], std::stoi(argv[2]));
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
    return 1;
  }
}
