/*
 * Downloads a list of addresses through one libcurl easy handle, reusing its connection where the
 * server allows. A write callback appends each body into one string that is cleared before every
 * transfer, and the result tells whether every transfer succeeded.
 */
#include "bench/run/curl_downloads.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace run_bench {
namespace {

// Write callback: appends the chunk and returns its full size. libcurl aborts the transfer when
// the returned count differs from size * count.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

}  // namespace

bool CurlDownloads(const std::vector<std::string>& addresses) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return false;
  std::string body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  bool all = true;
  for (const std::string& address : addresses) {
    body.clear();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // A failed transfer only clears the result; the loop still goes on to the remaining addresses.
    if (curl_easy_perform(curl) != CURLE_OK) all = false;
    // Keeps the downloaded body observable so the copy into it is not optimized away.
    benchmark::DoNotOptimize(body);
  }
  curl_easy_cleanup(curl);
  return all;
}

}  // namespace run_bench
