#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/failure/failure.h"

namespace tests::support {

// Checks that the call fails with the failure kind and exactly the message.
template <typename Kind, typename Call>
void ExpectFailure(Call&& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no failure, expected " << message;
  } catch (const Kind& failure) {
    EXPECT_EQ(failure.message(), message);
  } catch (const platform::failure::Failure& failure) {
    ADD_FAILURE() << "other failure " << failure.kind() << ": " << failure.message();
  }
}

}  // namespace tests::support
