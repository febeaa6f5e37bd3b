#pragma once

#include <string>

namespace platform::ports {

// What a command needs of the application around it.
class RunHost {
 public:
  virtual ~RunHost() = default;

  // Has every window message that waits handled, until none is left. A quit
  // only marks the application as terminating. Commands chosen meanwhile run
  // inside this call.
  virtual void ProcessMessages() = 0;
  // Shows the plain message box with the 8-bit text and returns when it has
  // closed.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace platform::ports
