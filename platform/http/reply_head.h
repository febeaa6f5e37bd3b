#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

// The status line and header fields of one reply.
struct ReplyHead {
  std::string status_line;  // as received, without CR LF
  int status_code = -1;     // -1 when the status line carries no number
  std::vector<std::pair<std::string, std::string>> fields;  // name, value without outer blanks
  bool ended_by_close = false;  // the server closed before the empty line

  // Returns the value of the first field with the name, in any letter case;
  // empty when there is none.
  std::string_view Value(std::string_view name) const;
  // Returns the values of every field with the name, in any letter case, in order.
  std::vector<std::string> Values(std::string_view name) const;
};

}  // namespace platform::http
