#include "tests/http/private_network.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace platform::http {
namespace {

// The child's exit status when it could not make its namespace; the reason
// goes to the parent through a pipe.
constexpr int kNoNamespace = 77;

std::string ErrnoText(const std::string& call) { return call + ": " + std::strerror(errno); }

// Enters a new network namespace and brings its loopback up; returns why not
// on failure, empty on success.
std::string EnterPrivateNetwork() {
  if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
    return ErrnoText("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
  }
  const int socket_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) return ErrnoText("socket");
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  std::string failure;
  if (ioctl(socket_fd, SIOCGIFFLAGS, &request) != 0) {
    failure = ErrnoText("reading the flags of lo");
  } else {
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (ioctl(socket_fd, SIOCSIFFLAGS, &request) != 0) failure = ErrnoText("bringing lo up");
  }
  close(socket_fd);
  return failure;
}

// The child's part: enters the namespace, runs the body and exits with 0
// when the body recorded no failure. Never returns.
[[noreturn]] void RunChild(int reason_fd, const std::function<void()>& body) {
  const std::string failure = EnterPrivateNetwork();
  if (!failure.empty()) {
    // Should the pipe refuse, the parent skips with an empty reason.
    [[maybe_unused]] const ssize_t written = write(reason_fd, failure.data(), failure.size());
    _exit(kNoNamespace);
  }
  close(reason_fd);
  try {
    body();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "uncaught exception: " << error.what();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(::testing::Test::HasFailure() ? 1 : 0);
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  ssize_t count;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

}  // namespace

void RunInPrivateNetwork(const std::function<void()>& body) {
  int reason_pipe[2];
  ASSERT_EQ(pipe2(reason_pipe, O_CLOEXEC), 0) << std::strerror(errno);
  // What is buffered now must not be written a second time by the child.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  ASSERT_NE(child, -1) << std::strerror(errno);
  if (child == 0) {
    close(reason_pipe[0]);
    RunChild(reason_pipe[1], body);
  }
  close(reason_pipe[1]);
  const std::string reason = ReadAll(reason_pipe[0]);
  close(reason_pipe[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child) << std::strerror(errno);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended without exiting, status " << status;
  const int exit_code = WEXITSTATUS(status);
  if (exit_code == kNoNamespace) {
    GTEST_SKIP() << "needs a private network namespace, which this machine does not give: "
                 << reason;
  }
  EXPECT_EQ(exit_code, 0) << "the body failed in its private network namespace "
                             "(its failures are printed above)";
}

}  // namespace platform::http
