#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ports/run_host.h"

namespace tests::support {

// The application around a command: records the plain messages shown and
// how often pending messages were processed, and can run a scripted action
// (a command chosen at that moment) at a given pending-message step.
class FakeApplication : public platform::ports::RunHost {
 public:
  // Runs `action` during the pending-message step with this 1-based number.
  void AtStep(int step, std::function<void()> action) {
    actions_.emplace_back(step, std::move(action));
  }

  void ProcessMessages() override {
    const int step = ++steps_;
    // Taken out first: the action may itself add actions or process messages.
    std::vector<std::function<void()>> due;
    for (auto& [at, action] : actions_) {
      if (at == step && action) due.push_back(std::exchange(action, nullptr));
    }
    for (auto& action : due) action();
  }
  void ShowMessage(const std::string& text) override { messages_.push_back(text); }

  // Returns the pending-message steps taken so far.
  int steps() const { return steps_; }
  // Returns the plain messages shown so far, in order.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  int steps_ = 0;
  std::vector<std::pair<int, std::function<void()>>> actions_;
  std::vector<std::string> messages_;
};

}  // namespace tests::support
