// Downloads from a real server: Debian's nginx on a loopback port.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/http/http_client.h"
#include "tests/support/local_nginx.h"

namespace platform::http {
namespace {

using tests::support::LocalNginx;

constexpr int kDownloads = 2000;
constexpr int kFiles = 40;
constexpr int kKeepaliveRequests = 97;  // odd, so reconnects fall between files

// Returns bytes of every value, NUL and GBK lead bytes included.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

TEST(NginxTest, ThousandsOfPagesOverKeptConnectionsArriveByteForByte) {
  LocalNginx nginx(kKeepaliveRequests);
  std::mt19937 random(20261216);
  std::vector<std::string> bodies;
  for (int i = 0; i < kFiles; ++i) {
    // Sizes from empty to past two receive blocks.
    const std::size_t size = i == 0 ? 0 : static_cast<std::size_t>(i * i * 47);
    bodies.push_back(RandomBytes(random, size));
    std::ofstream(nginx.root() / ("page" + std::to_string(i) + ".htm"), std::ios::binary)
        << bodies.back();
  }

  HttpClient client;
  for (int n = 0; n < kDownloads; ++n) {
    const auto file = static_cast<std::size_t>(n % kFiles);
    const std::string body =
        client.Get(nginx.Address("/page" + std::to_string(file) + ".htm?n=" + std::to_string(n)));
    ASSERT_EQ(body.size(), bodies[file].size()) << "download " << n;
    ASSERT_TRUE(body == bodies[file]) << "download " << n;
  }

  // One line per request: the connection's serial and the request's number on it.
  std::istringstream log(nginx.StopAndReadAccessLog());
  std::map<long, int> requests_per_connection;
  long connection = 0;
  int number = 0;
  int lines = 0;
  while (log >> connection >> number) {
    ++lines;
    requests_per_connection[connection] = std::max(requests_per_connection[connection], number);
  }
  EXPECT_EQ(lines, kDownloads);
  EXPECT_EQ(requests_per_connection.size(),
            static_cast<std::size_t>((kDownloads + kKeepaliveRequests - 1) / kKeepaliveRequests));
  for (const auto& [serial, count] : requests_per_connection) {
    EXPECT_LE(count, kKeepaliveRequests) << "connection " << serial;
  }
}

}  // namespace
}  // namespace platform::http
