#pragma once

#include <functional>

namespace platform::http {

// Runs `body` in a child process that has a network namespace of its own,
// with its loopback up: there it may bind any port, 80 included, without
// rights on the machine and without clashing with another test run. The
// child is made with unshare(CLONE_NEWNET) where the process may (root), and
// otherwise inside a new user namespace, which gives it the rights in the
// network namespace it owns. The body's failures are reported by the child
// and fail the calling test; where no namespace can be made, the calling test
// is skipped with the reason.
void RunInPrivateNetwork(const std::function<void()>& body);

}  // namespace platform::http
